#include "program_runner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#if !defined(COURSE_PROGRAM_DIR) || !defined(COURSE_PROGRAMS)
#error "COURSE_PROGRAM_DIR names the folder of the built programs, COURSE_PROGRAMS them"
#endif

namespace course {
namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

struct Pipe {
    int read = -1;
    int write = -1;
};

Pipe makePipe()
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        fail("pipe2");
    return {fds[0], fds[1]};
}

void closeFd(int& fd)
{
    if (fd >= 0)
        close(fd);
    fd = -1;
}

// The command that starts the programs of another platform (COURSE_LAUNCHER,
// for example wine), or nothing.
const char* launcher()
{
    const char* command = std::getenv("COURSE_LAUNCHER");
    return command != nullptr && *command != '\0' ? command : nullptr;
}

[[noreturn]] void execChild(const std::string& path, Pipe& in, Pipe& out, Pipe& err)
{
    setpgid(0, 0);
    std::signal(SIGPIPE, SIG_DFL);
    if (dup2(in.read, STDIN_FILENO) < 0 || dup2(out.write, STDOUT_FILENO) < 0
        || dup2(err.write, STDERR_FILENO) < 0)
        _exit(127);
    if (const char* command = launcher())
        execlp(command, command, path.c_str(), static_cast<char*>(nullptr));
    else
        execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

int remainingMs(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// A started program and the test's ends of its three streams.
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
    bool windows = false;  // writes every line feed as CR LF
};

// Appends output; from a Windows program with CR LF turned into LF, also
// where a chunk ends between the two.
void appendOutput(std::string& sink, const char* data, std::size_t size, bool windows)
{
    std::size_t from = sink.empty() ? 0 : sink.size() - 1;
    sink.append(data, size);
    if (!windows)
        return;
    std::size_t to = from;
    for (std::size_t i = from; i < sink.size(); ++i)
        if (!(sink[i] == '\r' && i + 1 < sink.size() && sink[i + 1] == '\n'))
            sink[to++] = sink[i];
    sink.resize(to);
}

// Starts the program with pipes for its three streams; with an outFd, its
// standard output goes there instead (the caller keeps that descriptor).
Child startChild(std::string_view name, int outFd = -1)
{
    const std::string path = programPath(name);
    // A launcher reads the program (node its script); the system runs it.
    if (access(path.c_str(), launcher() != nullptr ? R_OK : X_OK) != 0)
        throw std::runtime_error("no program at " + path);
    std::signal(SIGPIPE, SIG_IGN);  // a child may stop reading early
    Pipe in = makePipe();
    Pipe out = outFd >= 0 ? Pipe{-1, outFd} : makePipe();
    Pipe err = makePipe();
    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        execChild(path, in, out, err);
    setpgid(pid, pid);
    closeFd(in.read);
    if (outFd < 0)
        closeFd(out.write);
    closeFd(err.write);
    fcntl(in.write, F_SETFL, O_NONBLOCK);
    return {pid, in.write, out.read, err.read, isWindowsProgram(name)};
}

// True once the program itself has ended; it is not reaped yet. Processes
// it started may still hold its output open (wine starts its services so).
bool hasEnded(const Child& child)
{
    siginfo_t info{};
    return waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0
           && info.si_pid == child.pid;
}

// Reads what the ended program left in its output pipes.
void drainOutput(Child& child, RunResult& result)
{
    std::array<char, 65536> buffer;
    for (int i = 0; i < 2; ++i) {
        int& fd = i == 0 ? child.out : child.err;
        std::string& sink = i == 0 ? result.out : result.err;
        if (fd < 0)
            continue;
        fcntl(fd, F_SETFL, O_NONBLOCK);
        ssize_t n;
        while ((n = ::read(fd, buffer.data(), buffer.size())) > 0)
            appendOutput(sink, buffer.data(), static_cast<std::size_t>(n), child.windows);
        closeFd(fd);
    }
}

// Moves bytes between the test and the child and collects its output.
// Writes input; then closes the child's standard input when closeInput is
// set, and otherwise returns once a non-empty input is written. Returns
// also when done says so or the child has closed its output streams, and
// false when the deadline passes first.
template <typename Done>
bool pumpStreams(Child& child, std::string_view input, bool closeInput, RunResult& result,
                 Clock::time_point deadline, Done done)
{
    std::size_t written = 0;
    std::array<char, 65536> buffer;
    for (;;) {
        if (written == input.size() && closeInput)
            closeFd(child.in);
        if (written == input.size() && !closeInput && !input.empty())
            return true;
        if (done() || (child.out < 0 && child.err < 0))
            return true;
        const bool writing = child.in >= 0 && written < input.size();
        std::array<pollfd, 3> fds{{{child.out, POLLIN, 0},
                                   {child.err, POLLIN, 0},
                                   {writing ? child.in : -1, POLLOUT, 0}}};
        int ready = poll(fds.data(), fds.size(), std::min(remainingMs(deadline), 100));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            fail("poll");
        if (ready == 0 && remainingMs(deadline) == 0)
            return false;
        if (ready == 0 && hasEnded(child)) {
            drainOutput(child, result);
            return true;
        }
        if (ready == 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            int& fd = i == 0 ? child.out : child.err;
            std::string& sink = i == 0 ? result.out : result.err;
            if (fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                ssize_t n = ::read(fd, buffer.data(), buffer.size());
                if (n > 0)
                    appendOutput(sink, buffer.data(), static_cast<std::size_t>(n), child.windows);
                else if (n == 0 || errno != EINTR)
                    closeFd(fd);
            }
        }
        if (writing && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            ssize_t n = ::write(child.in, input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<std::size_t>(n);
            else if (errno != EINTR && errno != EAGAIN)
                closeFd(child.in);  // the child closed its input
        }
    }
}

// Waits for the child until the deadline; kills its process group then.
void reap(pid_t pid, RunResult& result, Clock::time_point deadline)
{
    int status = 0;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            fail("waitpid");
        if (Clock::now() >= deadline) {
            result.timedOut = true;
            kill(-pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
        usleep(1000);
    }
    kill(-pid, SIGKILL);  // anything the program may have left behind
    if (WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status) && !result.timedOut)
        result.signal = WTERMSIG(status);
}

}  // namespace

const std::vector<std::string>& allPrograms()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        std::string_view rest = COURSE_PROGRAMS;
        while (!rest.empty()) {
            const auto end = rest.find(',');
            list.emplace_back(rest.substr(0, end));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
        return list;
    }();
    return names;
}

