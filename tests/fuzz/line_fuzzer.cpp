// Fuzz target for the checked input routines: the input is the whole of
// standard input, read to its end by the routines in turn. Each line (or
// piece of at most 79 characters of a longer line) that nextInt or
// nextDouble judges must be judged as the reference does.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "reference.h"
#include "vstup.h"

namespace {

// The next line, or piece of a line, as fgets hands it to nextInt.
std::string peekLine(const std::uint8_t* data, std::size_t size, std::size_t at)
{
    std::string line;
    while (at < size && line.size() < 79) {
        line += static_cast<char>(data[at++]);
        if (line.back() == '\n')
            break;
    }
    return line;
}

void check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (input == nullptr)
        return 0;
    std::FILE* saved = stdin;
    stdin = input;
    for (int call = 0; !std::feof(stdin) && call < 1000; ++call) {
        const long at = std::ftell(stdin);
        const std::string line = peekLine(data, size, static_cast<std::size_t>(at));
        int n = 0;
        double d = 0;
        char text[80];
        char small[4];
        switch (data[static_cast<std::size_t>(at) % size] % 6) {
        case 0: {
            const int result = nextInt(&n);
            const auto expected = reference::wholeNumber(line);
            check((result == 1) == expected.has_value() && (!expected || *expected == n));
            break;
        }
        case 1: {
            const int result = nextDouble(&d);
            const auto expected = reference::realNumber(line);
            check((result == 1) == expected.has_value()
                  && (!expected || std::memcmp(&*expected, &d, sizeof d) == 0));
            break;
        }
        case 2:
            check(nextInt1(&n) <= 1);
            break;
        case 3:
            check(nextDouble1(&d) <= 1);
            break;
        case 4:
            if (nextLine(text))
                check(std::memchr(text, '\0', sizeof text) != nullptr);
            break;
        default:
            if (nextLine(small))
                check(std::strlen(small) < sizeof small);
            break;
        }
    }
    stdin = saved;
    std::fclose(input);
    return 0;
}
