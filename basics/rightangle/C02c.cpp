// Delka prepony pravouhleho trojuhelnika v typu double

#include <cmath>
#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    double x;
    double y;
    double z;

    std::printf("=== C02c ===\n\n");
    std::printf("Zadejte odvesny pravouhleho trojuhelnika \n");
    overRealneCislo(std::scanf("%lf", &x));
    overRealneCislo(std::scanf("%lf", &y));
    z = std::sqrt(x * x + y * y);
    // Kdyz se ctverec odvesny do double nevejde, vyjde misto delky inf
    if (!std::isfinite(z)) {
        std::printf("\n Chyba - vypocet presahuje rozsah typu double \n\n");
        return 1;
    }
    std::printf("Delka prepony = %5.2f \n\n", z);
    std::printf("Delka prepony = %f \n\n", z);
    return 0;
}
