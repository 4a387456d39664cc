// Kontrolovane cteni ze standardniho vstupu.
//
// Kazda funkce vraci TRUE (1), kdyz se cteni povedlo, jinak FALSE (0).
// Nic netisknou a nic si nepamatuji: vyzvu tiskne volajici pred volanim
// a po FALSE tiskne svou zpravu a rozhodne, zda se zepta znovu, nebo
// skonci. Na konci vstupu, nebo kdyz cteni selhalo, vraci FALSE kazda
// z nich a nic neprecte.
//
// Co je cele cislo (zapis "%i") a co realne cislo, rikaji pravidla
// v cislo.h; radek s cislem a cimkoli za nim (i mezerou) se odmita.

#ifndef VSTUP_H
#define VSTUP_H

#include <climits>
#include <cstddef>

// Precte jeden radek, nejvyse 79 znaku. Prijme ho, jen kdyz na nem stoji
// prave jedno cele cislo a za nim hned konec radku nebo konec vstupu;
// odmitne prazdny radek, cokoli za cislem (i mezeru), cislo mimo int
// a radek se znakem '\0'. Po TRUE je v *cislo prectene cislo, po FALSE
// zustane *cislo nezmeneno. Radek s nejvyse 78 znaky se precte cely i se
// znakem konce radku; z delsiho se posoudi prvnich 79 znaku a zbytek
// zustane ve vstupu, dalsi cteni ho vezme jako samostatny radek.
int nextInt(int *cislo);

// Precte jeden radek, nejvyse 79 znaku. Prijme ho, jen kdyz na nem stoji
// prave jedno realne cislo a za nim hned konec radku nebo konec vstupu;
// odmitne prazdny radek, cokoli za cislem (i mezeru), jiny nez desitkovy
// zapis, cislo mimo double a radek se znakem '\0'. Po TRUE je v *cislo
// prectene cislo, po FALSE zustane *cislo nezmeneno. Ve vstupu zustane
// totez co po nextInt.
int nextDouble(double *cislo);

// Cte primo z proudu: preskoci bile znaky i cele prazdne radky, pak posoudi
// zbytek radku podle pravidel nextInt. Znak konce radku zustane ve vstupu
// vzdy, zbytek odmitnuteho radku se zahodi. Zbytek delsi nez 79 znaku se
// odmitne a zahodi, i kdyby v nem stalo cislo (s mnoha nulami na zacatku).
// Po TRUE je v *cislo prectene cislo, po FALSE zustane *cislo nezmeneno.
int nextInt1(int *cislo);

// Cte primo z proudu: preskoci bile znaky i cele prazdne radky, pak posoudi
// zbytek radku podle pravidel nextDouble. Znak konce radku zustane ve vstupu
// vzdy, zbytek odmitnuteho radku se zahodi. Zbytek delsi nez 79 znaku se
// odmitne a zahodi, i kdyby v nem stalo cislo (s mnoha nulami na zacatku).
// Po TRUE je v *cislo prectene cislo, po FALSE zustane *cislo nezmeneno.
int nextDouble1(double *cislo);

// Precte jeden radek textu do pole str o velikosti velikost (aspon 2):
// nejvyse velikost - 1 znaku bez znaku konce radku a za nimi koncovou
// nulu; znak konce radku precte a zahodi, posledni radek ho mit nemusi.
// Prazdny radek da prazdny text a TRUE. Radek, ktery se do pole nevejde,
// a radek se znakem '\0' odmitne a preskoci cely i se znakem konce radku.
// Po FALSE je v str prazdny text.
int nextLine(char *str, int velikost);

// Velikost pole zna prekladac: staci napsat nextLine(retezec).
template <std::size_t N>
int nextLine(char (&str)[N])
{
    static_assert(N >= 2 && N <= INT_MAX, "pole pro radek textu");
    return nextLine(str, static_cast<int>(N));
}

#endif
