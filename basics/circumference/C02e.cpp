// Obvod kruhu s pojmenovanou konstantou PI

#include <cstdio>

#include "konzole.h"

int main(int argc, char *argv[])
{
    constexpr double PI = 3.1416;  // jen priblizna hodnota
    double r;

    std::printf("=== C02e ===\n\n");
    std::printf("Zadejte polomer kruhu \n");
    overRealneCislo(std::scanf("%lf", &r));
    std::printf("Obvod kruhu = %5.2f \n\n", 2 * PI * r);
    std::printf("Obvod kruhu = %f \n\n", 2 * PI * r);
    return 0;
}