bool isWindowsProgram(std::string_view name)
{
    return programPath(name).ends_with(".exe");
}

bool foreignPrograms()
{
    const char* dir = std::getenv("COURSE_PROGRAM_DIR");
    return dir != nullptr && *dir != '\0';
}

std::string programPath(std::string_view name)
{
    if (name.find('/') != std::string_view::npos)
        return std::string(name);
    const std::string dir = foreignPrograms() ? std::getenv("COURSE_PROGRAM_DIR")
                                              : COURSE_PROGRAM_DIR;
    const std::string path = dir + "/" + std::string(name);
    for (const char* suffix : {".exe", ".js"})
        if (access((path + suffix).c_str(), F_OK) == 0)
            return path + suffix;
    return path;
}

// Collects the rest of the output and the end of the child.
void finish(Child& child, RunResult& result, Clock::time_point deadline)
{
    closeFd(child.in);
    if (!result.timedOut
        && !pumpStreams(child, {}, true, result, deadline, [] { return false; }))
        result.timedOut = true;
    closeFd(child.out);
    closeFd(child.err);
    reap(child.pid, result, result.timedOut ? Clock::now() : deadline);
}

RunResult runProgram(std::string_view name, std::string_view input,
                     std::chrono::milliseconds limit)
{
    return runProgramInto(-1, name, input, limit);
}

RunResult runProgramInto(int outFd, std::string_view name, std::string_view input,
                         std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    Child child = startChild(name, outFd);
    RunResult result;
    if (!pumpStreams(child, input, true, result, deadline, [] { return false; }))
        result.timedOut = true;
    finish(child, result, deadline);
    return result;
}

InteractiveResult runInteractive(std::string_view name, const std::vector<Exchange>& exchanges,
                                 std::chrono::milliseconds perPrompt)
{
    Child child = startChild(name);
    InteractiveResult result;
    for (const Exchange& exchange : exchanges) {
        const std::size_t from = result.run.out.size();
        const auto arrived = [&] {
            return result.run.out.find(exchange.prompt, from) != std::string::npos;
        };
        if (!pumpStreams(child, {}, false, result.run, Clock::now() + perPrompt, arrived)
            || !arrived())
            break;
        ++result.promptsSeen;
        if (!pumpStreams(child, exchange.answer, false, result.run, Clock::now() + perPrompt,
                         [] { return false; }))
            break;
    }
    finish(child, result.run, Clock::now() + perPrompt);
    return result;
}

std::string describeEnd(const RunResult& result)
{
    if (result.timedOut)
        return "did not end within the time limit and was killed";
    if (result.signal != 0)
        return "was killed by signal " + std::to_string(result.signal);
    return "exited with status " + std::to_string(result.exitStatus);
}

std::string escaped(std::string_view text)
{
    std::string q = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '\n': q += "\\n"; break;
        case '\t': q += "\\t"; break;
        case '"': q += "\\\""; break;
        case '\\': q += "\\\\"; break;
        default:
            if (c < 0x20 || c >= 0x7f) {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", c);
                q += hex;
            } else {
                q += static_cast<char>(c);
            }
        }
    }
    return q + "\"";
}

}  // namespace course
