// Obraceni poradi cisel v poli, ktere se prideli dynamicky (na hromade)
// presne pro zadany pocet cisel. Pole vraci funkce jako svuj vysledek.

#include <cstdio>
#include <cstdlib>

#include "vstup.h"

// Precte pocet cisel (1 az max_delka) do *delka, prideli pole pro prave
// tolik cisel, precte je do nej a vrati ukazatel na nej.
// Po chybnem udaji nebo kdyz neni pamet, ukonci program.
int *ctiPole1(int *delka, int max_delka);

// Obrati poradi prvnich delka_pole prvku pole.
void obratPole(int *p, int delka_pole);

// Vypise prvnich delka_pole prvku pole od prvniho k poslednimu.
void vypisPole(const int *p, int delka_pole);

// Uvolni pole a vrati prazdny ukazatel, ktery si volajici ulozi.
int *vratPole(int *p_pole);

int main(int argc, char *argv[])
{
    constexpr int MAX_DELKA = 20;
    int *p_pole;
    int n;

    std::printf(" === C06k ===\n\n");
    std::printf(" Obrat pole - pomoci funkci \n");
    std::printf(" Dynamicke prideleni (alokace) pameti \n\n");

    p_pole = ctiPole1(&n, MAX_DELKA);
    obratPole(p_pole, n);
    vypisPole(p_pole, n);
    p_pole = vratPole(p_pole);
    return 0;
}

int *ctiPole1(int *delka, int max_delka)
{
    int i;
    int *p;

    std::printf(" Zadejte pocet cisel = ");
    if (!nextInt(delka)) {
        std::printf("\n Chyba - Zadany udaj neni cele cislo\n\n");
        std::exit(1);
    }
    if (*delka <= 0 || *delka > max_delka) {
        std::printf("\n Chyba - pocet cisel = <1,%d> \n\n", max_delka);
        std::exit(1);
    }

    p = static_cast<int *>(std::malloc(*delka * sizeof(int)));
    if (p == nullptr) {
        std::printf("\n Chyba - neni dostatek volne pameti \n\n");
        std::exit(1);
    }

    std::printf("\n Zadejte cela cisla (kazde ukoncit ENTER)\n\n");
    for (i = 0; i < *delka; i++) {
        if (!nextInt(&p[i])) {
            std::printf("\n Chyba - Zadany udaj neni cele cislo\n\n");
            std::exit(1);
        }
    }
    return p;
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

int *vratPole(int *p_pole)
{
    std::free(p_pole);
    return nullptr;
}
