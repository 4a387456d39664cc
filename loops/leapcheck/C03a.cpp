// Prestupny rok: do roku 1582 platil juliansky kalendar, potom gregoriansky

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    int rok;

    std::printf("=== C03a ===\n\n");
    std::printf("Zadejte rok = ");
    overCeleCislo(std::scanf("%d", &rok));
    std::printf("\nRok %4d", rok);

    if (rok > 1582) {  // gregoriansky
        if ((rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0)
            std::printf(" je prestupny \n\n");
        else
            std::printf(" neni prestupny \n\n");
    } else {  // juliansky, prvni prestupny rok je 8
        if (rok > 7 && rok % 4 == 0)
            std::printf(" je prestupny \n\n");
        else
            std::printf(" neni prestupny \n\n");
    }
    return 0;
}
