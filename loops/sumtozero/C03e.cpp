// Soucet rady cisel zakoncene nulou v cyklu while

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    long long suma;  // soucet cisel typu int muze prekrocit rozsah int
    int dalsi;

    std::printf("=== C03e ===\n\n");
    std::printf("Zadejte radu cisel zakoncenou nulou \n");
    suma = 0;
    overCeleCislo(std::scanf("%d", &dalsi));
    while (dalsi != 0) {
        suma += dalsi;
        overCeleCislo(std::scanf("%d", &dalsi));
    }
    std::printf("suma = %lld \n\n", suma);
    return 0;
}
