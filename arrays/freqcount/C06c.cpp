// Cetnost cisel - tabulka cetnosti v poli

#include <cstdio>

#include "vstup.h"

// Povoleny rozsah cisel; 0 radu ukoncuje
constexpr int DOLNI_MEZ = 1;
constexpr int HORNI_MEZ = 100;

// Nuluje tabulku, precte radu zakoncenou nulou a spocita ji.
// Vrati FALSE pri prvnim chybnem udaji.
int tabulka(int *t, int min, int max)
{
    const int TRUE = 1;
    const int FALSE = 0;
    int cislo;
    int i;

    for (i = 0; i <= max - min; i++)
        t[i] = 0;

    std::printf(" Zadejte radu celych cisel zakoncenou nulou \n\n");
    std::printf(" Povoleny rozsah cisel je <%d, %d> \n\n", min, max);

    for (;;) {
        if (!nextInt(&cislo)) {
            std::printf("\n Chyba - Zadany udaj neni cele cislo\n");
            return FALSE;
        }
        if ((cislo < min || cislo > max) && cislo != 0) {
            std::printf("\n Chyba - Zadane cislo je mimo rozsah\n");
            return FALSE;
        }
        if (cislo == 0)
            return TRUE;
        t[cislo - min]++;
    }
}

// Vypise cetnosti cisel, ktera se v rade vyskytla
void vypis(const int *t, int min, int max)
{
    int i;

    std::printf("\n");
    for (i = 0; i <= max - min; i++)
        if (t[i] != 0)
            std::printf(" Cetnost cisla  %3d  je  %3d\n", i + min, t[i]);
    std::printf("\n");
}

int main(int argc, char *argv[])
{
    int tab[HORNI_MEZ - DOLNI_MEZ + 1];

    std::printf(" === C06c ===\n\n");
    std::printf(" Cetnost cisel - pomoci funkci \n\n");

    if (!tabulka(tab, DOLNI_MEZ, HORNI_MEZ)) {
        std::printf(" Chyba v zadani udaju\n\n");
        return 1;
    }
    vypis(tab, DOLNI_MEZ, HORNI_MEZ);
    return 0;
}
