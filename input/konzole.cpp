// Konzole: cteni standardniho vstupu (konzole.h), ve standardnim C++.
// Co standard nezna, dodava platforma_vstup.cpp.
//
// 1. Vyzva musi byt venku driv, nez program zacne cekat na odpoved, i kdyz
//    vystup nevede na terminal, ale do roury nebo do souboru: tam printf
//    vystup jinak drzi v zasobniku. Kde lze vstup nahradit proudem, ktery
//    pred cekanim vystup vyprazdni, zustava vystup v zasobniku jako obvykle;
//    jinde se v zasobniku nedrzi vubec.
// 2. Kdyz uz vstup skoncil, ukonciPriKonciVstupu ukonci program.
// 3. scanf cislo, ktere se do typu nevejde, tise zmeni na jine, a nektere
//    zapisy prijme, ackoli nejsou cislem ("1e", "inf"). Nahradni proud si
//    proto zaznamena text, ktery si scanf vzal, a ten posoudi pravidla
//    v cislo.h. Bez nahradniho proudu zbyva jen hlaseni errno == ERANGE.
//
// Tento soubor je jen v programech, ktere ctou (vezmou si z knihovny
// nektere jeho jmeno, primo nebo pres vstup.cpp): program, ktery nic necte,
// nema pri startu co pripravovat.

#include "konzole.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cislo.h"
#include "platforma.h"
#include "zaznam.h"

namespace {

// Nejvyse tolik znaku cisla se zaznamena; delsi cislo neplati.
constexpr int MAX_ZNAKU_CISLA = 127;

// Text, ktery si vzal posledni scanf, bez uvodnich bilych znaku a bez nul
// pred prvni platnou cislici ("  -007" se zaznamena jako "-7"): hodnotu
// desitkoveho cisla nuly nemeni (cislo.h), a tak mez plati jen pro znaky,
// na kterych zalezi. Za cislem muze stat jeste znak, ktery scanf vratil
// zpet do vstupu: ma v poli misto navic, aby mez platila stejne, at za
// cislem neco je, nebo vstup skoncil.
struct Zaznam {
    char text[MAX_ZNAKU_CISLA + 2];
    int delka;
    bool prilisDlouhy;
};

Zaznam zaznam;
char posledniZnak;  // naposledy predany znak

// Stoji na konci zaznamu nula, ktera je zatim jedinou cislici?
bool konciUvodniNulou()
{
    const int d = zaznam.delka;
    return (d == 1 && zaznam.text[0] == '0')
        || (d == 2 && (zaznam.text[0] == '+' || zaznam.text[0] == '-')
            && zaznam.text[1] == '0');
}

void zaznamenej(char znak)
{
    if (zaznam.delka == 0 && std::isspace(static_cast<unsigned char>(znak)))
        return;
    if (jeCislice(znak) && konciUvodniNulou())
        zaznam.text[zaznam.delka - 1] = znak;
    else if (zaznam.delka < MAX_ZNAKU_CISLA + 1)
        zaznam.text[zaznam.delka++] = znak;
    else
        zaznam.prilisDlouhy = true;
}

// Kazdy znak, ktery nahradni proud preda programu.
void zaznamenejZnak(char znak)
{
    zaznamenej(znak);
    posledniZnak = znak;
}

// Bez nahradniho proudu zbyva errno, ktere musi byt pred prvnim cislem 0.
bool pripravVstup()
{
    if (nahradVstup(zaznamenejZnak))
        return true;
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    errno = 0;
    return false;
}

const bool vstupSeZaznamenava = pripravVstup();

[[noreturn]] void ohlasChybnyVstup(int pocet)
{
    if (pocet == EOF)
        ukonciPriKonciVstupu();
    std::printf("\n Chybny vstup - ocekavano cislo \n\n");
    std::exit(1);
}

// Znak, kterym cislo skoncilo, vratil scanf zpet do vstupu, pokud
// nenarazil na konec vstupu. Patri tedy uz k dalsimu cteni.
bool znakVracenZpet()
{
    return !std::feof(stdin) && !std::ferror(stdin) && zaznam.delka > 0;
}

// Text cisla, ktere scanf naposledy precetl, nebo nullptr, kdyz je delsi
// nez MAX_ZNAKU_CISLA.
const char *textPoslednihoCisla()
{
    int delka = zaznam.delka - (znakVracenZpet() ? 1 : 0);
    if (zaznam.prilisDlouhy || delka <= 0 || delka > MAX_ZNAKU_CISLA)
        return nullptr;
    zaznam.text[delka] = '\0';
    return zaznam.text;
}

// Plati cislo, ktere scanf precetl, podle pravidla? Bez zaznamu nelze
// preteceni od podteceni rozlisit: odmitne se i cislo blizke nule, ktere
// knihovna ohlasi jako mimo rozsah.
bool cisloPlati(bool (*pravidlo)(const char *text))
{
    if (!vstupSeZaznamenava)
        return errno != ERANGE;
    const char *text = textPoslednihoCisla();
    return text != nullptr && pravidlo(text);
}

// Dalsi scanf zacne novy zaznam; znak, ktery tento scanf vratil zpet,
// do nej patri.
void zacniZaznamPoScanf()
{
    const bool vracen = znakVracenZpet();
    zacniZaznamZnovu();
    if (vracen)
        zaznamenej(posledniZnak);
}

void overCislo(int pocet, bool (*pravidlo)(const char *text))
{
    const bool plati = pocet == 1 && cisloPlati(pravidlo);
    zacniZaznamPoScanf();
    if (!plati)
        ohlasChybnyVstup(pocet);
}

// scanf "%d" si bere jen desitkove cislice: "08" je pro nej 8.
bool celeCislo(const char *text)
{
    int hodnota;
    return jeDesitkoveCeleCislo(text, &hodnota);
}

bool realneCislo(const char *text)
{
    double hodnota;
    return jeRealneCislo(text, &hodnota);
}

}  // namespace

void zacniZaznamZnovu()
{
    zaznam = {};
    errno = 0;
}

void ukonciPriKonciVstupu()
{
    if (std::feof(stdin) || std::ferror(stdin)) {
        std::printf("\n Konec vstupnich dat \n\n");
        std::exit(1);
    }
}

void overCeleCislo(int pocet)
{
    overCislo(pocet, celeCislo);
}

void overRealneCislo(int pocet)
{
    overCislo(pocet, realneCislo);
}
