// Projekt z vice modulu: kontrolovane cteni celeho cisla z radku
//
// Cislo posuzuji pravidla konverze "%i": nejprve mezery, pak znamenko
// a cislice (s predponou 0x nebo 0 soustava 16 nebo 8). Funkce sscanf
// knihovny jazyka C na tomto systemu nektere radky prijme, ackoli pravidla
// je odmitaji ("0x", cislo mimo rozsah typu); strtol se pravidly ridi.
// Radek proto posoudi a cislo z nej prevede jedine funkce prevedCeleCislo.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "C11a.h"

namespace {

constexpr int BUF_SIZE = 80;

// Precte radek funkci fgets a vrati pocet prectenych znaku, nebo -1,
// kdyz uz vstup skoncil. Pole se predem vyplni, aby bylo poznat, kde
// fgets data ukoncil, i kdyz radek sam obsahuje znak '\0'.
int ctiRadek(char *buf, int velikost)
{
    std::memset(buf, 'x', static_cast<std::size_t>(velikost));
    if (std::fgets(buf, velikost, stdin) == nullptr)
        return -1;
    int delka = velikost - 1;
    while (buf[delka] != '\0')
        --delka;
    return delka;
}

// Za cislem smi stat uz jen konec radku, nebo nic.
bool jeKonecRadku(const char *s)
{
    return *s == '\0' || (s[0] == '\n' && s[1] == '\0');
}

// Stoji v textu delky delka prave jedno cele cislo typu int? Kdyz ano,
// ulozi ho do *cislo; jinak *cislo nezmeni.
bool prevedCeleCislo(const char *text, int delka, int *cislo)
{
    if (std::strlen(text) != static_cast<std::size_t>(delka))
        return false;  // znak '\0' uprostred radku
    char *konec;
    errno = 0;
    long hodnota = std::strtol(text, &konec, 0);
    if (konec == text || !jeKonecRadku(konec) || errno == ERANGE
        || hodnota < INT_MIN || hodnota > INT_MAX)
        return false;
    *cislo = static_cast<int>(hodnota);
    return true;
}

}  // namespace

int nextInt(int *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiRadek(vstup, BUF_SIZE);
    if (delka < 0 || !prevedCeleCislo(vstup, delka, cislo))
        return FALSE;
    return TRUE;
}
