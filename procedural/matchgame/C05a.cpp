// Hra se zapalkami: hrac a pocitac stridave odebiraji 1 az 3 zapalky,
// vyhrava ten, kdo vezme posledni. Zacina hrac.

#include <cstdio>

#include "konzole.h"

// Pocatecni pocet zapalek, od 15 do 35
int zadaniPoctu()
{
    int pocet = 0;

    do {
        std::printf("Zadejte pocet zapalek (od 15 do 35) = ");
        overCeleCislo(std::scanf("%d", &pocet));
    } while (pocet < 15 || pocet > 35);
    return pocet;
}

// Tah hrace: 1 az 3 zapalky, nejvyse tolik, kolik jich zbyva
int bereHrac(int pocet)
{
    int x;
    int chyba;

    do {
        chyba = 0;
        std::printf("Pocet zapalek = %d \n\n", pocet);
        std::printf("Kolik odeberete (1..3) ? ");
        overCeleCislo(std::scanf("%d", &x));
        if (x < 1) {
            std::printf("Prilis malo \n");
            chyba = 1;
        } else if (x > 3 || x > pocet) {
            std::printf("Prilis mnoho \n");
            chyba = 1;
        }
    } while (chyba == 1);
    return pocet - x;
}

// Tah pocitace: necha-li to hromada, zbude po nem 1, 5, 9, ... zapalek
int bereStroj(int pocet)
{
    std::printf("Pocet zapalek = %d \n\n", pocet);
    int x = (pocet - 1) % 4;
    if (x == 0)
        x = 1;
    std::printf("Odebiram %d \n", x);
    return pocet - x;
}

int main(int argc, char *argv[])
{
    int stroj = 0;  // kdo je na tahu: 0 hrac, 1 pocitac

    std::printf("=== C05a ===\n\n");
    int pocet = zadaniPoctu();
    do {
        if (stroj)
            pocet = bereStroj(pocet);
        else
            pocet = bereHrac(pocet);
        stroj = !stroj;
    } while (pocet > 0);

    std::printf("Vsechny zapalky odebrany \n");
    if (stroj)  // posledni tahl hrac
        std::printf("\nVyhral jste, gratuluji \n\n");
    else
        std::printf("Vyhral jsem \n\n");
    return 0;
}
