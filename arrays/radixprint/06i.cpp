// Cele cislo na hexadecimalni string

#include <cstdio>

#include "vstup.h"

constexpr int MEZ = 1000000;  // povoleny rozsah je <-MEZ, MEZ>

// Zapise do znaky znamenko (mezera nebo -) a hexadecimalni cislice
// velikosti x, nejvyssi prvni. Koncovou nulu nepise: pole musi byt
// predem vynulovane a mit aspon 10 znaku. Velikost INT_MIN se do int
// nevejde; main sem posila jen cisla z povoleneho rozsahu.
void hexadecimal(int x, char *znaky)
{
    const char hexa[17] = "0123456789ABCDEF";
    char temp[9] = {};  // cislice od nejnizsi, od indexu 1
    int y;
    int i = 0;
    int j;

    if (x == 0) {
        znaky[0] = '0';
        return;
    }
    y = x < 0 ? -x : x;

    do {
        i++;
        temp[i] = hexa[y % 16];
        y = y / 16;
    } while (y > 0);

    znaky[0] = x > 0 ? ' ' : '-';
    for (j = 1; j <= i; j++)
        znaky[j] = temp[i - j + 1];
}

int main(int argc, char *argv[])
{
    char hexstring[10] = {};
    int x;

    std::printf(" === C06i ===\n\n");
    std::printf(" Cele cislo na hexadecimalni string \n\n");
    std::printf(" Zadejte cele cislo <-1000000,1000000> = ");

    if (!nextInt(&x) || x < -MEZ || x > MEZ) {
        std::printf("\n Chyba - neplatne zadani\n\n");
        return 1;
    }
    hexadecimal(x, hexstring);
    std::printf("\n x = %d  je  hex = %sh \n\n", x, hexstring);
    return 0;
}
