// A test program whose tests pass, fail, are skipped and run too long on
// purpose, for the test of how a run's results are reported
// (report_test.cmake).

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

TEST(Probe, Passes)
{
    EXPECT_EQ(1 + 1, 2);
}

TEST(Probe, Fails)
{
    EXPECT_EQ(1 + 1, 3) << "the sum the probe expects";
}

TEST(Probe, IsSkipped)
{
    GTEST_SKIP() << "the probe skips this one";
}

// Run only on request (--gtest_also_run_disabled_tests), with a limit of a
// second: it must be stopped at its limit.
TEST(Probe, DISABLED_SleepsPastItsLimit)
{
    std::this_thread::sleep_for(std::chrono::seconds(5));
}
