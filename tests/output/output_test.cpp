// Output that cannot be written: on a full device or into a closed pipe no
// program may end with status 0, as if all had gone well. Every program is
// started through the runner, so these run against every build.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "dialogue.h"
#include "program_runner.h"

namespace output_test {

class FailedOutput : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        const course::DialogueCase* shortest = course::shortestDialogue(GetParam());
        ASSERT_NE(shortest, nullptr) << "no dialogue of " << GetParam()
                                     << " ends with status 0 after whole lines";
        input = shortest->input;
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
    if (full < 0)
        GTEST_SKIP() << "this system has no /dev/full";
    const course::RunResult run = course::runProgramInto(full, GetParam(), input);
    close(full);
    EXPECT_FALSE(run.timedOut) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_TRUE(!run.timedOut && run.exitStatus != 0) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.err, "");
}

// With SIGPIPE ignored, a write into a closed pipe fails with EPIPE, and
// only the program's own check can end it with status 1. (With the default
// SIGPIPE the signal ends it, like any program.)
TEST_P(FailedOutput, AClosedPipeEndsWithStatus1)
{
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    close(ends[0]);
    const course::RunResult run =
        course::runProgramWith({.out = ends[1], .ignoreSigpipe = true}, GetParam(), input);
    close(ends[1]);
    EXPECT_FALSE(run.timedOut) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.exitStatus, 1) << GetParam() << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.err, "");
}

// One write fails, the later ones succeed: standard output is a full pipe
// that does not wait (O_NONBLOCK), so the first flush before a read ends
// with EAGAIN. Then the test empties the pipe and the rest of the output
// gets through. A full device or a closed pipe cannot show this: there
// every write fails.

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(10);

// A pipe whose ends both close on exec (POSIX has no pipe2).
void makePipe(int ends[2], bool nonBlocking)
{
    ASSERT_EQ(pipe(ends), 0);
    for (int i = 0; i < 2; ++i) {
        fcntl(ends[i], F_SETFD, FD_CLOEXEC);
        if (nonBlocking)
            fcntl(ends[i], F_SETFL, O_NONBLOCK);
    }
}

// Fills the pipe until it takes not a single byte more.
bool fillPipe(int fd)
{
    static const std::string chunk(4096, 'x');
    while (write(fd, chunk.data(), chunk.size()) > 0) {}
    while (write(fd, chunk.data(), 1) > 0) {}
    return errno == EAGAIN;
}

// How many bytes wait in the pipe to be read.
int waitingBytes(int fd)
{
    int count = -1;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// Waits until the program has read all the test sent it; false after the limit.
bool waitUntilRead(int inFd, Clock::time_point deadline)
{
    while (waitingBytes(inFd) != 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Empties the pipe without waiting.
void drain(int fd)
{
    char buffer[65536];
    while (read(fd, buffer, sizeof buffer) > 0) {}
}

// What the ended program left in the pipe.
std::string readRest(int fd)
{
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(OnceFailedOutput, EndsWithAnotherStatusThoughLaterWritesSucceed)
{
    if (course::isWindowsProgram("rootfinder"))
        GTEST_SKIP() << "a Windows program under wine waits until the full pipe has room:"
                        " no write fails";
    int out[2];
    int in[2];
    makePipe(out, true);
    makePipe(in, false);
    ASSERT_TRUE(fillPipe(out[1]));
    ASSERT_EQ(write(in[1], "1\n", 2), 2) << "the answer for a, ready before the start";

    // The runner starts rootfinder (through the launcher, if any) and waits
    // for its end, while this thread answers and empties its output.
    course::RunResult run;
    std::thread runner([&] {
        run = course::runProgramWith({.in = in[0], .out = out[1]}, "rootfinder", "", kLimit);
    });
    const auto deadline = Clock::now() + kLimit;

    // The program flushes its output before every read: once it has taken
    // the answer, its first write has failed.
    const bool answerRead = waitUntilRead(in[1], deadline);
    drain(out[0]);
    const std::string rest = "-3\n2\n";
    const bool restSent =
        write(in[1], rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
    close(in[1]);
    runner.join();
    close(in[0]);
    close(out[1]);
    std::string output = readRest(out[0]);
    close(out[0]);
    if (course::isWindowsProgram("rootfinder"))
        output.erase(std::remove(output.begin(), output.end(), '\r'), output.end());

    ASSERT_TRUE(answerRead) << "rootfinder did not read its first answer";
    ASSERT_TRUE(restSent);
    const std::string roots = " Koren x1 = 2.00 + j0.00\n\n Koren x2 = 1.00 + j0.00\n\n";
    EXPECT_TRUE(output.ends_with(roots)) << "the later writes should succeed, got "
                                         << course::escaped(output);
    EXPECT_FALSE(run.timedOut || run.signal != 0) << course::describeEnd(run);
    EXPECT_NE(run.exitStatus, 0) << "an output once lost must not end with status 0";
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, FailedOutput, testing::ValuesIn(course::allPrograms()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace output_test
