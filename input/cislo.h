// Co je cislo: jedina pravidla, podle kterych se posoudi text celeho
// a realneho cisla, at ho precetlo kontrolovane cteni (vstup.cpp), nebo
// funkce scanf (kontrola v konzole.cpp).
//
// Cele cislo: nepovinne bile znaky, nepovinne znamenko + nebo -, pak
// cislice: s predponou 0x nebo 0X sestnactkove (aspon jedna cislice za
// predponou), s uvodni 0 osmickove, jinak desitkove. Musi se vejit do int
// (-2147483648 az 2147483647). "0x" bez cislic neplati, "08" take ne
// (osmickova 0 a za ni 8).
//
// Realne cislo: nepovinne bile znaky, nepovinne znamenko, desitkove
// cislice s nepovinnou desetinnou teckou (aspon jedna cislice pred ni nebo
// za ni) a nepovinny exponent: e nebo E, nepovinne znamenko a aspon jedna
// cislice. Nic jineho: "1e" bez cislic exponentu, desetinna carka, inf,
// nan ani zapis 0x... neplati. Cislo, ktere je v absolutni hodnote vetsi
// nez nejvetsi double, neplati. Cislo blizke nule plati s hodnotou, kterou
// mu da strtod: 1e-310 zustane 1e-310, 1e-400 je 0.
//
// Za cislem nesmi v textu nic byt. Zapis posuzuji tato pravidla sama,
// znak po znaku; strtod jen spocita hodnotu platneho realneho cisla, a na
// tom, kde by strtol nebo strtod knihovny jazyka C skoncily, nic nezavisi.

#ifndef CISLO_H
#define CISLO_H

// Je znak desitkovou cislici 0 az 9?
bool jeCislice(char znak);

// Je text cele cislo podle pravidel vyse? Kdyz ano, ulozi ho do *cislo;
// jinak *cislo nezmeni.
bool jeCeleCislo(const char *text, int *cislo);

// Je text realne cislo podle pravidel vyse? Kdyz ano, ulozi ho do *cislo;
// jinak *cislo nezmeni.
bool jeRealneCislo(const char *text, double *cislo);

#endif
