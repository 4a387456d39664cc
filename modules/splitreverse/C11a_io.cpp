// Projekt z vice modulu: kontrolovane cteni celeho cisla z radku
//
// Funkce sscanf knihovny jazyka C nektere radky prijme, ackoli to cisla
// nejsou ("0x", cislo mimo rozsah typu). Radek proto precte fgets jen jako
// text a posoudi ho pravidla celeho cisla v cislo.h, tataz jako
// u kontrolovaneho cteni kurzu.

#include <cstdio>
#include <cstring>

#include "C11a.h"
#include "cislo.h"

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

// Text radku delky delka bez znaku konce radku, nebo nullptr, kdyz uz
// vstup skoncil (delka -1) nebo je v radku znak '\0'. Znak konce radku
// se v poli prepise koncovou nulou.
const char *textRadku(char *radek, int delka)
{
    if (delka < 0 || std::strlen(radek) != static_cast<std::size_t>(delka))
        return nullptr;
    if (delka > 0 && radek[delka - 1] == '\n')
        radek[delka - 1] = '\0';
    return radek;
}

}  // namespace

int nextInt(int *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiRadek(vstup, BUF_SIZE);
    const char *text = textRadku(vstup, delka);
    if (text == nullptr || !jeCeleCislo(text, cislo))
        return FALSE;
    return TRUE;
}
