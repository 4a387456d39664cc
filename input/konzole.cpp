// Konzole: standardni vstup a vystup vsech programu, ve standardnim C++.
// Co standard nezna, dodava platforma.cpp.
//
// 1. Vyzva musi byt venku driv, nez program zacne cekat na odpoved, i kdyz
//    vystup nevede na terminal, ale do roury nebo do souboru: tam printf
//    vystup jinak drzi v zasobniku. Kde lze vstup nahradit proudem, ktery
//    pred cekanim vystup vyprazdni, zustava vystup v zasobniku jako obvykle;
//    jinde se v zasobniku nedrzi vubec.
// 2. Kdyz uz vstup skoncil, ukonciPriKonciVstupu ukonci program.
// 3. Kdyz se vystup nepodarilo zapsat (plny disk, zavrena roura), program
//    nesmi skoncit se stavem 0, jako by vse probehlo v poradku.
// 4. scanf cislo, ktere se do typu nevejde, tise zmeni na jine. Nahradni
//    proud si proto zaznamena text, ktery si scanf vzal, a cislo se posoudi
//    podle nej. Bez nahradniho proudu zbyva jen hlaseni errno == ERANGE.
//
// Tento soubor je soucasti kazdeho programu.

#include "konzole.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platforma.h"

namespace {

// Text od posledni kontroly, bez uvodnich bilych znaku a bez nul pred
// prvni platnou cislici: "  -007" se zaznamena jako "-7".
struct Zaznam {
    char text[128];
    int delka;
    bool prilisDlouhy;
};

Zaznam zaznam;
char posledniZnak;  // naposledy predany znak

bool jeCislice(char znak)
{
    return std::isdigit(static_cast<unsigned char>(znak)) != 0;
}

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
    else if (zaznam.delka < static_cast<int>(sizeof zaznam.text) - 1)
        zaznam.text[zaznam.delka++] = znak;
    else
        zaznam.prilisDlouhy = true;
}

// Bez nahradniho proudu zbyva errno, ktere musi byt pred prvnim cislem 0.
bool pripravVstup()
{
    if (nahradVstup())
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

void zacniNovyZaznam()
{
    bool vracen = znakVracenZpet();
    zaznam = {};
    if (vracen)
        zaznamenej(posledniZnak);
    errno = 0;
}

// Text cisla, ktere scanf naposledy precetl, nebo nullptr, kdyz se
// do zaznamu nevesel.
const char *textPoslednihoCisla()
{
    int delka = zaznam.delka - (znakVracenZpet() ? 1 : 0);
    if (zaznam.prilisDlouhy || delka <= 0)
        return nullptr;
    zaznam.text[delka] = '\0';
    return zaznam.text;
}

// Vejde se cele cislo, ktere scanf precetl, do typu int?
bool celeCisloVRozsahu()
{
    if (!vstupSeZaznamenava)
        return errno != ERANGE;
    const char *text = textPoslednihoCisla();
    if (text == nullptr)
        return false;  // po vynechani uvodnich nul vic nez 100 cislic
    errno = 0;
    long hodnota = std::strtol(text, nullptr, 10);
    return errno != ERANGE && hodnota >= INT_MIN && hodnota <= INT_MAX;
}

// Patri znak k desitkovemu zapisu realneho cisla?
bool jeDesitkovy(char znak)
{
    return jeCislice(znak) || znak == '+' || znak == '-' || znak == '.' || znak == 'e'
        || znak == 'E';
}

// Bylo realne cislo zapsano desitkove a vejde se do typu double?
// Nekonecno, "nan" a sestnactkovy zapis maji v textu i jine znaky.
bool realneCisloPlati()
{
    if (!vstupSeZaznamenava)
        return errno != ERANGE;
    const char *text = textPoslednihoCisla();
    if (text == nullptr)
        return false;
    for (const char *s = text; *s != '\0'; ++s)
        if (!jeDesitkovy(*s))
            return false;
    errno = 0;
    double hodnota = std::strtod(text, nullptr);
    return !(errno == ERANGE && std::isinf(hodnota));
}

}  // namespace

void zaznamenejZnak(char znak)
{
    zaznamenej(znak);
    posledniZnak = znak;
}

void zkontrolujVystup()
{
    if (std::fflush(stdout) != 0 || chybaProudu(stdout))
        std::_Exit(1);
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
    bool plati = pocet == 1 && celeCisloVRozsahu();
    zacniNovyZaznam();
    if (!plati)
        ohlasChybnyVstup(pocet);
}

void overRealneCislo(int pocet)
{
    bool plati = pocet == 1 && realneCisloPlati();
    zacniNovyZaznam();
    if (!plati)
        ohlasChybnyVstup(pocet);
}
