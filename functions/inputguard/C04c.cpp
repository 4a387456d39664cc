// Kontrolovane cteni celych a realnych cisel

#include <cstdio>

#include "konzole.h"
#include "vstup.h"

int main(int argc, char *argv[])
{
    int n;
    double d;

    std::printf(" === C04c ===\n\n");
    std::printf(" scanf() s osetrenim chybnych vstupnich dat\n\n");

    for (;;) {
        std::printf(" Zadejte cele cislo (0=konec) n = ");
        if (nextInt(&n)) {
            std::printf("\n n = %i \n\n", n);
            // n is tested only after a successful read, since a failed first read could leave it
            // uninitialised; a rejected entry therefore cannot end the loop through this break.
            if (n == 0)
                break;
        } else {
            std::printf("\n Neni cele cislo \n\n");
            ukonciPriKonciVstupu();
        }
    }

    std::printf("\n\n Pokracuj realnymi cisly \n\n");

    for (;;) {
        std::printf(" Zadejte realne cislo (0=konec) d = ");
        if (nextDouble(&d)) {
            std::printf("\n d = %f \n\n", d);
            // Exact comparison suffices: -0.0 also equals 0.0 and stops, while 0.0000001 prints as
            // 0.000000 yet keeps the loop going.
            if (d == 0.0)
                break;
        } else {
            std::printf("\n Neni realne cislo \n\n");
            ukonciPriKonciVstupu();
        }
    }

    std::printf("\n\n Konec programu \n\n");
    return 0;
}
