#include "dialogue.h"

namespace course {

std::string caseName(const testing::TestParamInfo<DialogueCase>& info)
{
    return info.param.name;
}

void PrintTo(const DialogueCase& dialogue, std::ostream* os)
{
    *os << dialogue.program << " with input " << escaped(dialogue.input);
}

void expectDialogue(const DialogueCase& dialogue)
{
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
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ProgramDialogue);

TEST_P(ProgramDialogue, PrintsExpectedOutputAndStatus)
{
    course::expectDialogue(GetParam());
}
