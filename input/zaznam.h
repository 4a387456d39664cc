// Pro vstup.cpp: konzole zaznamenava text, ktery si ze standardniho vstupu
// vzal posledni scanf (konzole.h). Kdyz text vezme cteni jineho druhu,
// zaznam musi zacit znovu, jinak by k cislu po scanf patril i ten text.

#ifndef ZAZNAM_H
#define ZAZNAM_H

// Zahodi zaznam: dalsi scanf zacina s prazdnym. Na konci kazdeho cteni
// funkci z vstup.h.
void zacniZaznamZnovu();

#endif
