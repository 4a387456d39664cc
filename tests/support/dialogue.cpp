#include "dialogue.h"

#include <cstdlib>

namespace course {

std::string caseName(const testing::TestParamInfo<DialogueCase>& info)
{
    return info.param.name;
}

void PrintTo(const DialogueCase& dialogue, std::ostream* os)
{
    *os << dialogue.program << " with input " << escaped(dialogue.input);
}

std::string_view programName(std::string_view program)
{
    const auto slash = program.find_last_of('/');
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

bool platformHas(Guard guard)
{
    const char* name = std::getenv("COURSE_PLATFORM");
    const std::string platform = name != nullptr ? name : "glibc";
    // musl reports no range error for a whole number below 2^64, and one
    // for a real number that underflows; Windows' msvcrt none for reals.
    if (platform == "musl")
        return guard != Guard::ScanfIntRange && guard != Guard::ScanfRealNotation
               && guard != Guard::ScanfRealNearZero;
    if (platform == "windows")
        return guard != Guard::ScanfRealRange && guard != Guard::ScanfRealNotation
               && guard != Guard::ScanfRealExponent;
    return true;
}

void expectDialogue(const DialogueCase& dialogue)
{
    if (!platformHas(dialogue.guard))
        GTEST_SKIP() << "the C library of this platform cannot make this check";
    if (onlyNative(dialogue.program))
        GTEST_SKIP() << dialogue.program << " is a test build of this platform only";
    if (isWindowsProgram(dialogue.program)
        && dialogue.input.find_first_of("\r\x1a") != std::string::npos)
        GTEST_SKIP() << "Windows text mode reads CR and Ctrl-Z differently by design";
    const RunResult run = runProgram(dialogue.program, dialogue.input);
    const std::string context = dialogue.program + " with input " + escaped(dialogue.input);
    ASSERT_FALSE(run.timedOut || run.signal != 0) << context << ' ' << describeEnd(run)
                                                  << "; its output: " << escaped(run.out);
    EXPECT_EQ(run.out, dialogue.output) << "standard output of " << context;
    EXPECT_EQ(run.exitStatus, dialogue.status) << context << ' ' << describeEnd(run);
    EXPECT_EQ(run.err, "") << "standard error of " << context;
}

}  // namespace course

// Not every test executable runs whole programs.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Dialogue);

TEST_P(Dialogue, Run)
{
    course::expectDialogue(GetParam());
}
