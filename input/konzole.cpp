// Vyzva musi byt na obrazovce driv, nez program zacne cekat na odpoved,
// i kdyz vystup nevede na terminal, ale do roury nebo do souboru: tam
// printf vystup jinak drzi v zasobniku. Standardni vstup se proto cte
// pres proud, ktery pred kazdym ctenim ze systemu vyprazdni standardni
// vystup. Jinak zustava vystup v zasobniku jako obvykle.
//
// Tento soubor je soucasti kazdeho programu; nic z nej se nevola.

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace {

ssize_t ctiPoVyprazdneni(void *, char *buf, size_t velikost)
{
    std::fflush(stdout);
    ssize_t precteno;
    do
        precteno = read(STDIN_FILENO, buf, velikost);
    while (precteno < 0 && errno == EINTR);
    return precteno;
}

bool nastavVstup()
{
    cookie_io_functions_t funkce{};
    funkce.read = ctiPoVyprazdneni;
    FILE *vstup = fopencookie(nullptr, "r", funkce);
    if (vstup == nullptr)
        return false;
    stdin = vstup;
    return true;
}

[[maybe_unused]] const bool vstupNastaven = nastavVstup();

}  // namespace
