// Obraceni poradi cisel v poli, ktere se prideli dynamicky (na hromade)
// presne pro zadany pocet cisel. Ukazatel na pole se predava odkazem:
// funkce dostane adresu ukazatele volajiciho (ukazatel na ukazatel).

#include <cstdio>
#include <cstdlib>

#include "vstup.h"

// Precte pocet cisel (1 az max_delka) do *delka, prideli pole pro prave
// tolik cisel, jeho adresu ulozi do *pp_pole a precte do nej cisla.
// Po chybnem udaji nebo kdyz neni pamet, ukonci program.
void ctiPole2(int **pp_pole, int *delka, int max_delka);

// Obrati poradi prvnich delka_pole prvku pole.
void obratPole(int *p, int delka_pole);

// Vypise prvnich delka_pole prvku pole od prvniho k poslednimu.
void vypisPole(const int *p, int delka_pole);

// Uvolni pole, na ktere ukazuje *p_pole, a ukazatel volajiciho vynuluje.
void vratPole1(int **p_pole);

int main(int argc, char *argv[])
{
    constexpr int MAX_DELKA = 20;
    int *p_pole;
    int n;

    std::printf(" === C06l ===\n\n");
    std::printf(" Obrat pole - pomoci funkci \n");
    std::printf(" Dynamicke prideleni (alokace) pameti \n");
    std::printf(" Predani ukazatele odkazem (ukazatel na ukazatel) \n\n");

    ctiPole2(&p_pole, &n, MAX_DELKA);
    obratPole(p_pole, n);
    vypisPole(p_pole, n);
    vratPole1(&p_pole);
    return 0;
}

void ctiPole2(int **pp_pole, int *delka, int max_delka)
{
    int i;

    std::printf(" Zadejte pocet cisel = ");
    if (!nextInt(delka)) {
        std::printf("\n Chyba - Zadany udaj neni cele cislo\n\n");
        std::exit(1);
    }
    if (*delka <= 0 || *delka > max_delka) {
        std::printf("\n Chyba - pocet cisel = <1,%d> \n\n", max_delka);
        std::exit(1);
    }

    *pp_pole = static_cast<int *>(std::malloc(*delka * sizeof(int)));
    if (*pp_pole == nullptr) {
        std::printf("\n Chyba - neni dostatek volne pameti \n\n");
        std::exit(1);
    }

    std::printf("\n Zadejte cela cisla (kazde ukoncit ENTER)\n\n");
    for (i = 0; i < *delka; i++) {
        if (!nextInt(&(*pp_pole)[i])) {
            std::printf("\n Chyba - Zadany udaj neni cele cislo\n\n");
            std::exit(1);
        }
    }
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

void vratPole1(int **p_pole)
{
    std::free(*p_pole);
    *p_pole = nullptr;
}
