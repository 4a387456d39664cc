// A table-driven test of a whole program run: each case names a program,
// the standard input to give it, the exact standard output expected and
// the expected exit status. A test file lists its cases and instantiates
// the shared test:
//
//   const course::DialogueCase kCases[] = {
//       {"ZeroFirst", "inputguard", "0\n0\n", " === C04c ===\n\n...", 0},
//   };
//   INSTANTIATE_TEST_SUITE_P(Inputguard, Dialogue,
//                            testing::ValuesIn(kCases), course::caseName);
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "program_runner.h"

namespace course {

// What every program prints when scanf read no number, and when its input
// has ended before the dialogue did.
inline const std::string kNotANumber = "\n Chybny vstup - ocekavano cislo \n\n";
inline const std::string kInputEnded = "\n Konec vstupnich dat \n\n";

// What a case needs beyond the dialogue itself: a check after scanf that
// only some C libraries make possible (the README's platform table). A
// case that every platform can check needs none: a whole number beyond
// 2^64, for example, is refused everywhere.
enum class Guard {
    None,
    ScanfIntRange,      // a whole number outside int (but within 64 bits) is refused
    ScanfRealRange,     // a real number beyond double is refused
    ScanfRealNotation,  // infinity, not-a-number and hexadecimal are refused
    ScanfRealExponent,  // an exponent without digits ("1e") is refused
    ScanfRealNearZero   // a real number that underflows double (1e-400) is taken
};

struct DialogueCase {
    std::string name;     // test name: letters, digits and underscores
    std::string program;  // program in the build's bin folder
    std::string input;    // the whole standard input
    std::string output;   // the whole standard output expected
    int status;           // the exit status expected
    Guard guard = Guard::None;
};

// False where the C library of the programs under test (COURSE_PLATFORM:
// glibc when unset, musl (also the page's wasi-libc) or windows)
// offers no way to make that check.
bool platformHas(Guard guard);

// The case's name, for INSTANTIATE_TEST_SUITE_P. It also keeps the case
// among the dialogues that shortestDialogue chooses from: GoogleTest names
// every case of every table as it registers them, before any test runs.
std::string caseName(const testing::TestParamInfo<DialogueCase>& info);

// The program's shortest complete dialogue among the cases of the tables:
// the one with the shortest input that ends with status 0 after whole
// lines (an empty input, or one that ends with a line feed) on every
// platform (no guard); the first of those where several are as short.
// Null where the program has none. The output tests write such a dialogue
// where no output can go, and the benchmarks time it.
const DialogueCase* shortestDialogue(std::string_view program);

void PrintTo(const DialogueCase& dialogue, std::ostream* os);

// Runs the case and checks output, status and an empty standard error.
void expectDialogue(const DialogueCase& dialogue);

// The program's name without its folder: a test build is named so.
std::string_view programName(std::string_view program);

// The answers a program must refuse at its first read: no input at all
// (the case "EmptyInput") and, where it reads a number, a word ("Letters").
// prompt is all the program prints up to that read; it then prints onEnd
// or onLetters and ends with status 1. Without onLetters (a program that
// reads text) only the first case.
std::vector<DialogueCase> firstReadRefused(const std::string& program, const std::string& prompt,
                                           const std::string& onEnd = kInputEnded,
                                           const std::optional<std::string>& onLetters = kNotANumber);

// A table of cases and more cases after it, as one list.
template <typename Rows>
std::vector<DialogueCase> withCases(const Rows& rows, const std::vector<DialogueCase>& more)
{
    std::vector<DialogueCase> all(std::begin(rows), std::end(rows));
    all.insert(all.end(), more.begin(), more.end());
    return all;
}


// The cases named <program>_<case>, where a table runs in several programs.
inline std::vector<DialogueCase> namedByProgram(std::vector<DialogueCase> cases)
{
    for (DialogueCase& c : cases)
        c.name = std::string(programName(c.program)) + "_" + c.name;
    return cases;
}

// One table that several programs share: each row once for every program.
// makeCase(program, row) builds the case with the row's own name; the case
// is then named <program>_<row>, after the program the case runs.
template <typename Programs, typename Rows, typename MakeCase>
std::vector<DialogueCase> forEachProgram(const Programs& programs, const Rows& rows,
                                         MakeCase makeCase)
{
    std::vector<DialogueCase> cases;
    for (const auto& program : programs)
        for (const auto& row : rows)
            cases.push_back(makeCase(program, row));
    return namedByProgram(std::move(cases));
}

template <typename Program, typename Rows, typename MakeCase>
std::vector<DialogueCase> forEachProgram(std::initializer_list<Program> programs,
                                         const Rows& rows, MakeCase makeCase)
{
    return forEachProgram<std::initializer_list<Program>>(programs, rows, makeCase);
}

// Every pair of a row of first and a row of second, each row of first with
// the rows of second in turn, as one table for testing::ValuesIn: the cases
// of testing::Combine, which costs the compiler far more.
template <typename First, typename Second>
auto everyPair(const First& first, const Second& second)
{
    using A = std::remove_cvref_t<decltype(*std::begin(first))>;
    using B = std::remove_cvref_t<decltype(*std::begin(second))>;
    std::vector<std::tuple<A, B>> pairs;
    for (const A& a : first)
        for (const B& b : second)
            pairs.emplace_back(a, b);
    return pairs;
}

}  // namespace course

class Dialogue : public testing::TestWithParam<course::DialogueCase> {};
