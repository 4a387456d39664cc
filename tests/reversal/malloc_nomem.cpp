// Linked with --wrap=malloc into a test build of a heap program: every
// allocation of the program fails.

#include <cstddef>

extern "C" void* __wrap_malloc(std::size_t)
{
    return nullptr;
}
