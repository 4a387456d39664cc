// Obraceni poradi cisel pomoci funkci: cteni, obraceni a vypis pole

#include <cstdio>
#include <cstdlib>

#include "vstup.h"

// Precte pocet cisel (1 az max_delka) a cisla do pole p, vrati pocet.
// Po chybnem udaji ukonci program.
int ctiPole(int *p, int max_delka);

// Obrati poradi prvnich delka_pole prvku pole.
void obratPole(int *p, int delka_pole);

// Vypise prvnich delka_pole prvku pole od prvniho k poslednimu.
void vypisPole(const int *p, int delka_pole);

int main(int argc, char *argv[])
{
    constexpr int MAX_DELKA = 20;
    int pole[MAX_DELKA];
    int n;

    std::printf(" === C06b ===\n\n");
    std::printf(" Obrat pole - pomoci funkci \n\n");

    n = ctiPole(pole, MAX_DELKA);
    obratPole(pole, n);
    vypisPole(pole, n);
    return 0;
}

int ctiPole(int *p, int max_delka)
{
    int n;
    int i;

    std::printf(" Zadejte pocet cisel = ");
    if (!nextInt(&n)) {
        std::printf("\n Chyba - Zadany udaj neni cele cislo\n\n");
        std::exit(1);
    }
    if (n <= 0 || n > max_delka) {
        std::printf("\n Chyba - pocet cisel = <1,%d> \n\n", max_delka);
        std::exit(1);
    }

    std::printf("\n Zadejte cela cisla (kazde ukoncit ENTER)\n\n");
    for (i = 0; i < n; i++) {
        if (!nextInt(&p[i])) {
            std::printf("\n Chyba - Zadany udaj neni cele cislo\n\n");
            std::exit(1);
        }
    }
    return n;
}

// Prvni prvek vymeni s poslednim, druhy s predposlednim atd.
// Prostredni prvek liche delky zustane na svem miste.
void obratPole(int *p, int delka_pole)
{
    int i;
    int x;
    int n_pul = delka_pole / 2;

    for (i = 0; i < n_pul; i++) {
        x = p[i];
        p[i] = p[delka_pole - 1 - i];
        p[delka_pole - 1 - i] = x;
    }
}

void vypisPole(const int *p, int delka_pole)
{
    int i;

    std::printf("\n Vypis cisel v obracenem poradi \n\n");
    for (i = 0; i < delka_pole; i++)
        std::printf("pole[%d] = %d \n", i, p[i]);
    std::printf(" \n");
}
