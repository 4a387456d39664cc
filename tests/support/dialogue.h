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

#include <ostream>
#include <string>

#include "program_runner.h"

namespace course {

// What every program prints when scanf read no number, and when its input
// has ended before the dialogue did.
inline const std::string kNotANumber = "\n Chybny vstup - ocekavano cislo \n\n";
inline const std::string kInputEnded = "\n Konec vstupnich dat \n\n";

// What a case needs beyond the dialogue itself: a check after scanf that
// only some C libraries make possible (the README's platform table).
enum class Guard {
    None,
    ScanfIntRange,     // a whole number outside int is refused
    ScanfRealRange,    // a real number beyond double is refused
    ScanfRealNotation  // infinity, not-a-number and hexadecimal are refused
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
// glibc when unset, musl, windows or wasm: emscripten's C library, a musl)
// offers no way to make that check.
bool platformHas(Guard guard);

std::string caseName(const testing::TestParamInfo<DialogueCase>& info);

void PrintTo(const DialogueCase& dialogue, std::ostream* os);

// Runs the case and checks output, status and an empty standard error.
void expectDialogue(const DialogueCase& dialogue);

}  // namespace course

class Dialogue : public testing::TestWithParam<course::DialogueCase> {};
