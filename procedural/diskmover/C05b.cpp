// Hanojske veze: vez disku se prenese z kolicku 1 na kolicek 2,
// kolicek 3 pomaha. Vzdy jeden disk a nikdy vetsi na mensi.

#include <cstdio>

#include "konzole.h"

// Pocet disku, od 2 do 15
int zadaniPoctuDisku()
{
    int pocet = 0;

    do {
        std::printf("Zadejte pocet disku (od 2 do 15) = ");
        overCeleCislo(std::scanf("%d", &pocet));
    } while (pocet < 2 || pocet > 15);
    return pocet;
}

// Prenese vez o vysce vyska z kolicku odkud na kolicek kam
void prenesVez(int vyska, int odkud, int kam, int pomoci)
{
    if (vyska <= 0)
        return;
    prenesVez(vyska - 1, odkud, pomoci, kam);  // mensi disky stranou
    std::printf("Prenes disk z %d na %d \n", odkud, kam);
    prenesVez(vyska - 1, pomoci, kam, odkud);  // a zpet na nejvetsi
}

int main(int argc, char *argv[])
{
    std::printf("=== C05b ===\n\n");
    std::printf("Hanojske veze \n\n");

    int pocetDisku = zadaniPoctuDisku();
    prenesVez(pocetDisku, 1, 2, 3);

    std::printf("\n");
    return 0;
}
