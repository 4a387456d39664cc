// Faktorial prirozeneho cisla v cyklu while

#include <cstdio>
#include <cstdlib>

#include "konzole.h"

// 12! = 479001600 je nejvetsi faktorial, ktery se vejde do int.
constexpr int MAX_N = 12;

int main(int argc, char *argv[])
{
    int n;
    int i;
    int f;

    std::printf("=== C03b ===\n\n");
    std::printf("Zadejte prirozene cislo (max 12) n = ");
    overCeleCislo(std::scanf("%d", &n));
    if (n <= 0) {
        std::printf("\n n = %d neni prirozene cislo \n\n", n);
        std::exit(0);
    }
    if (n > MAX_N) {
        std::printf("\n %3d! se nevejde do typu int \n\n", n);
        return 0;
    }

    i = 1;
    f = 1;
    while (i < n) {
        i++;
        f *= i;
    }
    std::printf("\n %3d! = %d \n\n", n, f);
    return 0;
}
