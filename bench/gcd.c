/* Baseline: commondivisor in plain C, with the same functions and the same
   subtraction form of Euclid's algorithm. */
#include <stdio.h>
#include <stdlib.h>

int read_positive(void)
{
    int n = 0;
    printf("Zadejte kladne cele cislo n = ");
    if (scanf("%d", &n) != 1 || n <= 0) {
        printf("\nChyba, neni kladne cele cislo \n\n");
        exit(1);
    }
    return n;
}

int gcd(int x, int y)
{
    while (x != y) {
        if (x > y)
            x -= y;
        else
            y -= x;
    }
    return x;
}

int main(void)
{
    int m, n;
    printf("=== C04b ===\n\n");
    m = read_positive();
    n = read_positive();
    printf("\nNejmensi spolecny delitel = %d \n\n", gcd(m, n));
    return 0;
}
