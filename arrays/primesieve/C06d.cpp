// Eratosthenovo sito - prvocisla do zadaneho limitu

#include <cmath>
#include <cstdio>

#include "vstup.h"

constexpr int NEJVYSSI_LIMIT = 100;

// Oznaci prvocisla od 2 do max: mnozina[n] je TRUE, kdyz n je prvocislo
void eratosthenovoSito(int *mnozina, int max)
{
    const int TRUE = 1;
    const int FALSE = 0;
    int i;
    int p = 2;
    int pmax;

    for (i = 2; i <= max; i++)
        mnozina[i] = TRUE;

    // Kazde slozene cislo do max ma prvocinitel nejvyse odmocnina z max
    pmax = static_cast<int>(std::sqrt(static_cast<double>(max)));

    do {
        for (i = 2 * p; i <= max; i += p)
            mnozina[i] = FALSE;
        // Dalsi kandidat; hledani nesmi prejit za max
        do
            p++;
        while (p <= max && mnozina[p] == FALSE);
    } while (p <= pmax);
}

void vypisPrvocisel(const int *mnozina, int max)
{
    int i;

    std::printf("\n Nalezena prvocisla do %3d \n\n", max);
    for (i = 2; i <= max; i++)
        if (mnozina[i])
            std::printf(" %4d \n", i);
    std::printf("\n");
}

int main(int argc, char *argv[])
{
    int max;
    int mnozina[NEJVYSSI_LIMIT + 1];

    std::printf(" === C06d ===\n\n");
    std::printf(" Eratosthenovo sito pro hledani provocisel \n\n");
    std::printf(" Zadejte limit pro hledani prvocisel <2, %d> = ", NEJVYSSI_LIMIT);

    if (!nextInt(&max) || max > NEJVYSSI_LIMIT || max < 2) {
        std::printf("\n Chyba - nespravne zadani \n\n");
        return 1;
    }
    eratosthenovoSito(mnozina, max);
    vypisPrvocisel(mnozina, max);
    return 0;
}
