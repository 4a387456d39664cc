// Kontrolovane cteni ze standardniho vstupu.
//
// Kazda funkce vraci TRUE (1), kdyz se cteni povedlo, jinak FALSE (0).
// Nic netisknou: vyzvu tiskne volajici pred volanim a po FALSE
// tiskne svou zpravu a rozhodne, zda se zepta znovu, nebo skonci.
// Na konci vstupu vraci FALSE kazda z nich.

#ifndef VSTUP_H
#define VSTUP_H

#include <climits>
#include <cstddef>

// Precte radek; prijme ho, jen kdyz na nem stoji prave jedno cislo
// a za nim hned konec radku.
int nextInt(int *cislo);
int nextDouble(double *cislo);

// Totez primo z proudu: prazdne radky a mezery pred cislem preskoci,
// konec radku za cislem necha ve vstupu neprecteny.
int nextInt1(int *cislo);
int nextDouble1(double *cislo);

// Precte radek textu do pole str o velikosti velikost, bez znaku konce
// radku. Radek, ktery se do pole nevejde, odmitne a preskoci cely.
int nextLine(char *str, int velikost);

// Velikost pole zna prekladac: staci napsat nextLine(retezec).
template <std::size_t N>
int nextLine(char (&str)[N])
{
    static_assert(N >= 2 && N <= INT_MAX, "pole pro radek textu");
    return nextLine(str, static_cast<int>(N));
}

#endif
