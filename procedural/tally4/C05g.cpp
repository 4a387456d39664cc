// Citac ovladany z menu, proceduralni styl - reseni 4:
// kazda volba ma svou funkci a main ji vola z tabulky v zaznamu

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "konzole.h"
#include "vstup.h"

constexpr int MAX_VOLBA = 4;  // menu nabizi volby 0 az MAX_VOLBA

int konec();
int zvetsi();
int zmensi();
int nastav();
int hodnota();
int menu();

// Na miste i tabulky stoji funkce pro volbu i
struct Tcounter {
    int value;
    int (*operation[MAX_VOLBA + 1])();
};

// Hodnota citace; operace pracuji s ni
struct {
    int hodnota;
    int (*operace[MAX_VOLBA + 1])();
} citac = {0, {konec, zvetsi, zmensi, nastav, hodnota}};

// Tabulka, ze ktere vola operace main
Tcounter counter = {0, {konec, zvetsi, zmensi, nastav, hodnota}};

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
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

// Na konci rozsahu int pokracuje citac od druheho konce
int zvetsi()
{
    citac.hodnota = citac.hodnota < INT_MAX ? citac.hodnota + 1 : INT_MIN;
    return citac.hodnota;
}

int zmensi()
{
    citac.hodnota = citac.hodnota > INT_MIN ? citac.hodnota - 1 : INT_MAX;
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

// Tiskne menu a cte volbu, dokud radek nenese jedno cislo od 0 do MAX_VOLBA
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
        if (nextInt(&volba) && volba >= 0 && volba <= MAX_VOLBA)
            return volba;
        std::printf("\n Nepovolena volba \n\n");
        ukonciPriKonciVstupu();
    }
}
