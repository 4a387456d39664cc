// Pole a ukazatele: ctyri zpusoby, jak zkopirovat retezec.
// Kazda funkce zkopiruje znaky src az po koncovou nulu a za ne do dst
// zapise nulu. Misto v dst pro text i s nulou zajisti volajici.

#include <cstdio>

// Obe pole indexem
void copyArray1(char *dst, const char *src)
{
    int i = 0;

    while (src[i] != '\0') {
        dst[i] = src[i];
        i++;
    }
    dst[i] = '\0';
}

// Obe pole ukazatelem
void copyArray2(char *dst, const char *src)
{
    while (*src != '\0')
        *dst++ = *src++;
    *dst = '\0';
}

// Zdroj indexem, cil ukazatelem
void copyArray3(char *dst, const char *src)
{
    int i = 0;

    while (src[i] != '\0') {
        *dst = src[i];
        dst++;
        i++;
    }
    *dst = '\0';
}

// Totez co copyArray2 ve zkracenem zapisu: nulovy znak je nepravda
void copyArray4(char *dst, const char *src)
{
    while (*src)
        *dst++ = *src++;
    *dst = '\0';
}

int main(int argc, char *argv[])
{
    constexpr int DELKA = 8;  // 7 znaku a koncova nula
    const char a1[DELKA] = " Test 1";
    const char a2[DELKA] = " Test 2";
    const char a3[DELKA] = " Test 3";
    const char a4[DELKA] = " Test 4";
    char b[80];

    std::printf(" === C06j ===\n\n");
    std::printf(" Pole a ukazatele \n\n");
    std::printf(" Syntaxe pole a[i] je ekvivaletni syntaxi ukazatelu *(a_ptr+i) \n\n");

    std::printf("%s \n\n", a1);
    copyArray1(b, a1);
    std::printf("%s \n\n", b);

    std::printf("%s \n\n", a2);
    copyArray2(b, a2);
    std::printf("%s \n\n", b);

    std::printf("%s \n\n", a3);
    copyArray3(b, a3);
    std::printf("%s \n\n", b);

    std::printf("%s \n\n", a4);
    copyArray4(b, a4);
    std::printf("%s \n\n", b);
    return 0;
}
