// Kvadraticka rovnice 1 - funkce vraci adresu sveho statickeho zaznamu

#include <cmath>
#include <cstdio>

#include "vstup.h"

// Dva komplexni koreny
struct Tcomplex {
    double re1;
    double im1;
    double re2;
    double im2;
};

// Koreny rovnice a*x*x + b*x + c = 0 ulozi do sveho statickeho zaznamu
// a vrati jeho adresu; ta plati po celou dobu behu programu, dalsi
// volani zaznam prepise. Pro a = 0 nastavi *chyba na TRUE a zaznam
// neobsahuje koreny.
Tcomplex *kvadratickaRovnice1(double a, double b, double c, int *chyba)
{
    const int TRUE = 1;
    const int FALSE = 0;
    static Tcomplex koreny;
    double diskr = b * b - 4 * a * c;
    double odmocDiskr;

    *chyba = FALSE;
    if (a == 0) {
        *chyba = TRUE;
        return &koreny;
    }
    if (diskr >= 0) {
        odmocDiskr = std::sqrt(diskr);
        koreny.re1 = (-b + odmocDiskr) / (2 * a);
        koreny.im1 = 0;
        koreny.re2 = (-b - odmocDiskr) / (2 * a);
        koreny.im2 = 0;
    } else {
        odmocDiskr = std::sqrt(-diskr);
        koreny.re1 = -b / (2 * a);
        koreny.im1 = odmocDiskr / (2 * a);
        koreny.re2 = koreny.re1;
        koreny.im2 = odmocDiskr / (-2 * a);
    }
    return &koreny;
}

void vypisKomplexCisla(double re, double im)
{
    if (im >= 0)
        std::printf("%.2f + j%.2f", re, im);
    else
        std::printf("%.2f - j%.2f", re, -im);
}

void vypisKorenuKvadratRovnice(const char *jmenoPromenne, Tcomplex s)
{
    std::printf(" %s1 = ", jmenoPromenne);
    vypisKomplexCisla(s.re1, s.im1);
    std::printf("\n\n");
    std::printf(" %s2 = ", jmenoPromenne);
    vypisKomplexCisla(s.re2, s.im2);
    std::printf("\n\n");
}

int main(int argc, char *argv[])
{
    Tcomplex s;
    Tcomplex *p;
    double a;
    double b;
    double c;
    int chybaVypoctu;

    std::printf(" === C09b ===\n\n");
    std::printf(" Kvadraticka rovnice 1 \n\n");
    std::printf(" Zadejte koeficienty a, b, c \n\n");

    if (!nextDouble(&a) || !nextDouble(&b) || !nextDouble(&c)) {
        std::printf("\n Chyba - zadany udaj neni cislo\n\n");
        return 1;
    }
    std::printf("\n");

    p = kvadratickaRovnice1(a, b, c, &chybaVypoctu);
    if (chybaVypoctu) {
        std::printf(" Neplatne zadani (a=0) \n\n");
        return 0;
    }
    s = *p;
    // Kdyz se mezivysledek nebo koren do double nevejde, vyjde inf nebo nan
    if (!std::isfinite(s.re1) || !std::isfinite(s.im1)
        || !std::isfinite(s.re2) || !std::isfinite(s.im2)) {
        std::printf(" Chyba - vypocet presahuje rozsah typu double\n\n");
        return 1;
    }
    vypisKorenuKvadratRovnice("Koren x", s);
    return 0;
}
