// inputguard: whole numbers until 0, then real numbers until 0.

#include <string>

#include "dialogue.h"

namespace inputguard_test {

// These strings are initialised in the order they stand in, and kCases is built from them, so a
// new one belongs above the table.
const std::string kStart = " === C04c ===\n\n scanf() s osetrenim chybnych vstupnich dat\n\n";
const std::string kAskInt = " Zadejte cele cislo (0=konec) n = ";
const std::string kNotInt = "\n Neni cele cislo \n\n";
const std::string kToReals = "\n\n Pokracuj realnymi cisly \n\n";
const std::string kAskReal = " Zadejte realne cislo (0=konec) d = ";
const std::string kNotReal = "\n Neni realne cislo \n\n";
const std::string kEnd = "\n\n Konec programu \n\n";
using course::kInputEnded;

// One accepted round: the prompt and the echo. A refused round is the prompt followed by kNotInt
// or kNotReal. The number is given as text because the echo may differ from the input, as 0x10
// comes back as 16.
std::string intEcho(const std::string& n) { return kAskInt + "\n n = " + n + " \n\n"; }
std::string realEcho(const std::string& d) { return kAskReal + "\n d = " + d + " \n\n"; }

// Everything after the whole numbers when the real series is just 0.
const std::string kZeroReal = kToReals + realEcho("0.000000") + kEnd;

const course::DialogueCase kCases[] = {
    {"ZeroFirstEndsEachSeries", "inputguard", "0\n0\n",
     kStart + intEcho("0") + kZeroReal, 0},
    {"HexAndOctalEchoInDecimal", "inputguard", "0x10\n010\n0\n0\n",
     kStart + intEcho("16") + intEcho("8") + intEcho("0") + kZeroReal, 0},
    {"HexLettersInEitherCase", "inputguard", "0xa\n0XA\n0xfF\n0\n0\n",
     kStart + intEcho("10") + intEcho("10") + intEcho("255") + intEcho("0") + kZeroReal, 0},
    {"DoubleZeroEndsTheSeries", "inputguard", "00\n0\n",
     kStart + intEcho("0") + kZeroReal, 0},
    {"HexZeroEndsTheSeries", "inputguard", "0x0\n0\n",
     kStart + intEcho("0") + kZeroReal, 0},
    {"MinusZeroEndsTheSeries", "inputguard", "-0\n0\n",
     kStart + intEcho("0") + kZeroReal, 0},
    {"RefusedWholeNumbersAskAgain", "inputguard", "abc\n12 \n3.5\n\n0x\n2147483648\n-7\n0\n0\n",
     kStart + kAskInt + kNotInt + kAskInt + kNotInt + kAskInt + kNotInt + kAskInt + kNotInt
         + kAskInt + kNotInt + kAskInt + kNotInt + intEcho("-7") + intEcho("0") + kZeroReal,
     0},
    {"RealSeries", "inputguard", "0\n2.5\n1e-7\n3,14\n7\ninf\n-0\n",
     kStart + intEcho("0") + kToReals + realEcho("2.500000") + realEcho("0.000000")
         + kAskReal + kNotReal + realEcho("7.000000") + kAskReal + kNotReal
         + realEcho("-0.000000") + kEnd,
     0},
    {"LastLineWithoutLineFeed", "inputguard", "0\n0",
     kStart + intEcho("0") + kZeroReal, 0},
    {"EmptyInputEndsWithStatus1", "inputguard", "",
     kStart + kAskInt + kNotInt + kInputEnded, 1},
    {"InputEndingInWholeNumbersEndsWithStatus1", "inputguard", "5\n",
     kStart + intEcho("5") + kAskInt + kNotInt + kInputEnded, 1},
    {"InputEndingOnARefusedLineEndsWithStatus1", "inputguard", "5\nabc",
     kStart + intEcho("5") + kAskInt + kNotInt + kInputEnded, 1},
    {"InputEndingInRealNumbersEndsWithStatus1", "inputguard", "0\n2.5\n",
     kStart + intEcho("0") + kToReals + realEcho("2.500000") + kAskReal + kNotReal
         + kInputEnded,
     1},
};

INSTANTIATE_TEST_SUITE_P(Inputguard, Dialogue, testing::ValuesIn(kCases),
                         course::caseName);

}  // namespace inputguard_test
