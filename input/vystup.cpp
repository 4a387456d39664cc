// Konzole: kontrola standardniho vystupu pri konci programu (konzole.h),
// ve standardnim C++; co standard nezna, dodava platforma_vystup.cpp.
// Tento soubor je v kazdem programu, i v tom, ktery nic necte: pri startu
// jen preda kontrolu platforme, bez volani knihovny (start meri bench/).

#include <cstdio>
#include <cstdlib>

#include "platforma.h"

namespace {

// Kdyz se nejaky zapis na standardni vystup nepodaril (plny disk, zavrena
// roura), skonci program se stavem 1, i kdyz main vratil 0.
void zkontrolujVystup()
{
    if (std::fflush(stdout) != 0 || chybaProudu(stdout))
        std::_Exit(1);
}

bool pripravKontrolu()
{
    zavolejPriKonci(zkontrolujVystup);
    return true;
}

const bool kontrolaPripravena = pripravKontrolu();

}  // namespace
