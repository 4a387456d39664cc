// Konec programu, kdyz uz neni co cist.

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
