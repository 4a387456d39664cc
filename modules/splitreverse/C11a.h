// Projekt z vice modulu: deklarace funkci, ktere vola jiny modul

#ifndef C11A_H
#define C11A_H

// Modul C11a_fnc.cpp: pole na hromade

// Precte pocet cisel (1 az max_delka) do *delka, prideli pole pro prave
// tolik cisel, jeho adresu ulozi do *pp_pole a precte do nej cisla.
// Po chybnem udaji nebo kdyz neni pamet, ukonci program.
void ctiPole2(int **pp_pole, int *delka, int max_delka);

// Obrati poradi prvnich delka_pole prvku pole.
void obratPole(int *p, int delka_pole);

// Vypise prvnich delka_pole prvku pole od prvniho k poslednimu.
void vypisPole(const int *p, int delka_pole);

// Uvolni pole, na ktere ukazuje *p_pole, a ukazatel volajiciho vynuluje.
void vratPole1(int **p_pole);

// Modul C11a_io.cpp: kontrolovane cteni

// Precte radek; prijme ho, jen kdyz na nem stoji prave jedno cele cislo
// a za nim hned konec radku. Vraci TRUE (1), jinak FALSE (0), take na
// konci vstupu.
int nextInt(int *cislo);

#endif
