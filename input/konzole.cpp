// Konzole: standardni vstup vsech programu.
//
// 1. Vyzva musi byt na obrazovce driv, nez program zacne cekat na odpoved,
//    i kdyz vystup nevede na terminal, ale do roury nebo do souboru: tam
//    printf vystup jinak drzi v zasobniku. Standardni vstup se proto cte
//    pres proud, ktery pred kazdym cekanim na data vyprazdni standardni
//    vystup. Jinak zustava vystup v zasobniku jako obvykle.
// 2. Kdyz uz vstup skoncil, ukonciPriKonciVstupu ukonci program.
// 3. Kdyz se vystup nepodarilo zapsat (plny disk, zavrena roura), program
//    nesmi skoncit se stavem 0, jako by vse probehlo v poradku.
// 4. Proud si zaznamena text, ktery si od posledni kontroly vzal scanf.
//    Podle nej overCeleCislo pozna cislo, ktere se do int nevejde:
//    scanf sam takove cislo tise zmeni na jine.
//
// Tento soubor je soucasti kazdeho programu.

#include "konzole.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

// Text od posledni kontroly, bez uvodnich bilych znaku.
struct Zaznam {
    char text[64];
    int delka;
    bool prilisDlouhy;
};

Zaznam zaznam;
char posledniZnak;  // naposledy predany znak

void zaznamenej(char znak)
{
    if (zaznam.delka == 0 && std::isspace(static_cast<unsigned char>(znak)))
        return;
    if (zaznam.delka < static_cast<int>(sizeof zaznam.text) - 1)
        zaznam.text[zaznam.delka++] = znak;
    else
        zaznam.prilisDlouhy = true;
}

// Data prectena ze systemu, ktera proud jeste nepredal.
struct Zasobnik {
    char data[4096];
    std::size_t zacatek;
    std::size_t konec;
};

Zasobnik zasobnik;

// Predava po jednom znaku, i kdyz proud zada vic: zaznam pak odpovida
// presne tomu, co si scanf vzal.
ssize_t ctiVstup(void *, char *buf, std::size_t)
{
    if (zasobnik.zacatek == zasobnik.konec) {
        std::fflush(stdout);  // program bude cekat: vyzva musi byt venku
        ssize_t precteno;
        do
            precteno = read(STDIN_FILENO, zasobnik.data, sizeof zasobnik.data);
        while (precteno < 0 && errno == EINTR);
        if (precteno <= 0)
            return precteno;
        zasobnik.zacatek = 0;
        zasobnik.konec = static_cast<std::size_t>(precteno);
    }
    buf[0] = zasobnik.data[zasobnik.zacatek++];
    zaznamenej(buf[0]);
    posledniZnak = buf[0];
    return 1;
}

bool nastavVstup()
{
    cookie_io_functions_t funkce{};
    funkce.read = ctiVstup;
    FILE *vstup = fopencookie(nullptr, "r", funkce);
    if (vstup == nullptr)
        return false;
    stdin = vstup;
    return true;
}

[[maybe_unused]] const bool vstupNastaven = nastavVstup();

// Pri konci programu, jeste nez knihovna zapise a zavre proudy: co zbylo
// v zasobniku vystupu, se zapise; kdyz zapis kdykoli selhal, program
// konci se stavem 1. (Atribut destructor zna GCC i Clang; program ma jedno
// vlakno, staci tedy ferror_unlocked, ktery se prelozi primo na misto.)
__attribute__((destructor)) void zkontrolujVystup()
{
    if (std::fflush(stdout) != 0 || ferror_unlocked(stdout))
        _exit(1);
}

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
}

// Vejde se cele cislo, ktere scanf precetl, do typu int?
bool posledniCisloVRozsahu()
{
    int delka = zaznam.delka - (znakVracenZpet() ? 1 : 0);
    if (zaznam.prilisDlouhy || delka <= 0)
        return false;
    zaznam.text[delka] = '\0';
    errno = 0;
    long hodnota = std::strtol(zaznam.text, nullptr, 10);
    return errno != ERANGE && hodnota >= INT_MIN && hodnota <= INT_MAX;
}

}  // namespace

void ukonciPriKonciVstupu()
{
    if (std::feof(stdin) || std::ferror(stdin)) {
        std::printf("\n Konec vstupnich dat \n\n");
        std::exit(1);
    }
}

void overCeleCislo(int pocet)
{
    bool vRozsahu = pocet == 1 && posledniCisloVRozsahu();
    zacniNovyZaznam();
    if (!vRozsahu)
        ohlasChybnyVstup(pocet);
}

void overRealneCislo(int pocet)
{
    zacniNovyZaznam();
    if (pocet != 1)
        ohlasChybnyVstup(pocet);
}
