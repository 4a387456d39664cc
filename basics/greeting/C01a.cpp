// Prvni program: jen vypise pozdrav

#include <cstdio>

int main(int argc, char *argv[])
{
    std::printf("Nazdar Svete\n\n");
    return 0;
}
