// Runs a built course program as a child process with a given standard
// input and collects what it writes and how it ends. Under node, one node
// process (node_runner.mjs) runs the programs of a test process in turn;
// a program past its limit is stopped by ending that process.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace course {

struct RunResult {
    std::string out;      // standard output, byte for byte (see isWindowsProgram)
    std::string err;      // standard error
    int exitStatus = -1;  // status passed to exit, when the program exited
    int signal = 0;       // the signal that killed the program, or 0
    bool timedOut = false;
};

constexpr std::chrono::milliseconds kDefaultLimit{10000};

// The names of all programs of the course.
const std::vector<std::string>& allPrograms();

// Path of the program <name> in the build's bin folder, or in the folder
// that COURSE_PROGRAM_DIR names (another build of the same programs, for
// example for Windows, started through the command in COURSE_LAUNCHER);
// <name>.exe or <name>.js (WebAssembly for node) where that exists. A name
// with a slash in it is a path already.
std::string programPath(std::string_view name);

// True when the programs come from the folder in COURSE_PROGRAM_DIR.
bool foreignPrograms();

// True for a test build of this build (a name with a slash: a path) when
// the programs under test come from another build: such a test build
// exists only natively, and a test that starts it is skipped.
bool onlyNative(std::string_view name);

// True for a program built for Windows. Its text mode writes each line feed
// as CR LF; the runners hand its output on with plain line feeds.
bool isWindowsProgram(std::string_view name);

// Starts the program, writes input to its standard input and closes it,
// and waits for the end. A program still running after limit is killed
// together with everything it started.
RunResult runProgram(std::string_view name, std::string_view input,
                     std::chrono::milliseconds limit = kDefaultLimit);

// How a run's standard streams and signals differ from the plain run.
struct Streams {
    int in = -1;                 // standard input from this descriptor instead of input
    bool inputClosed = false;    // standard input closed, so that every read fails
    int out = -1;                // standard output to this descriptor; out stays empty
    bool ignoreSigpipe = false;  // started with SIGPIPE ignored, as a shell may
};

// The same with other streams (the caller keeps its descriptors): for example
// standard output on /dev/full, or a pipe whose reading end is closed.
RunResult runProgramWith(const Streams& streams, std::string_view name, std::string_view input,
                         std::chrono::milliseconds limit = kDefaultLimit);

// The same with the program's standard output on outFd.
RunResult runProgramInto(int outFd, std::string_view name, std::string_view input,
                         std::chrono::milliseconds limit = kDefaultLimit);

// One prompt that the program must print and the answer to give it then.
struct Exchange {
    std::string prompt;
    std::string answer;
};

struct InteractiveResult {
    RunResult run;
    std::size_t promptsSeen = 0;  // prompts that arrived before their answer was sent
};

// Starts the program and, for each exchange in turn, waits until the prompt
// arrives on the program's standard output (at most perPrompt) and only
// then writes the answer. Stops at the first prompt that does not arrive;
// closes the program's standard input at the end and waits for it to end.
InteractiveResult runInteractive(std::string_view name, const std::vector<Exchange>& exchanges,
                                 std::chrono::milliseconds perPrompt = std::chrono::seconds(3));

// One line that says how the run ended, for failure messages.
std::string describeEnd(const RunResult& result);

// The text with its control characters escaped, for failure messages.
std::string escaped(std::string_view text);

}  // namespace course
