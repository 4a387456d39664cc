// A test program whose tests pass, fail and are skipped on purpose, for
// the test of how a run's results are reported (report_test.cmake).

#include <gtest/gtest.h>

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
