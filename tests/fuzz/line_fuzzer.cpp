// Fuzz target for the checked input routines: the input is the whole of
// standard input, read to its end by the routines in turn, each chosen by
// the byte where its read begins. Every call must agree with the reference
// built on strtol and strtod: its result, what it read, and where it left
// standard input.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "agreement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data), size, "r");
    if (input == nullptr)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::FILE* saved = stdin;
    stdin = input;
    std::size_t at = 0;
    for (int call = 0; at < size && call < 1000; ++call) {
        const auto routine = static_cast<agreement::Routine>(data[at] % agreement::kRoutines);
        std::size_t next = at;
        const std::string difference = agreement::disagreement(routine, text, at, &next);
        if (!difference.empty()) {
            std::fprintf(stderr, "%s at %zu: %s\n", agreement::nameOf(routine), at,
                         difference.c_str());
            std::abort();
        }
        at = next;
    }
    stdin = saved;
    std::fclose(input);
    return 0;
}
