// Kontrolovane cteni ze standardniho vstupu.
//
// Cislo posuzuji pravidla konverzi "%i" a "%lf": nejprve mezery, pak
// znamenko a cislice (u "%i" s predponou 0x nebo 0 soustava 16 nebo 8,
// u "%lf" jen desitkovy zapis s desetinnou teckou a exponentem). Funkce
// rodiny scanf knihovny jazyka C nektere radky prijmou, ackoli pravidla
// je odmitaji ("0x", "1e", cislo mimo rozsah typu, "inf"). Radek proto
// precte fgets nebo scanf jen jako text a posoudi ho pravidla v cislo.h,
// tataz, podle kterych konzole posoudi cislo po scanf.

#include "vstup.h"

#include <cstdio>
#include <cstring>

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

// Pro nextInt1 a nextDouble1: preskoci bile znaky i prazdne radky
// a precte zbytek radku do pole vstup. Vrati jeho delku, nebo -1 na
// konci vstupu a u zbytku delsiho nez pole, ktery zahodi.
// Znak konce radku zustava ve vstupu.
int ctiZbytekRadku(char (&vstup)[BUF_SIZE])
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

int nextDouble(double *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiRadek(vstup, BUF_SIZE);
    const char *text = textRadku(vstup, delka);
    if (text == nullptr || !jeRealneCislo(text, cislo))
        return FALSE;
    return TRUE;
}

int nextInt1(int *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiZbytekRadku(vstup);
    const char *text = textRadku(vstup, delka);
    if (text == nullptr || !jeCeleCislo(text, cislo))
        return FALSE;
    return TRUE;
}

int nextDouble1(double *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiZbytekRadku(vstup);
    const char *text = textRadku(vstup, delka);
    if (text == nullptr || !jeRealneCislo(text, cislo))
        return FALSE;
    return TRUE;
}

int nextLine(char *str, int velikost)
{
    enum boolean { FALSE, TRUE };

    int delka = ctiRadek(str, velikost);
    if (delka >= 0 && str[delka - 1] == '\n') {
        str[--delka] = '\0';
    } else if (delka >= 0 && !dalsiJeKonecRadku()) {
        zahodZbytekRadku();  // radek se do pole nevesel
        dalsiJeKonecRadku();
        delka = -1;
    }
    if (delka >= 0 && std::strlen(str) == static_cast<std::size_t>(delka))
        return TRUE;
    str[0] = '\0';
    return FALSE;
}
