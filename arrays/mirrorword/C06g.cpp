// Test palindromu - text zadany v programu

#include <cctype>
#include <cstdio>
#include <cstring>

// Cte se text stejne zleva i zprava? Mezery se preskakuji, velka
// a mala pismena jsou si rovna. Indexy i a j jdou od koncu k sobe;
// mezery se preskakuji jen do jejich setkani, takze j nikdy neklesne
// pod zacatek textu, ani kdyz text tvori jen mezery.
int jePalindrom(const char *str)
{
    const int TRUE = 1;
    const int FALSE = 0;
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
    const char string[19] = "Kobyla ma maly bok";

    std::printf(" === C06g ===\n\n");
    std::printf(" Test palindromu \n\n");

    if (jePalindrom(string))
        std::printf(" String <%s> je palindrom \n\n", string);
    else
        std::printf(" String <%s> neni palindrom \n\n", string);
    return 0;
}
