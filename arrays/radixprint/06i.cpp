// Cele cislo na hexadecimalni string

#include <climits>
#include <cstdio>

#include "vstup.h"

constexpr int MEZ = 1000000;  // povoleny rozsah je <-MEZ, MEZ>

// Znamenko, az 8 cislic velikosti cisla typu int a koncova nula
static_assert(sizeof(int) * CHAR_BIT == 32, "int ma 8 hexadecimalnich cislic");
constexpr int DELKA_HEX = 10;

// Zapise do znaky znamenko (mezera nebo -) a hexadecimalni cislice
// velikosti x, nejvyssi prvni. Koncovou nulu nepise: pole musi byt
// predem vynulovane. Pro x = INT_MIN velikost v int neexistuje,
// main sem posila jen cisla z povoleneho rozsahu.
void hexadecimal(int x, char (&znaky)[DELKA_HEX])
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

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    char hexstring[DELKA_HEX] = {};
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
