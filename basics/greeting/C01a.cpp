// Prvni program: jen vypise pozdrav

#include <cstdio>

int main([[maybe_unused]] int argc, [[maybe_unused]] char *argv[])
{
    std::printf("Nazdar Svete\n\n");
    return 0;
}
