// Soucet peti cisel v cyklu for

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    int i;
    long long suma;  // soucet cisel typu int muze prekrocit rozsah int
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
