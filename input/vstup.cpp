// Kontrolovane cteni ze standardniho vstupu.
//
// Cislo posuzuji pravidla konverzi "%i" a "%lf": nejprve mezery, pak
// znamenko a cislice (u "%i" s predponou 0x nebo 0 soustava 16 nebo 8,
// u "%lf" s desetinnou teckou a exponentem). Knihovna jazyka C na tomto
// systemu nektere radky prijme, ackoli pravidla je odmitaji ("0x", "1e",
// cislo mimo rozsah typu, "inf"). Radek proto nejprve posoudi funkce
// jeCeleCislo nebo jeRealneCislo a sscanf pak jen prevede cislo, ktere
// je jiste v poradku.

#include "vstup.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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

bool jeCislice(char znak)
{
    return std::isdigit(static_cast<unsigned char>(znak)) != 0;
}

const char *preskocCislice(const char *s)
{
    while (jeCislice(*s))
        ++s;
    return s;
}

// Za cislem smi stat uz jen konec radku, nebo nic.
bool jeKonecRadku(const char *s)
{
    return *s == '\0' || (s[0] == '\n' && s[1] == '\0');
}

// Stoji v textu delky delka prave jedno cele cislo typu int?
bool jeCeleCislo(const char *text, int delka)
{
    if (std::strlen(text) != static_cast<std::size_t>(delka))
        return false;  // znak '\0' uprostred radku
    char *konec;
    errno = 0;
    long hodnota = std::strtol(text, &konec, 0);
    return konec != text && jeKonecRadku(konec) && errno != ERANGE
        && hodnota >= INT_MIN && hodnota <= INT_MAX;
}

// Stoji v textu delky delka prave jedno realne cislo v desitkovem zapisu,
// ktere se vejde do typu double?
bool jeRealneCislo(const char *text, int delka)
{
    if (std::strlen(text) != static_cast<std::size_t>(delka))
        return false;
    const char *s = text;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    if (*s == '+' || *s == '-')
        ++s;
    const char *cislice = s;
    s = preskocCislice(s);
    bool maCislice = s != cislice;
    if (*s == '.') {
        cislice = s + 1;
        s = preskocCislice(cislice);
        maCislice = maCislice || s != cislice;
    }
    if (!maCislice)
        return false;
    if (*s == 'e' || *s == 'E') {
        const char *exponent = s + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (jeCislice(*exponent))  // bez cislic k cislu "e" nepatri
            s = preskocCislice(exponent);
    }
    if (!jeKonecRadku(s))
        return false;
    errno = 0;
    double hodnota = std::strtod(text, nullptr);
    return !(errno == ERANGE && (hodnota == HUGE_VAL || hodnota == -HUGE_VAL));
}

// Pro nextInt1 a nextDouble1: preskoci bile znaky i prazdne radky
// a precte zbytek radku do pole vstup. Vrati jeho delku, nebo -1 na
// konci vstupu a u zbytku delsiho nez pole, ktery zahodi.
// Znak konce radku zustava ve vstupu.
constexpr int BUF_SIZE = 80;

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

}  // namespace

int nextInt(int *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];
    char smeti[BUF_SIZE];

    int delka = ctiRadek(vstup, BUF_SIZE);
    if (delka < 0 || !jeCeleCislo(vstup, delka))
        return FALSE;
    return std::sscanf(vstup, "%i%[^\n]", cislo, smeti) == 1 ? TRUE : FALSE;
}

int nextDouble(double *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];
    char smeti[BUF_SIZE];

    int delka = ctiRadek(vstup, BUF_SIZE);
    if (delka < 0 || !jeRealneCislo(vstup, delka))
        return FALSE;
    return std::sscanf(vstup, "%lf%[^\n]", cislo, smeti) == 1 ? TRUE : FALSE;
}

int nextInt1(int *cislo)
{
    enum boolean { FALSE, TRUE };
    char smeti[BUF_SIZE];

    int delka = ctiZbytekRadku(smeti);
    if (delka < 0 || !jeCeleCislo(smeti, delka))
        return FALSE;
    return std::sscanf(smeti, "%i", cislo) == 1 ? TRUE : FALSE;
}

int nextDouble1(double *cislo)
{
    enum boolean { FALSE, TRUE };
    char smeti[BUF_SIZE];

    int delka = ctiZbytekRadku(smeti);
    if (delka < 0 || !jeRealneCislo(smeti, delka))
        return FALSE;
    return std::sscanf(smeti, "%lf", cislo) == 1 ? TRUE : FALSE;
}

int nextLine(char *str, int velikost)
{
    enum boolean { FALSE, TRUE };

    int delka = ctiRadek(str, velikost);
    if (delka < 0)
        return FALSE;
    if (str[delka - 1] == '\n') {
        str[--delka] = '\0';
    } else if (!dalsiJeKonecRadku()) {
        zahodZbytekRadku();  // radek se do pole nevesel
        dalsiJeKonecRadku();
        return FALSE;
    }
    return std::strlen(str) == static_cast<std::size_t>(delka) ? TRUE : FALSE;
}
