// Cast platformy, kterou ma kazdy program: kontrola vystupu pri konci
// (platforma.h). Obe jeji casti stoji za testem, zda je prekladac nebo
// knihovna ma, a obe maji nahradu ve standardnim C++.
//
// - Atribut destructor prekladacu GCC a Clang, jinde destruktor staticke
//   promenne: oba probehnou drive, nez knihovna vyprazdni a zavre proudy.
//   Atribut nic neregistruje pri startu; destruktor by zavolal atexit,
//   a to je pri startu kazdeho programu volani knihovny navic (bench/).
// - Priznak chyby proudu cte knihovna GNU bez zamykani (ferror_unlocked).

#include "platforma.h"

#include <cstdio>

bool chybaProudu(std::FILE *proud)
{
#if defined(__GLIBC__)
    return ferror_unlocked(proud) != 0;
#else
    return std::ferror(proud) != 0;
#endif
}
namespace {

void (*kontrolaPriKonci)();

void zavolejKontrolu()
{
    if (kontrolaPriKonci != nullptr)
        kontrolaPriKonci();
}

#if defined(__GNUC__)
__attribute__((destructor)) void priKonciProgramu()
{
    zavolejKontrolu();
}
#else
struct KontrolaPriKonci {
    ~KontrolaPriKonci() { zavolejKontrolu(); }
};

KontrolaPriKonci priKonci;
#endif

}  // namespace

void zavolejPriKonci(void (*kontrola)())
{
    kontrolaPriKonci = kontrola;
}
