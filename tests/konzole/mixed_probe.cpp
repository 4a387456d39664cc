// Test program: a line read with nextLine, then a whole number with scanf,
// then one with nextInt1 and again one with scanf, each scanf checked as
// the course programs check theirs. The text the checked reads took must
// not count as part of the number scanf took after them.

#include <cstdio>

#include "konzole.h"
#include "vstup.h"

namespace {

void scanfNumber()
{
    int n;
    std::printf("n = ");
    overCeleCislo(std::scanf("%d", &n));
    std::printf("[%d]\n", n);
}

}  // namespace

int main()
{
    char line[80];
    nextLine(line);
    std::printf("[%s]\n", line);
    scanfNumber();
    int k;
    if (nextInt1(&k)) {
        std::printf("[%d]\n", k);
    } else {
        std::printf("-\n");
        ukonciPriKonciVstupu();
    }
    scanfNumber();
    return 0;
}
