// Kontrolovane cteni ze standardniho vstupu (vstup.h).
//
// Funkce rodiny scanf knihovny jazyka C nektere radky prijmou, ackoli to
// cisla podle pravidel v cislo.h nejsou ("0x", "1e", cislo mimo rozsah
// typu, "inf"). Radek proto precte fgets nebo scanf jen jako text a posoudi
// ho ta pravidla.

#include "vstup.h"

#include <cstdio>
#include <cstring>

#include "cislo.h"
#include "zaznam.h"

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

// Vezme dalsi znak vstupu a rekne, zda radek uz konci.
bool dalsiJeKonecRadku()
{
    int znak = std::getchar();
    return znak == '\n' || znak == EOF;
}

// Zahodi zbytek radku; znak konce radku necha ve vstupu.
void zahodZbytekRadku()
{
    int znak = std::getchar();
    while (znak != '\n' && znak != EOF)
        znak = std::getchar();
    std::ungetc(znak, stdin);
}

// Pro nextInt a nextDouble: precte radek do pole vstup o BUF_SIZE znacich.
int ctiRadekVstupu(char *vstup)
{
    return ctiRadek(vstup, BUF_SIZE);
}

// Pro nextInt1 a nextDouble1: preskoci bile znaky i prazdne radky
// a precte zbytek radku do pole vstup. Vrati jeho delku, nebo -1 na
// konci vstupu a u zbytku delsiho nez pole, ktery zahodi.
// Znak konce radku zustava ve vstupu.
int ctiZbytekRadku(char *vstup)
{
    int zacatek = 0;
    int konec = 0;
    static_assert(BUF_SIZE == 80, "sirka 79 ve formatu");
    if (std::scanf(" %n%79[^\n]%n", &zacatek, vstup, &konec) != 1)
        return -1;
    int znak = std::getchar();
    std::ungetc(znak, stdin);
    if (znak != '\n' && znak != EOF) {
        zahodZbytekRadku();
        return -1;
    }
    return konec - zacatek;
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

// Precte text funkci cti (radek, nebo zbytek radku z proudu) a posoudi
// ho pravidlem jeCislo z cislo.h.
template <typename T>
bool ctiCislo(int (*cti)(char *vstup), bool (*jeCislo)(const char *text, T *cislo), T *cislo)
{
    char vstup[BUF_SIZE];
    const char *text = textRadku(vstup, cti(vstup));
    zacniZaznamZnovu();
    return text != nullptr && jeCislo(text, cislo);
}

// Pro nextLine: precte radek bez znaku konce radku do pole str. Radek,
// ktery se do pole nevejde nebo obsahuje znak '\0', preskoci cely a v str
// necha prazdny text.
bool ctiCelyRadek(char *str, int velikost)
{
    int delka = ctiRadek(str, velikost);
    if (delka >= 0 && str[delka - 1] == '\n') {
        str[--delka] = '\0';
    } else if (delka >= 0 && !dalsiJeKonecRadku()) {
        zahodZbytekRadku();  // radek se do pole nevesel
        dalsiJeKonecRadku();
        delka = -1;
    }
    if (delka >= 0 && std::strlen(str) == static_cast<std::size_t>(delka))
        return true;
    str[0] = '\0';
    return false;
}

}  // namespace

int nextInt(int *cislo)
{
    enum boolean { FALSE, TRUE };
    return ctiCislo(ctiRadekVstupu, jeCeleCislo, cislo) ? TRUE : FALSE;
}

int nextDouble(double *cislo)
{
    enum boolean { FALSE, TRUE };
    return ctiCislo(ctiRadekVstupu, jeRealneCislo, cislo) ? TRUE : FALSE;
}

int nextInt1(int *cislo)
{
    enum boolean { FALSE, TRUE };
    return ctiCislo(ctiZbytekRadku, jeCeleCislo, cislo) ? TRUE : FALSE;
}

int nextDouble1(double *cislo)
{
    enum boolean { FALSE, TRUE };
    return ctiCislo(ctiZbytekRadku, jeRealneCislo, cislo) ? TRUE : FALSE;
}

int nextLine(char *str, int velikost)
{
    enum boolean { FALSE, TRUE };
    const bool precten = ctiCelyRadek(str, velikost);
    zacniZaznamZnovu();
    return precten ? TRUE : FALSE;
}
