// Linked with --wrap=malloc,--wrap=free into a test build of a heap
// program: each allocation and release of the program is reported on
// standard output, where the dialogue test sees it among the texts.

#include <cstddef>
#include <cstdio>

extern "C" void* __real_malloc(std::size_t size);
extern "C" void __real_free(void* block);

namespace {
void* lastAllocated = nullptr;
}

extern "C" void* __wrap_malloc(std::size_t size)
{
    lastAllocated = __real_malloc(size);
    std::printf("[malloc %zu]", size);
    return lastAllocated;
}

extern "C" void __wrap_free(void* block)
{
    std::printf(block != nullptr && block == lastAllocated ? "[free]" : "[free of another block]");
    __real_free(block);
}
