// Co konzole (konzole.cpp, jen standardni C++) potrebuje od systemu.
// Vse, co standard jazyka nezna, je v jedinem souboru platforma.cpp,
// vzdy s nahradou ve standardnim C++ tam, kde to system neumi. Platforma
// stoji pod konzoli: nevola nic jineho nez funkce, ktere ji konzole preda.

#ifndef PLATFORMA_H
#define PLATFORMA_H

#include <cstdio>

// Nahradi standardni vstup proudem, ktery pred kazdym cekanim na data
// vyprazdni standardni vystup a kazdy znak, ktery preda programu, preda
// i funkci zaznamenej. Vrati false, kde to knihovna jazyka C neumi;
// standardni vstup pak zustava, jak byl.
bool nahradVstup(void (*zaznamenej)(char znak));

// Zaridi, ze se pri konci programu (navrat z main nebo exit) zavola
// funkce kontrola, a to drive, nez knihovna vyprazdni a zavre proudy.
void zavolejPriKonci(void (*kontrola)());

// Totez co std::ferror. Program ma jedno vlakno: kde to knihovna umi,
// bez zamykani proudu a bez volani funkce knihovny.
bool chybaProudu(std::FILE *proud);

#endif
