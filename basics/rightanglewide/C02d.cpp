// Delka prepony v typu long double; odmocnina ale jen v double

#include <cmath>
#include <cstdio>

#include "konzole.h"

// Lekce predpoklada long double presnejsi nez double; jinde vypise, co spocita

int main(int argc, char *argv[])
{
    long double x;
    long double y;
    long double z;

    std::printf("=== C02d ===\n\n");
    std::printf("Zadejte odvesny pravouhleho trojuhelnika \n");
    overRealneCislo(std::scanf("%Lf", &x));
    overRealneCislo(std::scanf("%Lf", &y));
    // Soucet ctvercu je v long double, sqrt ho ale dostane prevedeny
    // na double: prepona ma proto jen presnost typu double.
    z = std::sqrt(static_cast<double>(x * x + y * y));
    // Kdyz se soucet do double nevejde, dostane sqrt misto nej inf
    if (!std::isfinite(z)) {
        std::printf("\n Chyba - vypocet presahuje rozsah typu double \n\n");
        return 1;
    }
    std::printf("Delka prepony = %5.2Lf \n\n", z);
    std::printf("Delka prepony = %Lf \n\n", z);
    return 0;
}
