// Kontrola cteni funkci scanf.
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

void overCeleCislo(int pocet);
void overRealneCislo(int pocet);

#endif
