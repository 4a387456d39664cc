// Soucet zadaneho poctu cisel v cyklu for

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    int i;
    long long suma;  // soucet cisel typu int muze prekrocit rozsah int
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
