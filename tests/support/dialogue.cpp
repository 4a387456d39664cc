#include "dialogue.h"

#include <cstdio>
#include <cstdlib>

namespace course {

namespace {

// Every case of the tables, as GoogleTest registered them.
std::vector<DialogueCase>& registeredDialogues()
{
    static std::vector<DialogueCase> dialogues;
    return dialogues;
}

}  // namespace

std::string caseName(const testing::TestParamInfo<DialogueCase>& info)
{
    registeredDialogues().push_back(info.param);
    return info.param.name;
}

const DialogueCase* shortestDialogue(std::string_view program)
{
    const DialogueCase* shortest = nullptr;
    for (const DialogueCase& dialogue : registeredDialogues()) {
        const bool wholeLines = dialogue.input.empty() || dialogue.input.back() == '\n';
        if (dialogue.program != program || dialogue.status != 0 || !wholeLines
            || dialogue.guard != Guard::None)
            continue;
        if (shortest == nullptr || dialogue.input.size() < shortest->input.size())
            shortest = &dialogue;
    }
    return shortest;
}

void PrintTo(const DialogueCase& dialogue, std::ostream* os)
{
    *os << dialogue.program << " with input " << escaped(dialogue.input);
}

std::string_view programName(std::string_view program)
{
    const auto slash = program.find_last_of('/');
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

std::vector<DialogueCase> firstReadRefused(const std::string& program, const std::string& prompt,
                                           const std::string& onEnd,
                                           const std::optional<std::string>& onLetters)
{
    std::vector<DialogueCase> cases{{"EmptyInput", program, "", prompt + onEnd, 1}};
    if (onLetters)
        cases.push_back({"Letters", program, "abc\n", prompt + *onLetters, 1});
    return cases;
}

bool platformHas(Guard guard)
{
    const char* name = std::getenv("COURSE_PLATFORM");
    const std::string platform = name != nullptr ? name : "glibc";
    // musl (also the C library of the page's compiler, wasi-libc) reports
    // no range error for a whole number below 2^64, and one for a real
    // number that underflows; Windows' msvcrt none for reals.
    if (platform == "musl")
        return guard != Guard::ScanfIntRange && guard != Guard::ScanfRealNotation
               && guard != Guard::ScanfRealNearZero;
    if (platform == "windows")
        return guard != Guard::ScanfRealRange && guard != Guard::ScanfRealNotation
               && guard != Guard::ScanfRealExponent;
    return true;
}

namespace {

std::string jsonString(std::string_view text)
{
    std::string json = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            json += escape;
        } else {
            json += c;
        }
    }
    return json + '"';
}

// When COURSE_DIALOGUE_EXPORT names a file, the case is appended to it as
// one line of JSON instead of being run: the web page's browser tests type
// the dialogues of these tables, and the benchmarks take each program's
// shortest ("shortest": true) from there (bytes from 0x80 on are written as
// they are).
bool exportedDialogue(const DialogueCase& dialogue)
{
    const char* file = std::getenv("COURSE_DIALOGUE_EXPORT");
    if (file == nullptr || *file == '\0')
        return false;
    const DialogueCase* shortest = shortestDialogue(dialogue.program);
    const bool isShortest = shortest != nullptr && shortest->name == dialogue.name
                            && shortest->input == dialogue.input;
    const std::string line = "{\"name\": " + jsonString(dialogue.name)
        + ", \"program\": " + jsonString(dialogue.program)
        + ", \"input\": " + jsonString(dialogue.input)
        + ", \"output\": " + jsonString(dialogue.output)
        + ", \"status\": " + std::to_string(dialogue.status)
        + ", \"shortest\": " + (isShortest ? "true" : "false")
        + "}\n";
    std::FILE* out = std::fopen(file, "a");
    EXPECT_NE(out, nullptr) << "cannot append to " << file;
    if (out != nullptr) {
        // Unbuffered: the line is one write, whole, though tests run in parallel.
        std::setvbuf(out, nullptr, _IONBF, 0);
        std::fwrite(line.data(), 1, line.size(), out);
        EXPECT_EQ(std::fclose(out), 0) << "cannot write " << file;
    }
    return true;
}

}  // namespace

void expectDialogue(const DialogueCase& dialogue)
{
    if (!platformHas(dialogue.guard))
        GTEST_SKIP() << "the C library of this platform cannot make this check";
    if (exportedDialogue(dialogue))
        return;
    if (onlyNative(dialogue.program))
        GTEST_SKIP() << dialogue.program << " is a test build of this platform only";
    if (isWindowsProgram(dialogue.program)
        && dialogue.input.find_first_of("\r\x1a") != std::string::npos)
        GTEST_SKIP() << "Windows text mode reads CR and Ctrl-Z differently by design";
    const RunResult run = runProgram(dialogue.program, dialogue.input);
    const std::string context = dialogue.program + " with input " + escaped(dialogue.input);
    ASSERT_FALSE(run.timedOut || run.signal != 0) << context << ' ' << describeEnd(run)
                                                  << "; its output: " << escaped(run.out);
    EXPECT_EQ(run.out, dialogue.output) << "standard output of " << context;
    EXPECT_EQ(run.exitStatus, dialogue.status) << context << ' ' << describeEnd(run);
    EXPECT_EQ(run.err, "") << "standard error of " << context;
}

}  // namespace course

TEST_P(Dialogue, Run)
{
    course::expectDialogue(GetParam());
}
