// Konzole: standardni vstup a vystup kazdeho programu kurzu.
//
// Kazdy program ma vystup.cpp (s platforma_vystup.cpp); program, ktery
// cte, i konzole.cpp (s platforma_vstup.cpp). Uz tim, ze jsou v programu,
// meni dve veci; jinak program cte a tiskne dal funkcemi knihovny jazyka C:
//
// - Stav pri konci (vystup.cpp, kazdy program). Kdyz se nejaky zapis na
//   standardni vystup nepodaril (plny disk, zavrena roura), program
//   skonci se stavem 1, i kdyz main vratil 0 nebo program zavolal
//   exit(0). Zapis do zavrene roury: kde system posila signal SIGPIPE
//   a ten neni ignorovany, ukonci program signal, jako kazdy jiny program;
//   jinak zapis selze a plati stav 1.
// - Standardni vstup (konzole.cpp, jen program, ktery cte: pouzije jmeno
//   z tohoto souboru nebo z vstup.h). Kde to knihovna jazyka C umi
//   (knihovna GNU, macOS, FreeBSD, DragonFly), cte program standardni vstup
//   pres proud, ktery pred kazdym cekanim na data vyprazdni standardni
//   vystup; jinde se standardni vystup nedrzi v zasobniku vubec. Vyzva je
//   tak venku driv, nez program zacne cekat na odpoved, i kdyz vystup vede
//   do roury nebo do souboru.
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
// kdyz scanf nevzal nic a vstup skoncil (nebo cteni selhalo), misto toho
// ohlasi konec vstupnich dat jako ukonciPriKonciVstupu. Samotne znamenko
// cislem neni, ani kdyz za nim vstup skonci: "-" na konci vstupu je
// chybny vstup.
//
// Kde program cte pres nahradni proud (vyse), zaznamena proud text, ktery
// si vzal posledni scanf, a posoudi ho pravidla v cislo.h: u overCeleCislo
// cele cislo v zapisu "%d", u overRealneCislo realne cislo. Zaznam zacina
// znovu po kazde kontrole a po kazdem cteni funkci z vstup.h, takze text,
// ktery vzalo to cteni (treba radek po nextLine), k cislu nepatri. Cteni
// jinymi funkcemi knihovny (getchar, fgets) zaznam nezahodi; zadny program
// kurzu je se scanf nemicha. Zaznam
// ma nejvyse 127 znaku po vynechani uvodnich bilych znaku a nul, at za
// cislem neco stoji, nebo vstup skoncil; delsi cislo neplati.
//
// Bez nahradniho proudu (musl, Windows, prohlizec) zbyva jen hlaseni
// knihovny errno == ERANGE, ktere nekde chybi a ktere neodlisi preteceni
// od podteceni: cislo blizke nule, ktere knihovna ohlasi jako mimo rozsah,
// se tam odmitne. Co kde projde, uvadi tabulka platforem v README.
// Za cislem zustava ve vstupu vse, co tam nechal scanf.

#ifndef KONZOLE_H
#define KONZOLE_H

void ukonciPriKonciVstupu();
void overCeleCislo(int pocet);
void overRealneCislo(int pocet);

#endif
