// Promenne typu int a prirazeni

#include <cstdio>

int main(int argc, char *argv[])
{
    int x = 10;
    int y;

    std::printf("=== C02a ===\n\n");
    // y becomes 10 + 20 = 30 here; changing x afterwards would not update it.
    y = x + 20;
    std::printf("Hodnota promenne x = %3d\n", x);
    std::printf("Hodnota promenne y = %3d\n\n", y);
    return 0;
}
