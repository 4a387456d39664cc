// Soucet dvou celych cisel nactenych funkci scanf

#include <climits>
#include <cstdio>

#include "konzole.h"

// Soucet dvou cisel typu int muze prekrocit rozsah int, do long long
// se ale vejde vzdy.
static_assert(LLONG_MAX / 2 > INT_MAX, "soucet dvou int se vejde do long long");

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    int x;
    int y;
    long long z;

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
