// Citac ovladany z menu, proceduralni styl - reseni 5:
// zaznam citace ukazuje na hodnotu mimo sebe a kazda operace dostane
// zaznam, se kterym ma pracovat; tytez funkce tak slouzi kazdemu citaci

#include <cstdio>
#include <cstdlib>

#include "konzole.h"
#include "vstup.h"

// Na miste i tabulky stoji funkce pro volbu i
struct Tcounter {
    int *value;  // hodnota lezi mimo zaznam; do navazani nullptr
    int (*operation[5])(Tcounter *counter);
    void (*initialize)(Tcounter *counter, int *hodnota);
};

void initHodnotu(Tcounter *counter, int *hodnota);
int konec(Tcounter *counter);
int zvetsi(Tcounter *counter);
int zmensi(Tcounter *counter);
int nastav(Tcounter *counter);
int hodnota(Tcounter *counter);
int menu();

Tcounter counterA = {nullptr, {konec, zvetsi, zmensi, nastav, hodnota}, initHodnotu};
Tcounter counterB = {nullptr, {konec, zvetsi, zmensi, nastav, hodnota}, initHodnotu};

int main(int argc, char *argv[])
{
    int myCounterA;
    int myCounterB;  // pro citac B, ktery dialog nepouziva
    int volba;

    std::printf(" === C05h ===\n\n");
    std::printf(" Citac / proceduralni styl - reseni 5 \n\n");

    counterA.initialize(&counterA, &myCounterA);

    // Konci jen funkce konec; menu vraci jen volby, ktere maji misto v tabulce
    for (;;) {
        std::printf(" == CITAC A == \n\n");
        volba = menu();
        std::printf("\n Hodnota = %d \n\n", counterA.operation[volba](&counterA));
    }
}

// Navaze zaznam na promennou hodnota a nastavi ji na 0
void initHodnotu(Tcounter *counter, int *hodnota)
{
    counter->value = hodnota;
    *counter->value = 0;
}

// Ukonci program; vysledek int ma jen proto, aby patrila do tabulky
int konec(Tcounter *counter)
{
    std::printf("\n Konec programu \n\n");
    std::exit(0);
}

int zvetsi(Tcounter *counter)
{
    (*counter->value)++;
    return *counter->value;
}

int zmensi(Tcounter *counter)
{
    (*counter->value)--;
    return *counter->value;
}

int nastav(Tcounter *counter)
{
    *counter->value = 0;
    return *counter->value;
}

int hodnota(Tcounter *counter)
{
    return *counter->value;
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
