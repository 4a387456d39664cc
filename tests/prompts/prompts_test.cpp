// Every prompt reaches the pipe before the program waits for its answer:
// each answer is written only after its prompt has arrived.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace {

struct PromptCase {
    std::string name;
    std::string program;
    std::vector<course::Exchange> exchanges;
};

void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.program; }

class PromptsBeforeReads : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptsBeforeReads, EachPromptArrivesBeforeTheProgramWaits)
{
    const PromptCase& c = GetParam();
    const course::InteractiveResult result = course::runInteractive(c.program, c.exchanges);
    ASSERT_EQ(result.promptsSeen, c.exchanges.size())
        << c.program << ": prompt " << course::escaped(c.exchanges[result.promptsSeen].prompt)
        << " did not arrive; output so far " << course::escaped(result.run.out);
    EXPECT_EQ(result.run.exitStatus, 0) << course::describeEnd(result.run);
}

const PromptCase kCases[] = {
    {"inputguard", "inputguard",
     {{" Zadejte cele cislo (0=konec) n = ", "abc\n"},
      {" Zadejte cele cislo (0=konec) n = ", "0\n"},
      {" Zadejte realne cislo (0=konec) d = ", "0\n"}}},
    {"scanf_probe", SCANF_PROBE, {{"n = ", "7\n"}, {"n = ", "0\n"}, {"x = ", "1\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Pipes, PromptsBeforeReads, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PromptCase>& c) { return c.param.name; });

}  // namespace
