// Soucet prvku matice: dvourozmerne pole jako parametr funkce.
// Delku radku urcuje typ parametru, pocet radku a sloupcu se predava zvlast.

#include <cstdio>

constexpr int SLOUPCE = 3;  // delka jednoho radku matice

// Vytiskne m radku a n sloupcu matice
void vypisMatice(const int (*mat)[SLOUPCE], int m, int n)
{
    std::printf("\n");
    for (int i = 0; i < m; i++) {
        for (int j = 0; j < n; j++)
            std::printf(" m[%d,%d] =%3d   ", i, j, mat[i][j]);
        std::printf("\n");
    }
    std::printf("\n");
}

// Soucet prvku v m radcich a n sloupcich matice
int soucetPrvkuMatice(const int (*mat)[SLOUPCE], int m, int n)
{
    int suma = 0;

    for (int i = 0; i < m; i++)
        for (int j = 0; j < n; j++)
            suma += mat[i][j];
    return suma;
}

int main(int argc, char *argv[])
{
    int matice[4][SLOUPCE] = {
        {1, 2, 3},
        {3, 4, 5},
        {6, 7, 8},
        {9, 10, 11},
    };

    std::printf(" === C06e ===\n\n");
    std::printf(" Soucet prvku matice \n\n");
    std::printf(" Matice \n");

    // jen prvni tri radky: ctvrty se nevytiskne ani nesecte
    vypisMatice(matice, 3, 3);
    std::printf(" Ma soucet prvku = %d \n\n", soucetPrvkuMatice(matice, 3, 3));
    return 0;
}
