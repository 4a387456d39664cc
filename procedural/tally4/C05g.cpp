// Citac ovladany z menu, proceduralni styl - reseni 4:
// kazda volba ma svou funkci a main ji vola z tabulky v zaznamu

#include <cstdio>
#include <cstdlib>

#include "konzole.h"
#include "vstup.h"

int konec();
int zvetsi();
int zmensi();
int nastav();
int hodnota();
int menu();

// Na miste i tabulky stoji funkce pro volbu i
struct Tcounter {
    int value;
    int (*operation[5])();
};

// Hodnota citace; operace pracuji s ni
struct {
    int hodnota;
    int (*operace[5])();
} citac = {0, {konec, zvetsi, zmensi, nastav, hodnota}};

// Tabulka, ze ktere vola operace main
Tcounter counter = {0, {konec, zvetsi, zmensi, nastav, hodnota}};

int main(int argc, char *argv[])
{
    int volba;

    std::printf(" === C05g ===\n\n");
    std::printf(" Citac / proceduralni styl - reseni 4 \n\n");

    // Konci jen funkce konec; menu vraci jen volby, ktere maji misto v tabulce
    for (;;) {
        volba = menu();
        std::printf("\n Hodnota = %d \n\n", counter.operation[volba]());
    }
}

// Ukonci program; vysledek int ma jen proto, aby patrila do tabulky
int konec()
{
    std::printf("\n Konec programu \n\n");
    std::exit(0);
}

int zvetsi()
{
    citac.hodnota++;
    return citac.hodnota;
}

int zmensi()
{
    citac.hodnota--;
    return citac.hodnota;
}

int nastav()
{
    citac.hodnota = 0;
    return citac.hodnota;
}

int hodnota()
{
    return citac.hodnota;
}

// Tiskne menu a cte volbu, dokud radek nenese jedno cislo od 0 do 4
int menu()
{
    int volba;

    for (;;) {
        std::printf(" 0. Konec \n");
        std::printf(" 1. Zvetsi \n");
        std::printf(" 2. Zmensi \n");
        std::printf(" 3. Nastav \n");
        std::printf(" 4. Hodnota \n");
        std::printf("\n Vase volba: ");
        if (nextInt(&volba) && volba >= 0 && volba <= 4)
            return volba;
        std::printf("\n Nepovolena volba \n\n");
        ukonciPriKonciVstupu();
    }
}
