// Faktorial pomoci funkci: cteni prirozeneho cisla a vypocet faktorialu

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "konzole.h"

// 12! = 479001600 je nejvetsi faktorial, ktery se vejde do int.
constexpr int MAX_N = 12;
static_assert(INT_MAX == 2147483647, "int ma 32 bitu");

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

// Vypise n!, nebo oznami, ze se do int nevejde.
void vypisFaktorial(int n)
{
    if (n <= MAX_N)
        std::printf("\n %d! = %d \n\n", n, faktorial(n));
    else
        std::printf("\n %d! se nevejde do typu int \n\n", n);
}

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    int n;

    std::printf("=== C04a ===\n\n");
    n = ctiPrirozene();
    vypisFaktorial(n);
    n = ctiPrirozene();
    vypisFaktorial(n);
    return 0;
}
