// The six counter programs: one menu-driven counter in six styles. The
// dialogues they share are checked in one table with each program's own
// texts; the ways their reading and refusals differ in tables of their own.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "dialogue.h"

namespace tally_test {

using course::kNotANumber;
using course::kInputEnded;

const std::string kPlainMenu = "0) Konec\n1) Zvetsi\n2) Zmensi\n3) Nastav \n\n";
const std::string kMenu =
    "0. Konec \n1. Zvetsi \n2. Zmensi \n3. Nastav \n4. Hodnota \n\nVase volba: ";
const std::string kIndentedMenu =
    " 0. Konec \n 1. Zvetsi \n 2. Zmensi \n 3. Nastav \n 4. Hodnota \n\n Vase volba: ";
const std::string kUtf8Refusal = "\nNepovolen\xc3\xa1 volba \n\n";  // a with an acute accent
const std::string kRefusal = "\n Nepovolena volba \n\n";

// The texts of one version.
struct Version {
    std::string program{};
    std::string opening{};            // banner and title, and the starting value if shown apart
    std::string valueLabel{};         // the text before a value
    bool valueHeadsEachPass = false;  // the value opens each pass, not follows each operation
    std::string heading{};            // printed above the menu at the start of each pass
    std::string menu{};               // the menu with its prompt
    std::string afterChoice{};        // printed right after every choice read
    std::string refusal{};
    std::string closing{};
    bool readsLines = false;          // reads through nextInt and refuses before it stops
};

std::string value(const Version& v, int n)
{
    return v.valueLabel + std::to_string(n) + " \n\n";
}

const Version kPlain{.program = "tallyplain",
                     .opening = "=== C05c ===\n\nCitac / naivni styl \n\n",
                     .valueLabel = "Hodnota = ",
                     .valueHeadsEachPass = true,
                     .menu = kPlainMenu + "Vase volba: ",
                     .afterChoice = "\n",
                     .refusal = "Nepovolena volba",
                     .closing = "Konec\n\n"};

Version scanfProcedural(const std::string& program, const std::string& label, int solution)
{
    const std::string n = std::to_string(solution);
    return {.program = program,
            .opening = "=== " + label + " ===\n\nCitac / proceduralni styl - reseni " + n
                + " \n\nHodnoda = 0 \n\n",
            .valueLabel = "\nHodnota = ",
            .menu = kMenu,
            .refusal = kUtf8Refusal,
            .closing = "\nKonec \n\n"};
}

const Version kTally1 = scanfProcedural("tally1", "C05d", 1);
const Version kTally2 = scanfProcedural("tally2", "C05e", 2);
const Version kTally3{.program = "tally3",
                      .opening = "=== C05f ===\n\nCitac / proceduralni styl - reseni 3 \n\n"
                                 "Hodnoda = 0 \n\n",
                      .valueLabel = "\n Hodnota = ",
                      .menu = kIndentedMenu,
                      .refusal = kRefusal,
                      .closing = "\n Konec \n\n",
                      .readsLines = true};

// The two versions that call their operations from a table.
Version tableDriven(const std::string& program, const std::string& label, int solution,
                    const std::string& heading)
{
    return {.program = program,
            .opening = " === " + label + " ===\n\n Citac / proceduralni styl - reseni "
                + std::to_string(solution) + " \n\n",
            .valueLabel = "\n Hodnota = ",
            .heading = heading,
            .menu = kIndentedMenu,
            .refusal = kRefusal,
            .closing = "\n Konec programu \n\n",
            .readsLines = true};
}

const Version kTally4 = tableDriven("tally4", "C05g", 4, "");
const Version kTally5 = tableDriven("tally5", "C05h", 5, " == CITAC A == \n\n");

// The expected output of one run, built pass by pass. Each step names
// the value the program must print, not how it comes about.
class Transcript {
public:
    explicit Transcript(const Version& v) : v_(v), out_(v.opening + pass(0)) {}

    // An operation whose result is n.
    Transcript& shows(int n)
    {
        out_ += v_.afterChoice + (v_.valueHeadsEachPass ? "" : value(v_, n)) + pass(n);
        current_ = n;
        return *this;
    }

    // A refused choice: the menu again, or in the naive version the next pass.
    Transcript& refused()
    {
        out_ += v_.afterChoice + v_.refusal + (v_.valueHeadsEachPass ? pass(current_) : v_.menu);
        return *this;
    }

    std::string closes() const { return out_ + v_.afterChoice + v_.closing; }
    std::string refusedAndCloses() const { return out_ + v_.afterChoice + v_.refusal + v_.closing; }
    std::string notANumber() const { return out_ + kNotANumber; }
    std::string inputEnds() const { return out_ + (v_.readsLines ? v_.refusal : "") + kInputEnded; }

private:
    std::string pass(int n) const
    {
        return (v_.valueHeadsEachPass ? value(v_, n) : "") + v_.heading + v_.menu;
    }

