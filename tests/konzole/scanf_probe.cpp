// Test program: reads whole numbers with scanf until 0, then one real
// number, each read checked as the course programs check theirs.

#include <cstdio>

#include "konzole.h"

int main()
{
    int n;
    do {
        std::printf("n = ");
        overCeleCislo(std::scanf("%d", &n));
        std::printf("[%d]\n", n);
    } while (n != 0);
    double x;
    std::printf("x = ");
    overRealneCislo(std::scanf("%lf", &x));
    std::printf("[%g]\n", x);
    return 0;
}
