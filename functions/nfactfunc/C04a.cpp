// Faktorial pomoci funkci: cteni prirozeneho cisla a vypocet faktorialu

#include <cstdio>
#include <cstdlib>

#include "konzole.h"

// 12! = 479001600 je nejvetsi faktorial, ktery se vejde do int.
constexpr int MAX_N = 12;

// Precte prirozene cislo; jine cislo ohlasi a ukonci program.
int ctiPrirozene()
{
    int n;

    std::printf("Zadejte prirozene cislo (max 12) n = ");
    overCeleCislo(std::scanf("%d", &n));
    if (n <= 0) {
        std::printf("n = %d neni prirozene cislo \n\n", n);
        std::exit(1);
    }
    return n;
}

// n! pro n od 1 do MAX_N
int faktorial(int n)
{
    int i = 1;
    int f = 1;

    while (i < n) {
        i++;
        f *= i;
    }
    return f;
}

int main(int argc, char *argv[])
{
    int n;
    int f;

    std::printf("=== C04a ===\n\n");
    n = ctiPrirozene();
    if (n <= MAX_N) {
        f = faktorial(n);
        std::printf("\n %d! = %d \n\n", n, f);
    } else {
        std::printf("\n %d! se nevejde do typu int \n\n", n);
    }
    n = ctiPrirozene();
    if (n <= MAX_N)
        std::printf("\n %d! = %d \n\n", n, faktorial(n));
    else
        std::printf("\n %d! se nevejde do typu int \n\n", n);
    return 0;
}
