// Citac ovladany z menu, proceduralni styl - reseni 3:
// jako reseni 2, ale menu cte volbu kontrolovane funkci nextInt

#include <cstdio>

#include "konzole.h"
#include "vstup.h"

int menu();
int operace(int op);

int main(int argc, char *argv[])
{
    int volba;

    std::printf("=== C05f ===\n\n");
    std::printf("Citac / proceduralni styl - reseni 3 \n\n");
    std::printf("Hodnoda = %d \n\n", operace(4));

    while ((volba = menu()) > 0)
        std::printf("\n Hodnota = %d \n\n", operace(volba));

    std::printf("\n Konec \n\n");
    return 0;
}

// Tiskne menu a cte volbu, dokud radek nenese jedno cislo od 0 do 4
int menu()
{
    int volba;

    for (;;) {
        std::printf(" 0. Konec \n");
        std::printf(" 1. Zvetsi \n");
        std::printf(" 2. Zmensi \n");
        std::printf(" 3. Nastav \n");
        std::printf(" 4. Hodnota \n");
        std::printf("\n Vase volba: ");
        if (nextInt(&volba) && volba >= 0 && volba <= 4)
            return volba;
        std::printf("\n Nepovolena volba \n\n");
        ukonciPriKonciVstupu();
    }
}

// Provede operaci op a vrati hodnotu citace po ni
int operace(int op)
{
    static int hodn = 0;  // jedna promenna pro cely beh programu

    switch (op) {
    case 1:
        hodn++;
        break;
    case 2:
        hodn--;
        break;
    case 3:
        hodn = 0;
        break;
    default:  // 4: hodnota se nemeni
        break;
    }
    return hodn;
}
