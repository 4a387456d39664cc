// Soucet matic: dvourozmerna pole jako parametry funkce.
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

// Secte ctvercove casti m x m matic matA a matB do soucetAB
void soucetMatic(const int (*matA)[SLOUPCE], const int (*matB)[SLOUPCE],
                 int (*soucetAB)[SLOUPCE], int m)
{
    for (int i = 0; i < m; i++)
        for (int j = 0; j < m; j++)
            soucetAB[i][j] = matA[i][j] + matB[i][j];
}

int main(int argc, char *argv[])
{
    int maticeA[3][SLOUPCE] = {
        {1, 2, 3},
        {3, 4, 5},
        {6, 7, 8},
    };
    int maticeB[3][SLOUPCE] = {
        {1, 1, 1},
        {2, 2, 2},
        {3, 3, 3},
    };
    int soucetAB[3][SLOUPCE];

    std::printf(" === C06f ===\n\n");
    std::printf(" Soucet matic \n\n");

    // tisknou se jen prvni dva radky, secitaji se vsechny tri
    std::printf(" Matice \n");
    vypisMatice(maticeA, 2, 3);
    std::printf(" a Matice \n");
    vypisMatice(maticeB, 2, 3);
    std::printf(" ma soucet \n");
    soucetMatic(maticeA, maticeB, soucetAB, 3);
    vypisMatice(soucetAB, 2, 3);
    return 0;
}
