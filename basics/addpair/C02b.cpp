// Soucet dvou celych cisel nactenych funkci scanf

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    int x;
    int y;
    long long z;  // soucet dvou cisel typu int muze prekrocit rozsah int

    std::printf("=== C02b ===\n\n");
    std::printf("Zadejte dve cela cisla\n");
    std::printf("x = ");
    overCeleCislo(std::scanf("%d", &x));
    std::printf("y = ");
    overCeleCislo(std::scanf("%d", &y));
    z = static_cast<long long>(x) + y;  // scita se uz v long long
    std::printf("Soucet cisel%3d +%3d =%3lld\n\n", x, y, z);
    return 0;
}
