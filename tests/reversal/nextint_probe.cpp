// Test program: judges each line of its input with nextInt until the
// input ends, printing "= <number>" for an accepted line and "-" for a
// refused one.

#include <cstdio>

#include "konzole.h"

int nextInt(int* cislo);

int main()
{
    int n;
    for (;;) {
        if (nextInt(&n)) {
            std::printf("= %d\n", n);
        } else {
            std::printf("-\n");
            ukonciPriKonciVstupu();
        }
    }
}
