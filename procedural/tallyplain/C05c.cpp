// Citac ovladany z menu, naivni styl: cely dialog je v main

#include <cstdio>

#include "konzole.h"

// Keeps the tally in a local variable and repeats one cycle: print the value, show the menu, read
// a choice, act on it. A change made in the switch therefore shows at the top of the next pass.
int main(int argc, char *argv[])
{
    constexpr int POC_HODNOTA = 0;
    int hodn;
    int volba;

    std::printf("=== C05c ===\n\n");
    std::printf("Citac / naivni styl \n\n");

    hodn = POC_HODNOTA;
    // Tested at the bottom because volba has no value before the first scanf.
    do {
        std::printf("Hodnota = %d \n\n", hodn);
        std::printf("0) Konec\n1) Zvetsi\n2) Zmensi\n3) Nastav \n\n");
        std::printf("Vase volba: ");
        overCeleCislo(std::scanf("%d", &volba));
        std::printf("\n");

        switch (volba) {
        case 0:
            break;
        case 1:
            hodn++;
            break;
        case 2:
            hodn--;
            break;
        case 3:
            hodn = POC_HODNOTA;
            break;
        default:
            std::printf("Nepovolena volba");
            break;
        }
    } while (volba > 0);

    std::printf("Konec\n\n");
    return 0;
}
