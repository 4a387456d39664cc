// Obraceni poradi cisel: vse v main, pole se vypise od posledniho prvku

#include <cstdio>
#include <cstdlib>

#include "vstup.h"

int main(int argc, char *argv[])
{
    constexpr int MAX_DELKA = 20;
    int pole[MAX_DELKA];
    int n;
    int i;

    std::printf(" === C06a ===\n\n");
    std::printf(" Otoc pole \n\n");

    std::printf(" Zadejte pocet cisel = ");
    if (!nextInt(&n)) {
        std::printf(" Chyba - Zadany udaj neni cislo\n\n");
        std::exit(1);
    }
    if (n > MAX_DELKA) {
        std::printf("\n Chyba - max pocet cisel = %d \n\n", MAX_DELKA);
        std::exit(1);
    }

    std::printf("\n Zadejte cela cisla (kazde ukoncit ENTER)\n\n");
    for (i = 0; i < n; i++) {
        if (!nextInt(&pole[i])) {
            std::printf("Chyba - Zadany udaj neni cislo\n\n");
            std::exit(1);
        }
    }

    // Od posledniho prvku k prvnimu. Pocitadlo zacina na n, ne na n - 1:
    // pro nejmensi int by n - 1 preteklo. Pocet 0 a mene nevypise nic.
    std::printf("\n Vypis cisel v obracenem poradi \n\n");
    for (i = n; i > 0; i--)
        std::printf("pole[%d] = %d \n", i - 1, pole[i - 1]);
    std::printf(" \n");
    return 0;
}
