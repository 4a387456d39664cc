// Output that cannot be written: on a full device or into a closed pipe no
// program may end with status 0, as if all had gone well.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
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

// Jeden zapis selze, dalsi se podari: standardni vystup je plna roura bez
// cekani (O_NONBLOCK), takze prvni vyprazdneni vystupu pred ctenim skonci
// chybou EAGAIN. Pak test rouru vyprazdni a zbytek vystupu uz projde.
// Plne zarizeni ani zavrena roura to neukazou: tam selze kazdy zapis.

using Clock = std::chrono::steady_clock;
constexpr auto kLimit = std::chrono::seconds(10);

// Zaplni rouru tak, ze uz neprijme ani jeden bajt.
bool fillPipe(int fd)
{
    static const std::string chunk(4096, 'x');
    while (write(fd, chunk.data(), chunk.size()) > 0) {}
    while (write(fd, chunk.data(), 1) > 0) {}
    return errno == EAGAIN;
}

// Pocet bajtu, ktere v roure cekaji na precteni.
int waitingBytes(int fd)
{
    int count = -1;
    return ioctl(fd, FIONREAD, &count) == 0 ? count : -1;
}

// Ceka, az program precte vse, co mu test poslal; false po limitu.
bool waitUntilRead(int inFd, Clock::time_point deadline)
{
    while (waitingBytes(inFd) != 0) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Vyprazdni rouru bez cekani.
void drain(int fd)
{
    char buffer[65536];
    while (read(fd, buffer, sizeof buffer) > 0) {}
}

// Cte az do konce vystupu programu nebo do limitu.
std::string readToEnd(int fd, Clock::time_point deadline)
{
    std::string text;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - Clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return text;
        char buffer[4096];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
            return text;
        if (n > 0)
            text.append(buffer, static_cast<std::size_t>(n));
    }
}

// Stav, se kterym program skoncil, -1 kdyz neskoncil sam do limitu.
int exitStatus(pid_t pid, Clock::time_point deadline)
{
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OnceFailedOutput, EndsWithAnotherStatusThoughLaterWritesSucceed)
{
    if (course::isWindowsProgram("rootfinder"))
        GTEST_SKIP() << "the test starts the program itself, without the launcher";
    const std::string program = course::programPath("rootfinder");
    std::signal(SIGPIPE, SIG_IGN);  // program mohl skoncit driv, nez dostal vse
    int out[2];
    int in[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC | O_NONBLOCK), 0);
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_TRUE(fillPipe(out[1]));
    ASSERT_EQ(write(in[1], "1\n", 2), 2) << "the answer for a, ready before the start";

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (dup2(in[0], STDIN_FILENO) >= 0 && dup2(out[1], STDOUT_FILENO) >= 0)
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    const auto deadline = Clock::now() + kLimit;

    // Program vyprazdnuje vystup vzdy pred ctenim: kdyz si odpoved vzal,
    // jeho prvni zapis uz selhal.
    const bool answerRead = waitUntilRead(in[1], deadline);
    drain(out[0]);
    const std::string rest = "-3\n2\n";
    const bool restSent =
        write(in[1], rest.data(), rest.size()) == static_cast<ssize_t>(rest.size());
    close(in[1]);
    const std::string output = readToEnd(out[0], deadline);
    close(out[0]);
    const int status = exitStatus(pid, deadline);

    ASSERT_TRUE(answerRead) << "rootfinder did not read its first answer";
    ASSERT_TRUE(restSent);
    const std::string roots = " Koren x1 = 2.00 + j0.00\n\n Koren x2 = 1.00 + j0.00\n\n";
    EXPECT_TRUE(output.ends_with(roots)) << "the later writes should succeed, got "
                                         << course::escaped(output);
    EXPECT_NE(status, 0) << "an output once lost must not end with status 0";
    EXPECT_NE(status, -1) << "rootfinder did not exit by itself";
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, FailedOutput, testing::ValuesIn(course::allPrograms()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace
