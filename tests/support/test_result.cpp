// course_test_result <test name> <results file>...
//
// Reports one test from the files that a test program's runs wrote with
// --results (see test_main.cpp): prints its failures or its skip message
// as GoogleTest does and ends with status 0 when it passed or was skipped,
// 1 when it failed or has no result. CTest starts this once
// for every test, so it is kept small: C's standard library only.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum class Outcome { None, Passed, Failed, Skipped };

struct Result {
    Outcome outcome = Outcome::None;
    char* text = nullptr;  // the last record's text, or null
};

// Reads one line into line (at most size - 1 characters) without its line
// feed; false at the end of the file or for a line that does not fit.
bool readLine(std::FILE* file, char* line, int size)
{
    if (std::fgets(line, size, file) == nullptr)
        return false;
    const std::size_t length = std::strlen(line);
    if (length == 0 || line[length - 1] != '\n')
        return false;
    line[length - 1] = '\0';
    return true;
}

Outcome outcomeOf(const char* status)
{
    if (std::strcmp(status, "passed") == 0)
        return Outcome::Passed;
    if (std::strcmp(status, "failed") == 0)
        return Outcome::Failed;
    if (std::strcmp(status, "skipped") == 0)
        return Outcome::Skipped;
    return Outcome::None;
}

// Keeps the test's record in result; false for a file that is
// not a results file (missing, or cut off in a record).
bool scan(const char* path, const char* test, Result& result)
{
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return false;
    char name[512];
    char status[16];
    char length[24];
    bool whole = true;
    while (readLine(file, name, sizeof name)) {
        if (!readLine(file, status, sizeof status) || !readLine(file, length, sizeof length)) {
            whole = false;
            break;
        }
        const long size = std::strtol(length, nullptr, 10);
        char* text = size >= 0 ? static_cast<char*>(std::malloc(static_cast<std::size_t>(size) + 1))
                               : nullptr;
        if (text == nullptr
            || std::fread(text, 1, static_cast<std::size_t>(size), file)
                   != static_cast<std::size_t>(size)) {
            std::free(text);
            whole = false;
            break;
        }
        text[size] = '\0';
        if (std::strcmp(name, test) == 0) {
            std::free(result.text);
            result = {outcomeOf(status), text};
        } else {
            std::free(text);
        }
    }
    whole = whole && std::feof(file);
    std::fclose(file);
    return whole;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: course_test_result <test name> <results file>...\n");
        return 2;
    }
    const char* test = argv[1];
    Result result;
    for (int i = 2; i < argc; ++i)
        if (!scan(argv[i], test, result))
            std::printf("%s: no results file, or one cut off\n", argv[i]);
    const char* text = result.text != nullptr ? result.text : "";
    switch (result.outcome) {
    case Outcome::Passed:
        std::printf("[       OK ] %s\n", test);
        return 0;
    case Outcome::Skipped:
        std::printf("%s[  SKIPPED ] %s\n", text, test);
        return 0;
    case Outcome::Failed:
        std::printf("%s[  FAILED  ] %s\n", text, test);
        return 1;
    case Outcome::None:
        break;
    }
    std::printf("[  FAILED  ] %s has no result: its test program's run did not reach it\n", test);
    return 1;
}
