// Promenne typu int a prirazeni

#include <cstdio>

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    int x = 10;
    int y;

    std::printf("=== C02a ===\n\n");
    y = x + 20;
    std::printf("Hodnota promenne x = %3d\n", x);
    std::printf("Hodnota promenne y = %3d\n\n", y);
    return 0;
}
