// Prestupny rok: do roku 1582 platil juliansky kalendar, potom gregoriansky

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    int rok;
    bool prestupny;

    std::printf("=== C03a ===\n\n");
    std::printf("Zadejte rok = ");
    overCeleCislo(std::scanf("%d", &rok));
    std::printf("\nRok %4d", rok);

    if (rok > 1582)
        prestupny = (rok % 4 == 0 && rok % 100 != 0) || rok % 400 == 0;  // gregoriansky
    else
        prestupny = rok > 7 && rok % 4 == 0;  // juliansky, prvni prestupny rok je 8

    if (prestupny)
        std::printf(" je prestupny \n\n");
    else
        std::printf(" neni prestupny \n\n");
    return 0;
}
