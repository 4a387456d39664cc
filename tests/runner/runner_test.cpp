// The runner's time limit: a program still running at its limit is
// stopped, and the programs run after it start and end as before (under
// node, one process runs them all, and a stop ends it: the next run has
// another).

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "program_runner.h"

namespace runner_test {

// commondivisor subtracts the smaller number from the larger until they
// are equal: 1 and INT_MAX take about 0.5 s natively and longer elsewhere,
// far past the limit.
constexpr std::chrono::milliseconds kLimit{100};

TEST(Limit, StopsTheProgramAndTheNextRunsAsBefore)
{
    if (course::isWindowsProgram("commondivisor"))
        GTEST_SKIP() << "wine, stopped while it starts a program, can leave its server "
                        "unable to run the programs after it";
    const course::RunResult stopped =
        course::runProgram("commondivisor", "1\n2147483647\n", kLimit);
    EXPECT_TRUE(stopped.timedOut) << course::describeEnd(stopped);
    EXPECT_EQ(stopped.exitStatus, -1) << course::describeEnd(stopped);
    for (int run = 0; run < 2; ++run) {
        const course::RunResult next = course::runProgram("commondivisor", "12\n18\n");
        EXPECT_EQ(next.exitStatus, 0)
            << "run " << run << " after the stop: " << course::describeEnd(next);
        EXPECT_NE(next.out.find("= 6"), std::string::npos) << course::escaped(next.out);
        EXPECT_EQ(next.err, "");
    }
}

}  // namespace runner_test
