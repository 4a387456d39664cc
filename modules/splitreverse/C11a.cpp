// Projekt z vice modulu: obraceni poradi cisel v poli na hromade.
// Hlavni modul, funkce jsou v C11a_fnc.cpp a C11a_io.cpp.

#include <cstdio>

#include "C11a.h"

int main(int argc, char *argv[])
{
    constexpr int MAX_DELKA = 20;
    int *p_pole;
    int n;

    std::printf(" === C11a ===\n\n");
    std::printf(" Projekt z vice modulu \n");
    std::printf(" Moduly: C11a.h, C11a.cpp, C11a_fnc.cpp, C11a_io.cpp \n\n");
    std::printf(" Obrat pole - pomoci funkci \n");
    std::printf(" Dynamicke prideleni (alokace) pameti \n");
    std::printf(" Predani ukazatele odkazem (ukazatel na ukazatel) \n\n");

    ctiPole2(&p_pole, &n, MAX_DELKA);
    obratPole(p_pole, n);
    vypisPole(p_pole, n);
    vratPole1(&p_pole);
    return 0;
}
