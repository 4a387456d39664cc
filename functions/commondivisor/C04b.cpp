// Nejvetsi spolecny delitel dvou kladnych cisel odcitanim

#include <cstdio>
#include <cstdlib>

#include "konzole.h"

// Precte kladne cele cislo; jine cislo ohlasi a ukonci program.
int ctiKladneCeleCislo()
{
    int n;

    std::printf("Zadejte kladne cele cislo n = ");
    overCeleCislo(std::scanf("%d", &n));
    if (n >= 1)
        return n;
    std::printf("\nChyba, neni kladne cele cislo \n\n");
    std::exit(1);
}

// Eukleiduv algoritmus: mensi cislo se odecita od vetsiho, dokud
// nejsou obe stejna. Pro kladna x a y nic nepretece.
int nsd(int x, int y)
{
    while (x != y) {
        if (x > y)
            x -= y;
        else
            y -= x;
    }
    return x;
}

int main(int argc, char *argv[])
{
    int m;
    int n;
    int delitel;

    std::printf("=== C04b ===\n\n");
    m = ctiKladneCeleCislo();
    n = ctiKladneCeleCislo();
    delitel = nsd(m, n);
    std::printf("\nNejmensi spolecny delitel = %d \n\n", delitel);
    return 0;
}