    const Version& v_;
    std::string out_;
    int current_ = 0;
};

course::DialogueCase dialogue(const Version& v, const std::string& name, std::string input,
                              std::string output, int status,
                              course::Guard guard = course::Guard::None)
{
    return {v.program + "_" + name, v.program, std::move(input), std::move(output), status,
            guard};
}

// A run that several versions share; its output comes from the version's
// transcript.
struct Run {
    std::string name;
    std::string input;
    std::string (*output)(Transcript t);
    int status;
    course::Guard guard = course::Guard::None;
};

template <typename Runs>
std::vector<course::DialogueCase> forEach(std::initializer_list<const Version*> versions,
                                          const Runs& runs)
{
    return course::forEachProgram(
        versions, runs, [](const Version* v, const Run& r) -> course::DialogueCase {
            return {r.name, v->program, r.input, r.output(Transcript(*v)), r.status, r.guard};
        });
}

// Choices 0 to 3 and a choice above the menu mean the same in every version.
const Run kShared[] = {
    {"ZeroAtTheFirstMenu", "0\n", [](Transcript t) { return t.closes(); }, 0},
    {"OperationsGoBelowZero", "2\n1\n1\n3\n2\n2\n0\n",
     [](Transcript t) {
         return t.shows(-1).shows(0).shows(1).shows(0).shows(-1).shows(-2).closes();
     },
     0},
    {"ChoiceAboveTheMenuRefused", "1\n5\n1\n0\n",
     [](Transcript t) { return t.shows(1).refused().shows(2).closes(); }, 0},
    {"EmptyInputEndsWithStatus1", "", [](Transcript t) { return t.inputEnds(); }, 1},
    {"InputEndingAtTheMenuEndsWithStatus1", "1\n2\n",
     [](Transcript t) { return t.shows(1).shows(0).inputEnds(); }, 1},
};

INSTANTIATE_TEST_SUITE_P(
    AllVersions, Dialogue,
    testing::ValuesIn(forEach({&kPlain, &kTally1, &kTally2, &kTally3, &kTally4, &kTally5},
                              kShared)),
    course::caseName);

// The versions that read with scanf stop at the first read that is not
// a whole number of type int, and never act on a stale choice.
const Run kScanfRuns[] = {
    {"LettersEndWithStatus1", "abc\n", [](Transcript t) { return t.notANumber(); }, 1},
    {"LettersAfterAChoiceEndWithStatus1", "1\nx1\n",
     [](Transcript t) { return t.shows(1).notANumber(); }, 1},
    {"ChoiceBeyondIntEndsWithStatus1", "1\n4294967297\n",
     [](Transcript t) { return t.shows(1).notANumber(); }, 1, course::Guard::ScanfIntRange},
    {"ChoiceBeyond64BitsEndsWithStatus1", "1\n18446744073709551617\n",
     [](Transcript t) { return t.shows(1).notANumber(); }, 1},
};

INSTANTIATE_TEST_SUITE_P(ScanfVersions, Dialogue,
                         testing::ValuesIn(forEach({&kPlain, &kTally1, &kTally2}, kScanfRuns)),
                         course::caseName);

// The procedural versions offer choice 4 and refuse a negative choice.
const Run kMenuRuns[] = {
    {"ValueAtTheFirstMenu", "4\n0\n", [](Transcript t) { return t.shows(0).closes(); }, 0},
    {"ValueLeavesTheCounterAlone", "1\n1\n2\n3\n4\n2\n4\n0\n",
     [](Transcript t) {
         return t.shows(1).shows(2).shows(1).shows(0).shows(0).shows(-1).shows(-1).closes();
     },
     0},
    {"NegativeChoiceRefused", "2\n-1\n-3\n4\n0\n",
     [](Transcript t) { return t.shows(-1).refused().refused().shows(-1).closes(); }, 0},
};

INSTANTIATE_TEST_SUITE_P(
    ProceduralVersions, Dialogue,
    testing::ValuesIn(forEach({&kTally1, &kTally2, &kTally3, &kTally4, &kTally5}, kMenuRuns)),
    course::caseName);

// The versions that read through nextInt take a choice only from a line
// that holds exactly one whole number, in any notation that nextInt reads.
const Run kLineRuns[] = {
    {"MalformedLinesRefused", "abc\n\n1 2\n3 \n1.5\n2147483648\n1\n0\n",
     [](Transcript t) {
         return t.refused().refused().refused().refused().refused().refused().shows(1).closes();
     },
     0},
    {"HexAndOctalChoices", "1\n0x3\n01\n0x0\n",
     [](Transcript t) { return t.shows(1).shows(0).shows(1).closes(); }, 0},
    {"InputEndingOnARefusedLineEndsWithStatus1", "1\nabc",
     [](Transcript t) { return t.shows(1).inputEnds(); }, 1},
};

INSTANTIATE_TEST_SUITE_P(LineVersions, Dialogue,
                         testing::ValuesIn(forEach({&kTally3, &kTally4, &kTally5}, kLineRuns)),
                         course::caseName);

// The naive version offers no choice 4. A refused choice above the menu
// leads to the next pass with the value unchanged; a negative one ends
// the loop, and the program closes normally.
Transcript plain() { return Transcript(kPlain); }

const course::DialogueCase kPlainCases[] = {
    dialogue(kPlain, "ChoiceFourRefused", "1\n4\n7\n0\n",
             plain().shows(1).refused().refused().closes(), 0),
    dialogue(kPlain, "NegativeChoiceAtTheFirstMenuEnds", "-1\n", plain().refusedAndCloses(), 0),
    dialogue(kPlain, "NegativeChoiceEndsAfterOperations", "2\n2\n-5\n1\n",
             plain().shows(-1).shows(-2).refusedAndCloses(), 0),
};

INSTANTIATE_TEST_SUITE_P(Naive, Dialogue, testing::ValuesIn(kPlainCases),
                         course::caseName);

}  // namespace tally_test
