// Co konzole (konzole.cpp, jen standardni C++) potrebuje od systemu.
// Vse, co standard jazyka nezna, je v jedinem souboru platforma.cpp,
// vzdy s nahradou ve standardnim C++ tam, kde to system neumi.

#ifndef PLATFORMA_H
#define PLATFORMA_H

#include <cstdio>

// Nahradi standardni vstup proudem, ktery pred kazdym cekanim na data
// vyprazdni standardni vystup a kazdy znak, ktery preda programu, ohlasi
// funkci zaznamenejZnak. Vrati false, kde to knihovna jazyka C neumi;
// standardni vstup pak zustava, jak byl.
bool nahradVstup();

// Totez co std::ferror. Program ma jedno vlakno: kde to knihovna umi,
// bez zamykani proudu a bez volani funkce knihovny.
bool chybaProudu(std::FILE *proud);

// Volaji funkce platforma.cpp; obe jsou v konzole.cpp.
void zaznamenejZnak(char znak);
void zkontrolujVystup();  // pri konci programu, pred poslednim zapisem proudu

#endif
