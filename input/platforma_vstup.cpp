// Cast platformy, kterou maji jen programy, ktere ctou (platforma.h):
// proud standardniho vstupu, ktery pred cekanim na data vyprazdni
// standardni vystup a hlasi predane znaky. Umi ho knihovna GNU
// (fopencookie) a macOS, FreeBSD a DragonFly (funopen). Jinde nahradVstup
// vrati false a konzole si poradi ve standardnim C++, i na NetBSD
// a OpenBSD: tam je stdin (&__sF[0]) a nelze ho nahradit jinym proudem.

#include "platforma.h"

#include <cstdio>

#if defined(__GLIBC__) && defined(_GNU_SOURCE)
#define KONZOLE_FOPENCOOKIE 1
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__DragonFly__)
#define KONZOLE_FUNOPEN 1  // stdin je tam promenna, ktera se smi prepsat
#endif

#if defined(KONZOLE_FOPENCOOKIE) || defined(KONZOLE_FUNOPEN)
#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace {

// Data prectena ze systemu, ktera proud jeste nepredal.
struct Zasobnik {
    char data[4096];
    std::size_t zacatek;
    std::size_t konec;
};

Zasobnik zasobnik;
void (*zaznamenejZnak)(char znak);

// Preda jeden znak, i kdyz proud zada vic: zaznam pak odpovida presne
// tomu, co si vzal scanf. Vrati 1, na konci vstupu 0, pri chybe -1.
int predejZnak(char *buf)
{
    if (zasobnik.zacatek == zasobnik.konec) {
        std::fflush(stdout);  // program bude cekat: vyzva musi byt venku
        ssize_t precteno;
        do
            precteno = read(STDIN_FILENO, zasobnik.data, sizeof zasobnik.data);
        while (precteno < 0 && errno == EINTR);
        if (precteno <= 0)
            return precteno < 0 ? -1 : 0;
        zasobnik.zacatek = 0;
        zasobnik.konec = static_cast<std::size_t>(precteno);
    }
    buf[0] = zasobnik.data[zasobnik.zacatek++];
    zaznamenejZnak(buf[0]);
    return 1;
}

#if defined(KONZOLE_FOPENCOOKIE)
ssize_t ctiVstup(void *, char *buf, std::size_t)
{
    return predejZnak(buf);
}

FILE *otevriVstup()
{
    cookie_io_functions_t funkce{};
    funkce.read = ctiVstup;
    return fopencookie(nullptr, "r", funkce);
}
#else
int ctiVstup(void *, char *buf, int)
{
    return predejZnak(buf);
}

FILE *otevriVstup()
{
    return funopen(nullptr, ctiVstup, nullptr, nullptr, nullptr);
}
#endif

}  // namespace

bool nahradVstup(void (*zaznamenej)(char znak))
{
    FILE *vstup = otevriVstup();
    if (vstup == nullptr)
        return false;
    zaznamenejZnak = zaznamenej;
    stdin = vstup;
    return true;
}

#else

bool nahradVstup(void (*)(char znak))
{
    return false;
}

#endif
