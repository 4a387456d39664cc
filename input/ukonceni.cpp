// Konec programu, kdyz uz neni co cist nebo kdyz scanf neprecte cislo.

#include "vstup.h"

#include <cstdio>
#include <cstdlib>

void ukonciPriKonciVstupu()
{
    if (std::feof(stdin) || std::ferror(stdin)) {
        std::printf("\n Konec vstupnich dat \n\n");
        std::exit(1);
    }
}

void ohlasChybnyVstup()
{
    ukonciPriKonciVstupu();
    std::printf("\n Chybny vstup - ocekavano cislo \n\n");
    std::exit(1);
}
