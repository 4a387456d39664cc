// What the build for stepping must get right beyond the lessons: a loop's
// condition, recursion, a never-called function, a static local, a struct
// passed by value, a union, an enum, pointers to functions, a block of the
// heap, an early return from a loop and a lexical block.
#include <cstdio>
#include <cstdlib>

struct Bod {
    int x;
    int y;
};

union Slovo {
    int cele;
    unsigned char bajty[4];
};

enum Barva { cervena, zelena, modra = 5 };

int pocitadlo = 7;

int dvakrat(int a)
{
    return 2 * a;
}

int trikrat(int a)
{
    return 3 * a;
}

int (*operace[2])(int) = {dvakrat, trikrat};

int soucet(Bod b)
{
    return b.x + b.y;
}

int hloubka(int n)
{
    if (n == 0)
        return 0;
    return 1 + hloubka(n - 1);
}

int nikdy(int a)
{
    return a + 1;
}

int dalsi()
{
    static int volano = 0;
    volano++;
    return volano;
}

int prvniZaporny(const int *p, int n)
{
    for (int i = 0; i < n; i++) {
        if (p[i] < 0)
            return i;
    }
    return -1;
}

int main()
{
    int m[2][3] = {{1, 2, 3}, {4, 5, 6}};
    Bod b = {m[0][1], m[1][2]};
    Slovo s;
    Barva barva = modra;
    s.cele = 0x01020304;
    int k = 3;
    while (k > 0)
        k--;
    if (k > 100)
        k = nikdy(k);
    int *halda = static_cast<int *>(std::malloc(4 * sizeof(int)));
    for (int i = 0; i < 4; i++)
        halda[i] = i - 2;
    {
        int uvnitr = prvniZaporny(halda, 4);
        std::printf("%d\n", uvnitr);
    }
    std::free(halda);
    dalsi();
    std::printf("%d %d %d %d %d %d %d\n", soucet(b), hloubka(4), operace[0](5), operace[1](5),
                dalsi(), s.bajty[0] + pocitadlo, static_cast<int>(barva));
    return 0;
}
