// Co konzole (konzole.cpp a vystup.cpp, jen standardni C++) potrebuje od
// systemu. Vse, co standard jazyka nezna, je za timto rozhranim, vzdy
// s nahradou ve standardnim C++ tam, kde to system neumi. Je ve dvou
// souborech: program, ktery nic necte, ma jen platforma_vystup.cpp,
// program, ktery cte, i platforma_vstup.cpp. Platforma stoji pod konzoli:
// nevola nic jineho nez funkce, ktere ji konzole preda.

#ifndef PLATFORMA_H
#define PLATFORMA_H

#include <cstdio>

// platforma_vstup.cpp

// Nahradi standardni vstup proudem, ktery pred kazdym cekanim na data
// vyprazdni standardni vystup a kazdy znak, ktery preda programu, preda
// i funkci zaznamenej. Vrati false, kde to knihovna jazyka C neumi;
// standardni vstup pak zustava, jak byl.
bool nahradVstup(void (*zaznamenej)(char znak));

// platforma_vystup.cpp

// Zaridi, ze se pri konci programu (navrat z main nebo exit) zavola
// funkce kontrola, a to drive, nez knihovna vyprazdni a zavre proudy.
void zavolejPriKonci(void (*kontrola)());

// Totez co std::ferror. Program ma jedno vlakno: kde to knihovna umi,
// bez zamykani proudu. Knihovna GNU pak priznak s optimalizaci prekladu
// precte primo; bez optimalizace (bez -O) zavola funkci ferror_unlocked.
bool chybaProudu(std::FILE *proud);

#endif
