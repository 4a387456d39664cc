// The settings of the sanitizers' runtime in the checked build of
// ./run --kontrola (cmake/CheckedBuild.cmake adds this unit to every
// program built with a sanitizer's runtime):
//
// - The reports go to files that begin with COURSE_CHECKED_LOG, where the
//   build defines it (the starter shows them and then names the error),
//   without the colours they would have on a terminal;
//   undefined behaviour comes with its stack, so that an error inside
//   input/ or the C library is traced to the lesson's call.
// - Leaks are a note: the runtime's own check at the end would end the
//   program with a status of its own; this check, run as the program ends,
//   reports them and leaves the program's status as it was. Where the
//   platform has no leak check (detect_leaks off), it finds nothing.
//
// The environment (ASAN_OPTIONS, UBSAN_OPTIONS) can change every setting.
// All of it is the sanitizers' interface, not standard C++: it stands
// behind the test that the compiler checks addresses, and without that
// the unit is empty.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COURSE_ADDRESS_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define COURSE_ADDRESS_CHECKS 1
#endif

#if defined(COURSE_ADDRESS_CHECKS)

#if defined(COURSE_CHECKED_LOG)
// In double quotes, as the sanitizers' options read a value with blanks.
#define COURSE_LOG_PATH(runtime) ":log_path=\"" COURSE_CHECKED_LOG "/" runtime "\""
#else
#define COURSE_LOG_PATH(runtime) ""
#endif

extern "C" const char *__asan_default_options();
extern "C" const char *__ubsan_default_options();
extern "C" const char *__lsan_default_options();

extern "C" const char *__asan_default_options()
{
    return "leak_check_at_exit=0:color=never" COURSE_LOG_PATH("asan");
}

// A block is a leak when no global points to it as the program ends: the
// stack is no root then, for its dead frames still hold stale pointers to
// the blocks (the leak check is below).
extern "C" const char *__lsan_default_options()
{
    return "use_stacks=0:use_registers=0";
}

// Clang's one runtime writes all its reports where this says.
extern "C" const char *__ubsan_default_options()
{
    return "print_stacktrace=1:color=never" COURSE_LOG_PATH("ubsan");
}

// GCC's undefined-behaviour runtime is a library of its own beside the
// address runtime, and it does not take log_path there: its own copy of
// __sanitizer_set_report_path is called, found through the library that
// holds its handlers.
#if defined(COURSE_CHECKED_LOG) && !defined(__clang__) && defined(__GNUC__) && defined(__has_include)
#if __has_include(<dlfcn.h>)
#include <dlfcn.h>

namespace {

__attribute__((constructor)) void setUndefinedReportPath()
{
    void *handler = dlsym(RTLD_DEFAULT, "__ubsan_handle_out_of_bounds_abort");
    Dl_info library;
    if (handler == nullptr || dladdr(handler, &library) == 0 || library.dli_fname == nullptr)
        return;
    void *runtime = dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    if (runtime == nullptr)
        return;
    using SetPath = void (*)(const char *);
    auto set = reinterpret_cast<SetPath>(dlsym(runtime, "__sanitizer_set_report_path"));
    if (set != nullptr)
        set(COURSE_CHECKED_LOG "/ubsan");
}

}  // namespace
#endif
#endif

#if defined(__GNUC__) && defined(__has_include)
#if __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>

namespace {

__attribute__((destructor)) void checkLeaks()
{
    __lsan_do_recoverable_leak_check();
}

}  // namespace
#endif
#endif

#endif
