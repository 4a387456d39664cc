// Obvod kruhu s pojmenovanou konstantou PI

#include <cmath>
#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    constexpr double PI = 3.1416;  // jen priblizna hodnota
    double r;

    std::printf("=== C02e ===\n\n");
    std::printf("Zadejte polomer kruhu \n");
    overRealneCislo(std::scanf("%lf", &r));
    // Kdyz se obvod do double nevejde, vyjde misto nej inf
    if (!std::isfinite(2 * PI * r)) {
        std::printf("\n Chyba - vypocet presahuje rozsah typu double \n\n");
        return 1;
    }
    std::printf("Obvod kruhu = %5.2f \n\n", 2 * PI * r);
    std::printf("Obvod kruhu = %f \n\n", 2 * PI * r);
    return 0;
}
