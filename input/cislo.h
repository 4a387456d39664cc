// Co je cislo: jedina pravidla, podle kterych se posoudi text celeho
// a realneho cisla, at ho precetlo kontrolovane cteni (vstup.cpp), nebo
// funkce scanf (kontrola v konzole.cpp). Ostatni soubory na ne jen odkazuji.
//
// Cele cislo: nepovinne bile znaky, nepovinne znamenko + nebo -, pak
// cislice. Zapis "%i" (jeCeleCislo): s predponou 0x nebo 0X sestnactkove
// (aspon jedna cislice za predponou), s uvodni 0 osmickove, jinak
// desitkove; "0x" bez cislic neplati, "08" take ne (osmickova 0 a za ni 8).
// Zapis "%d" (jeDesitkoveCeleCislo): vzdy desitkove, uvodni nuly hodnotu
// nemeni ("08" je 8, "-007" je -7). Cislo se musi vejit do int
// (-2147483648 az 2147483647). Samotne znamenko cislem neni.
//
// Realne cislo: nepovinne bile znaky, nepovinne znamenko, desitkove
// cislice s nepovinnou desetinnou teckou (aspon jedna cislice pred ni nebo
// za ni) a nepovinny exponent: e nebo E, nepovinne znamenko a aspon jedna
// cislice. Nic jineho: "1e" bez cislic exponentu, desetinna carka, inf,
// nan ani zapis 0x... neplati. Cislo, ktere strtod zaokrouhli na
// nekonecno, neplati: 1.8e308 ne, 1.7976931348623158e308 ano (strtod mu
// da nejvetsi double). Cislo blizke nule plati s hodnotou, kterou mu da
// strtod: 1e-310 zustane 1e-310, 1e-400 je 0.
//
// Za cislem nesmi v textu nic byt. Zapis posuzuji tato pravidla sama,
// znak po znaku; strtod jen spocita hodnotu platneho realneho cisla, a na
// tom, kde by strtol nebo strtod knihovny jazyka C skoncily, nic nezavisi.

#ifndef CISLO_H
#define CISLO_H

// Je znak desitkovou cislici 0 az 9?
bool jeCislice(char znak);

// Je text cele cislo v zapisu "%i"? Kdyz ano, ulozi ho do *cislo;
// jinak *cislo nezmeni.
bool jeCeleCislo(const char *text, int *cislo);

// Je text cele cislo v zapisu "%d"? Kdyz ano, ulozi ho do *cislo;
// jinak *cislo nezmeni.
bool jeDesitkoveCeleCislo(const char *text, int *cislo);

// Je text realne cislo? Kdyz ano, ulozi ho do *cislo; jinak *cislo
// nezmeni.
bool jeRealneCislo(const char *text, double *cislo);

#endif
