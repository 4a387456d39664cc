#include "program_runner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif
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

// Both ends close on exec: a program gets only the ends dup2 gives it.
// (pipe2 would do it in one call, but POSIX has only pipe.)
Pipe makePipe()
{
    int fds[2];
    if (pipe(fds) != 0)
        fail("pipe");
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    fcntl(fds[1], F_SETFD, FD_CLOEXEC);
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

[[noreturn]] void execChild(const std::string& path, const Streams& streams, Pipe& in, Pipe& out,
                           Pipe& err)
{
    setpgid(0, 0);
    std::signal(SIGPIPE, streams.ignoreSigpipe ? SIG_IGN : SIG_DFL);
    if ((in.read >= 0 && dup2(in.read, STDIN_FILENO) < 0) || dup2(out.write, STDOUT_FILENO) < 0
        || dup2(err.write, STDERR_FILENO) < 0)
        _exit(127);
    if (streams.inputClosed)
        close(STDIN_FILENO);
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

class NodeRunner;

// A started program and the test's ends of its three streams.
struct Child {
    pid_t pid = -1;
    int in = -1;
    int out = -1;
    int err = -1;
    bool windows = false;          // writes every line feed as CR LF
    NodeRunner* runner = nullptr;  // runs it instead of a process of its own
};

// The node runner (node_runner.mjs beside this file, which says what it is
// asked and what it answers): one node process that runs the lessons
// compiled for node one after another, for the plain runs of this test
// process, across its calls of RUN_ALL_TESTS. Started on first use; a run
// past its limit is stopped by ending the runner, and the next run starts
// another. The system ends it when the thread that started it ends (Linux's
// parent-death signal; GoogleTest runs every test in the main thread), also
// while a program computes. A run through it has FIFOs for its three
// streams, in a folder of its own that is removed once both sides have
// opened them.
class NodeRunner {
public:
    // The runner, or null where each run starts node itself: the launcher
    // is not node, there is no runner script beside this file, or no
    // parent-death signal.
    static NodeRunner* get();

    // Ends the runner, and with it the run under way.
    static void end();

    Child start(const std::string& program);

    // True once the run under way has ended; waits for that until the
    // deadline (once, when it is past).
    bool ended(Clock::time_point deadline);

    // The status of the run that has ended.
    int status() const { return status_; }

    NodeRunner(const NodeRunner&) = delete;
    NodeRunner& operator=(const NodeRunner&) = delete;
    ~NodeRunner();

private:
    NodeRunner(pid_t pid, int requests, int answers);
    void send(const std::string& line);
    std::string readLine(Clock::time_point deadline);
    int openInput(const std::string& fifo);

    pid_t pid_;
    int requests_;
    int answers_;
    std::string buffer_;  // what has come of the next line
    bool running_ = false;
    int status_ = -1;
    bool gone_ = false;  // it has ended by itself: the next run starts another
};

std::unique_ptr<NodeRunner> theRunner;

// Beside this file, which the build names by its full path (under another
// name no runner is found, and each run starts node).
std::string runnerScript()
{
    const std::string self = __FILE__;
    return self.substr(0, self.find_last_of('/') + 1) + "node_runner.mjs";
}

bool launcherIsNode()
{
    const char* command = launcher();
    if (command == nullptr)
        return false;
    const std::string_view path = command;
    return path.substr(path.find_last_of('/') + 1) == "node";  // npos + 1 is 0
}

#ifdef PR_SET_PDEATHSIG
constexpr bool kParentDeathSignal = true;
#else
constexpr bool kParentDeathSignal = false;
#endif

// In the runner's process before its exec: it gets SIGKILL when the thread
// that started it ends; false where that thread has ended already.
bool endWithParent([[maybe_unused]] pid_t parent)
{
#ifdef PR_SET_PDEATHSIG
    return prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && getppid() == parent;
#else
    return false;
#endif
}

NodeRunner* NodeRunner::get()
{
    static const std::string script = runnerScript();
    static const bool usable = kParentDeathSignal && launcherIsNode() && script.front() == '/'
                               && access(script.c_str(), R_OK) == 0;
    if (theRunner != nullptr && theRunner->gone_)
        theRunner.reset();
    if (!usable || theRunner != nullptr)
        return theRunner.get();
    std::signal(SIGPIPE, SIG_IGN);  // the runner may end before its requests do
    Pipe requests = makePipe();
    Pipe answers = makePipe();
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        if (!endWithParent(parent) || dup2(requests.read, STDIN_FILENO) < 0
            || dup2(answers.write, STDOUT_FILENO) < 0)
            _exit(127);
        execlp(launcher(), launcher(), script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    closeFd(requests.read);
    closeFd(answers.write);
    theRunner.reset(new NodeRunner(pid, requests.write, answers.read));
    return theRunner.get();
}

void NodeRunner::end()
{
    theRunner.reset();
}

NodeRunner::NodeRunner(pid_t pid, int requests, int answers)
    : pid_(pid), requests_(requests), answers_(answers)
{
}

NodeRunner::~NodeRunner()
{
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    closeFd(requests_);
    closeFd(answers_);
}

void NodeRunner::send(const std::string& line)
{
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = ::write(requests_, line.data() + sent, line.size() - sent);
        if (n < 0 && errno != EINTR) {
            gone_ = true;
            throw std::runtime_error("the node runner has ended");
        }
        sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
}

// The next line that the runner writes, without its line feed, or nothing
// when the deadline passes first.
std::string NodeRunner::readLine(Clock::time_point deadline)
{
    for (;;) {
        const auto end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            buffer_.erase(0, end + 1);
            return line;
        }
        pollfd fd{answers_, POLLIN, 0};
        const int ready = poll(&fd, 1, std::min(remainingMs(deadline), 1000));
        if (ready < 0 && errno != EINTR)
            fail("poll");
        if (ready == 0 && remainingMs(deadline) == 0)
            return {};
        if (ready <= 0)
            continue;
        std::array<char, 256> chunk;
        const ssize_t n = ::read(answers_, chunk.data(), chunk.size());
        if (n == 0 || (n < 0 && errno != EINTR)) {
            gone_ = true;
            throw std::runtime_error("the node runner has ended");
        }
        if (n > 0)
            buffer_.append(chunk.data(), static_cast<std::size_t>(n));
    }
}

bool NodeRunner::ended(Clock::time_point deadline)
{
    if (!running_)
        return true;
    const std::string answer = readLine(deadline);
    if (answer.empty())
        return false;
    if (!answer.starts_with("exit "))
        throw std::runtime_error("the node runner answered " + answer);
    status_ = std::stoi(answer.substr(5));
    running_ = false;
    return true;
}

// A FIFO's reading end, which waits for data as a pipe's does.
int openReader(const std::string& fifo)
{
    const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);  // no writer yet
    if (fd < 0)
        fail("open");
    fcntl(fd, F_SETFL, 0);
    return fd;
}

// The writing end of the program's input, once the runner has opened its
// reading end: till then an open that does not wait fails with ENXIO. The
// runner answers nothing before.
int NodeRunner::openInput(const std::string& fifo)
{
    for (;;) {
        const int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno != ENXIO && errno != EINTR)
            fail("open");
        const std::string line = readLine(Clock::now() + std::chrono::milliseconds(1));
        if (!line.empty())
            throw std::runtime_error("the node runner answered out of turn: " + line);
    }
}

