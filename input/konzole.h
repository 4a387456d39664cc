// Konzole: standardni vstup a vystup kazdeho programu kurzu.
//
// Tento soubor (konzole.cpp a platforma.cpp) je prilinkovan ke kazdemu
// programu a uz tim, ze je v programu, meni tri veci:
//
// - Standardni vstup. Kde to knihovna jazyka C umi (knihovna GNU, macOS,
//   BSD), cte program standardni vstup pres proud, ktery pred kazdym
//   cekanim na data vyprazdni standardni vystup; jinde se standardni
//   vystup nedrzi v zasobniku vubec. Vyzva je tak venku driv, nez program
//   zacne cekat na odpoved, i kdyz vystup vede do roury nebo do souboru.
// - Stav pri konci. Kdyz se nejaky zapis na standardni vystup nepodaril
//   (plny disk, zavrena roura), program skonci se stavem 1, i kdyz main
//   vratil 0 nebo program zavolal exit(0).
// - Nic jineho: program cte a tiskne dal funkcemi knihovny jazyka C.
//
// Program, ktery se po odmitnute odpovedi pta znovu, zavola po sve zprave:
//
//     ukonciPriKonciVstupu();
//
// Kdyz uz vstup skoncil (nebo cteni selhalo), funkce vytiskne
// "\n Konec vstupnich dat \n\n" a ukonci program se stavem 1; jinak
// neudela nic.
//
// Program, ktery cte cislo primo funkci scanf, preda jeji vysledek
// (pocet prevedenych udaju) jedne z techto funkci:
//
//     overCeleCislo(scanf("%d", &n));
//     overRealneCislo(scanf("%lf", &x));    // i "%Lf"
//
// Funkce neudela nic, kdyz scanf precetl cislo, ktere plati. Jinak vytiskne
// "\n Chybny vstup - ocekavano cislo \n\n" a ukonci program se stavem 1;
// na konci vstupu misto toho ohlasi konec vstupnich dat jako
// ukonciPriKonciVstupu. Neplati:
//
// - text, ktery neni cislo (scanf vratil 0);
// - u overCeleCislo cele cislo mimo rozsah int, at ma pred sebou
//   jakkoli mnoho mezer a nul;
// - u overRealneCislo nekonecno, "nan", sestnactkovy zapis a cislo, ktere
//   se nevejde do double; cislo blizke nule, ktere se zaokrouhli na 0,
//   plati.
//
// Rozsah a zapis cisla lze posoudit jen tam, kde program cte pres nahradni
// proud (vyse): ten si pamatuje text, ktery si scanf vzal (nejvyse 127
// znaku po vynechani uvodnich mezer a nul; delsi cislo neplati). Jinde zbyva
// hlaseni knihovny errno == ERANGE, ktere nekde chybi; co pak projde,
// uvadi tabulka platforem v README. Za cislem zustava ve vstupu vse, co
// tam nechal scanf.

#ifndef KONZOLE_H
#define KONZOLE_H

void ukonciPriKonciVstupu();
void overCeleCislo(int pocet);
void overRealneCislo(int pocet);

#endif
