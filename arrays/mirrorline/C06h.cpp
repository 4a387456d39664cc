// Test palindromu - radek zadany z klavesnice

#include <cctype>
#include <cstdio>
#include <cstring>

#include "vstup.h"

// Cte se text stejne zleva i zprava? Mezery se preskakuji, velka
// a mala pismena jsou si rovna. Indexy i a j jdou od koncu k sobe;
// mezery se preskakuji jen do jejich setkani, takze j nikdy neklesne
// pod zacatek textu, ani kdyz text tvori jen mezery.
int jePalindrom(const char *str)
{
    enum boolean { FALSE, TRUE };
    int i = 0;
    int j = static_cast<int>(std::strlen(str)) - 1;

    while (i < j) {
        while (i < j && str[i] == ' ')
            i++;
        while (i < j && str[j] == ' ')
            j--;
        // toupper smi dostat jen hodnotu unsigned char (nebo EOF)
        if (std::toupper(static_cast<unsigned char>(str[i]))
            != std::toupper(static_cast<unsigned char>(str[j])))
            return FALSE;
        i++;
        j--;
    }
    return TRUE;
}

int main(int argc, char *argv[])
{
    char string[80];

    std::printf(" === C06h ===\n\n");
    std::printf(" Test palindromu \n\n");
    std::printf(" Zadejte jeden radek textu \n\n");
    std::printf(" String = ");

    // Radek, ktery se do pole nevejde, nextLine odmitne
    if (!nextLine(string)) {
        std::printf("Chybne zadani\n\n");
        return 1;
    }
    if (jePalindrom(string))
        std::printf("\n String <%s> je palindrom \n\n", string);
    else
        std::printf("\n String <%s> neni palindrom \n\n", string);
    return 0;
}
