// Soucet zadaneho poctu cisel v cyklu for

#include <climits>
#include <cstdio>

#include "konzole.h"

// Cisel je nejvyse INT_MAX a jejich soucet se vejde do long long.
static_assert(LLONG_MAX / INT_MAX > INT_MAX, "soucet INT_MAX cisel int se vejde do long long");

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    long long i;  // po poslednim pruchodu je i = n + 1, to muze byt vic nez INT_MAX
    long long suma;
    int dalsi;
    int n;

    std::printf("=== C03d ===\n\n");
    std::printf("Zadejte pocet cisel = ");
    overCeleCislo(std::scanf("%d", &n));
    std::printf("\nZadejte %d cisel \n", n);
    suma = 0;
    for (i = 1; i <= n; i++) {
        overCeleCislo(std::scanf("%d", &dalsi));
        suma += dalsi;
    }
    std::printf("suma = %lld \n\n", suma);
    return 0;
}
