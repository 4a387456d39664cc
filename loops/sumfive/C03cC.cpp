// Soucet peti cisel v cyklu for

#include <climits>
#include <cstdio>

#include "konzole.h"

// Soucet peti cisel typu int se vejde do long long.
static_assert(LLONG_MAX / 5 > INT_MAX, "soucet peti int se vejde do long long");

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    int i;
    long long suma;
    int dalsi;

    std::printf("=== C03c ===\n\n");
    std::printf("Zadejte 5 cisel \n");
    suma = 0;
    for (i = 1; i <= 5; i++) {
        overCeleCislo(std::scanf("%d", &dalsi));
        suma += dalsi;
    }
    std::printf("suma = %lld \n\n", suma);
    return 0;
}