// A run's three FIFOs, <base>.in, .out and .err, in a new folder of their
// own; removed with it once both sides have opened them, or the start has
// failed.
class Fifos {
public:
    Fifos() : folder_((std::filesystem::temp_directory_path() / "course-run-XXXXXX").string())
    {
        if (mkdtemp(folder_.data()) == nullptr)
            fail("mkdtemp");
        base = folder_ + "/program";
        for (const char* stream : kStreams)
            if (mkfifo((base + stream).c_str(), S_IRUSR | S_IWUSR) != 0)
                fail("mkfifo");
    }

    ~Fifos()
    {
        for (const char* stream : kStreams)
            unlink((base + stream).c_str());
        rmdir(folder_.c_str());
    }

    Fifos(const Fifos&) = delete;
    Fifos& operator=(const Fifos&) = delete;

    std::string base;

private:
    static constexpr const char* kStreams[] = {".in", ".out", ".err"};
    std::string folder_;
};

Child NodeRunner::start(const std::string& program)
{
    const Fifos fifos;
    Child child;
    child.runner = this;
    try {
        child.out = openReader(fifos.base + ".out");
        child.err = openReader(fifos.base + ".err");
        send("run " + fifos.base + " " + program + "\n");
        running_ = true;
        child.in = openInput(fifos.base + ".in");
    } catch (...) {
        closeFd(child.out);
        closeFd(child.err);
        throw;
    }
    return child;
}

