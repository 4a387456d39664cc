// Konec programu, kdyz uz neni co cist, a kontrola cteni funkci scanf.
//
// Program, ktery se po odmitnute odpovedi pta znovu, zavola po FALSE
// funkce nextInt a dalsich (vstup.h) a po sve zprave:
//
//     ukonciPriKonciVstupu();
//
// Kdyz uz vstup skoncil, funkce to ohlasi a ukonci program se stavem 1.
//
// Programy, ktere ctou cisla primo funkci scanf, predaji jeji vysledek
// (pocet prevedenych udaju) jedne z techto funkci:
//
//     overCeleCislo(scanf("%d", &n));
//     overRealneCislo(scanf("%lf", &x));
//
// Kdyz scanf cislo neprecetl (text, ktery neni cislo, nebo konec vstupu),
// nebo kdyz cele cislo nelze ulozit do typu int, funkce to ohlasi
// a ukonci program se stavem 1. Jinak se nic nestane.

#ifndef KONZOLE_H
#define KONZOLE_H

void ukonciPriKonciVstupu();
void overCeleCislo(int pocet);
void overRealneCislo(int pocet);

#endif
