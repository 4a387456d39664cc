/* Baseline: the subtraction form of Euclid's algorithm in plain C. */
#include <stdio.h>

static int read_positive(void)
{
    int n = 0;
    printf("Zadejte kladne cele cislo n = ");
    if (scanf("%d", &n) != 1 || n <= 0)
        return 0;
    return n;
}

static int gcd(int x, int y)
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
    int m = read_positive();
    int n = read_positive();
    if (m == 0 || n == 0)
        return 1;
    printf("\nNejmensi spolecny delitel = %d \n\n", gcd(m, n));
    return 0;
}
