// Kontrolovane cteni ze standardniho vstupu.
//
// Cislo posuzuji pravidla konverzi "%i" a "%lf": nejprve mezery, pak
// znamenko a cislice (u "%i" s predponou 0x nebo 0 soustava 16 nebo 8,
// u "%lf" jen desitkovy zapis s desetinnou teckou a exponentem). Funkce
// rodiny scanf knihovny jazyka C na tomto systemu nektere radky prijmou,
// ackoli pravidla je odmitaji ("0x", "1e", cislo mimo rozsah typu, "inf");
// strtol a strtod se pravidly ridi. Radek proto posoudi a cislo z nej
// prevede jedine funkce prevedCeleCislo nebo prevedRealneCislo.

#include "vstup.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool jeCislice(char znak)
{
    return std::isdigit(static_cast<unsigned char>(znak)) != 0;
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

// Stoji v textu delky delka prave jedno realne cislo v desitkovem zapisu,
// ktere se vejde do typu double? Kdyz ano, ulozi ho do *cislo; jinak
// *cislo nezmeni. Cislo prilis male pro double se zaokrouhli k nule.
bool prevedRealneCislo(const char *text, int delka, double *cislo)
{
    if (std::strlen(text) != static_cast<std::size_t>(delka))
        return false;
    const char *s = text;
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    if (*s == '+' || *s == '-')
        ++s;
    // strtod bere i 0x..., inf a nan: zapis musi zacinat cislici nebo teckou
    bool desitkovy = (jeCislice(s[0]) || s[0] == '.')
        && !(s[0] == '0' && (s[1] == 'x' || s[1] == 'X'));
    char *konec;
    errno = 0;
    double hodnota = std::strtod(text, &konec);
    if (!desitkovy || konec == text || !jeKonecRadku(konec)
        || (errno == ERANGE && std::isinf(hodnota)))
        return false;
    *cislo = hodnota;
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

int nextDouble(double *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiRadek(vstup, BUF_SIZE);
    if (delka < 0 || !prevedRealneCislo(vstup, delka, cislo))
        return FALSE;
    return TRUE;
}

int nextInt1(int *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiZbytekRadku(vstup);
    if (delka < 0 || !prevedCeleCislo(vstup, delka, cislo))
        return FALSE;
    return TRUE;
}

int nextDouble1(double *cislo)
{
    enum boolean { FALSE, TRUE };
    char vstup[BUF_SIZE];

    int delka = ctiZbytekRadku(vstup);
    if (delka < 0 || !prevedRealneCislo(vstup, delka, cislo))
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
