// Output that cannot be written: on a full device or into a closed pipe no
// program may end with status 0, as if all had gone well.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "program_runner.h"

namespace {

// The shortest complete dialogue of every program, from its file.
const std::map<std::string, std::string>& shortDialogues()
{
    static const std::map<std::string, std::string> dialogues = [] {
        std::map<std::string, std::string> table;
        std::ifstream file(SHORT_DIALOGUES);
        for (std::string line; std::getline(file, line);) {
            if (line.empty() || line[0] == '#')
                continue;
            const auto blank = line.find(' ');
            std::string input;
            for (std::size_t i = blank == std::string::npos ? line.size() : blank + 1;
                 i < line.size(); ++i) {
                if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
                    input += '\n';
                    ++i;
                } else {
                    input += line[i];
                }
            }
            table[line.substr(0, blank)] = input;
        }
        return table;
    }();
    return dialogues;
}

class FailedOutput : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const auto found = shortDialogues().find(GetParam());
        ASSERT_NE(found, shortDialogues().end()) << "no short dialogue for " << GetParam();
        input = found->second;
    }
    std::string input;
};

TEST_P(FailedOutput, TheShortDialogueEndsWithStatus0)
{
    const course::RunResult run = course::runProgram(GetParam(), input);
    EXPECT_EQ(run.exitStatus, 0) << GetParam() << ' ' << course::describeEnd(run)
                                 << " after " << course::escaped(run.out);
}

TEST_P(FailedOutput, AFullDeviceEndsWithAnotherStatus)
{
    const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const course::RunResult run = course::runProgramInto(full, GetParam(), input);
    close(full);
    EXPECT_FALSE(run.timedOut) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_TRUE(!run.timedOut && run.exitStatus != 0) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.err, "");
}

TEST_P(FailedOutput, AClosedPipeEndsWithAnotherStatus)
{
    int ends[2];
    ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
    close(ends[0]);
    const course::RunResult run = course::runProgramInto(ends[1], GetParam(), input);
    close(ends[1]);
    EXPECT_FALSE(run.timedOut) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_TRUE(!run.timedOut && run.exitStatus != 0) << GetParam() << ' ' << course::describeEnd(run);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, FailedOutput, testing::ValuesIn(course::allPrograms()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace
