// Co je cislo: pravidla celeho a realneho cisla (popsana v cislo.h).

#include "cislo.h"

#include <cctype>
#include <cfloat>  // ne <cmath>: ta by prvni preklad ./run zdrzela o tretinu sekundy
#include <climits>
#include <cstdlib>

namespace {

const char *zaBilymiZnaky(const char *s)
{
    while (std::isspace(static_cast<unsigned char>(*s)))
        ++s;
    return s;
}

const char *zaCislicemi(const char *s)
{
    while (jeCislice(*s))
        ++s;
    return s;
}

// Hodnota znaku jako cislice soustavy, nebo -1, kdyz k ni nepatri.
int hodnotaCislice(char znak, int soustava)
{
    int hodnota = -1;
    if (jeCislice(znak))
        hodnota = znak - '0';
    else if (znak >= 'a' && znak <= 'f')
        hodnota = znak - 'a' + 10;
    else if (znak >= 'A' && znak <= 'F')
        hodnota = znak - 'A' + 10;
    return hodnota < soustava ? hodnota : -1;
}

// Cele cislo v soustave 10, 8 nebo 16, nebo v soustave podle predpony
// (soustava 0, zapis "%i").
bool jeCeleCisloSoustavy(const char *text, int soustava, int *cislo)
{
    const char *s = zaBilymiZnaky(text);
    const bool zaporne = *s == '-';
    if (*s == '+' || *s == '-')
        ++s;
    if (soustava == 0 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        soustava = 16;
        s += 2;
    } else if (soustava == 0) {
        soustava = s[0] == '0' ? 8 : 10;
    }
    if (*s == '\0')
        return false;
    // -2147483648 se do int vejde, 2147483648 ne
    const long long mez = zaporne ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long hodnota = 0;
    for (; *s != '\0'; ++s) {
        const int cislice = hodnotaCislice(*s, soustava);
        if (cislice < 0)
            return false;
        hodnota = hodnota * soustava + cislice;
        if (hodnota > mez)
            return false;
    }
    *cislo = static_cast<int>(zaporne ? -hodnota : hodnota);
    return true;
}

}  // namespace

bool jeCislice(char znak)
{
    return znak >= '0' && znak <= '9';
}

bool jeCeleCislo(const char *text, int *cislo)
{
    return jeCeleCisloSoustavy(text, 0, cislo);
}

bool jeDesitkoveCeleCislo(const char *text, int *cislo)
{
    return jeCeleCisloSoustavy(text, 10, cislo);
}

bool jeRealneCislo(const char *text, double *cislo)
{
    const char *s = zaBilymiZnaky(text);
    if (*s == '+' || *s == '-')
        ++s;
    const char *zacatek = s;
    s = zaCislicemi(s);
    bool maCislice = s != zacatek;
    if (*s == '.') {
        zacatek = ++s;
        s = zaCislicemi(s);
        maCislice = maCislice || s != zacatek;
    }
    if (!maCislice)
        return false;
    if (*s == 'e' || *s == 'E') {
        ++s;
        if (*s == '+' || *s == '-')
            ++s;
        zacatek = s;
        s = zaCislicemi(s);
        if (s == zacatek)
            return false;
    }
    if (*s != '\0')
        return false;
    const double hodnota = std::strtod(text, nullptr);
    if (hodnota > DBL_MAX || hodnota < -DBL_MAX)
        return false;  // strtod ho zaokrouhlil na nekonecno
    *cislo = hodnota;
    return true;
}
