// Citac ovladany z menu, proceduralni styl - reseni 2:
// jako reseni 1, ale main vola menu primo v podmince cyklu

#include <cstdio>

#include "konzole.h"

int menu();
int operace(int op);

int main(int argc, char *argv[])
{
    int volba;

    std::printf("=== C05e ===\n\n");
    std::printf("Citac / proceduralni styl - reseni 2 \n\n");
    std::printf("Hodnoda = %d \n\n", operace(4));

    while ((volba = menu()) > 0)
        std::printf("\nHodnota = %d \n\n", operace(volba));

    std::printf("\nKonec \n\n");
    return 0;
}

// Tiskne menu a cte volbu, dokud nelezi v rozsahu 0 az 4
int menu()
{
    int volba;

    do {
        std::printf("0. Konec \n");
        std::printf("1. Zvetsi \n");
        std::printf("2. Zmensi \n");
        std::printf("3. Nastav \n");
        std::printf("4. Hodnota \n");
        std::printf("\nVase volba: ");
        overCeleCislo(std::scanf("%d", &volba));
        if (volba < 0 || volba > 4) {
            std::printf("\nNepovolená volba \n\n");
            volba = -1;
        }
    } while (volba < 0);
    return volba;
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