// True for the streams of a plain run: pipes for all three.
bool plainStreams(const Streams& streams)
{
    return streams.in < 0 && !streams.inputClosed && streams.out < 0 && !streams.ignoreSigpipe;
}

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

// Starts the program with pipes for its three streams, or with the streams
// given instead (the caller keeps those descriptors).
Child startChild(std::string_view name, const Streams& streams = {})
{
    const std::string path = programPath(name);
    // A launcher reads the program (node its script); the system runs it.
    if (access(path.c_str(), launcher() != nullptr ? R_OK : X_OK) != 0)
        throw std::runtime_error("no program at " + path);
    std::signal(SIGPIPE, SIG_IGN);  // a child may stop reading early
    NodeRunner* runner = plainStreams(streams) && path.ends_with(".js") ? NodeRunner::get() : nullptr;
    if (runner != nullptr)
        return runner->start(path);
    const bool ownInput = streams.in < 0 && !streams.inputClosed;
    Pipe in = ownInput ? makePipe() : Pipe{streams.in, -1};
    Pipe out = streams.out >= 0 ? Pipe{-1, streams.out} : makePipe();
    Pipe err = makePipe();
    pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0)
        execChild(path, streams, in, out, err);
    setpgid(pid, pid);
    if (ownInput)
        closeFd(in.read);
    if (streams.out < 0)
        closeFd(out.write);
    closeFd(err.write);
    if (in.write >= 0)
        fcntl(in.write, F_SETFL, O_NONBLOCK);
    return {pid, in.write, out.read, err.read, isWindowsProgram(name)};
}

// True once the program itself has ended; it is not reaped yet. Processes
// it started may still hold its output open (wine starts its services so).
bool hasEnded(const Child& child)
{
    if (child.runner != nullptr)
        return child.runner->ended(Clock::now());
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

// The same for a run of the node runner, which ends the runner.
void reap(NodeRunner& runner, RunResult& result, Clock::time_point deadline)
{
    if (runner.ended(deadline)) {
        result.exitStatus = runner.status();
        return;
    }
    result.timedOut = true;
    NodeRunner::end();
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

bool onlyNative(std::string_view name)
{
    return foreignPrograms() && name.find('/') != std::string_view::npos;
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
    const auto until = result.timedOut ? Clock::now() : deadline;
    if (child.runner != nullptr)
        reap(*child.runner, result, until);
    else
        reap(child.pid, result, until);
}

RunResult runProgram(std::string_view name, std::string_view input,
                     std::chrono::milliseconds limit)
{
    return runProgramInto(-1, name, input, limit);
}

RunResult runProgramInto(int outFd, std::string_view name, std::string_view input,
                         std::chrono::milliseconds limit)
{
    return runProgramWith({.out = outFd}, name, input, limit);
}

RunResult runProgramWith(const Streams& streams, std::string_view name, std::string_view input,
                         std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    Child child = startChild(name, streams);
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
