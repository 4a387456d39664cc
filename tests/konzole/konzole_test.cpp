// Reads checked with overCeleCislo and overRealneCislo, in a test program
// that reads whole numbers until 0 and then one real number; a read that
// a signal interrupts, and reads that fail, in test programs and lessons.

#include <string>
#include <tuple>

#include <fcntl.h>
#include <unistd.h>

#include "dialogue.h"

namespace konzole_test {

const std::string kProbe = SCANF_PROBE;
const std::string kLongest = "1" + std::string(126, '0');  // 1e126 in 127 digits
using course::kNotANumber;
using course::kInputEnded;

course::DialogueCase probe(std::string name, std::string input, std::string output, int status)
{
    return {std::move(name), kProbe, std::move(input), std::move(output), status};
}

const course::DialogueCase kCases[] = {
    probe("OneNumberALine", "5\n-7\n0\n2.5\n", "n = [5]\nn = [-7]\nn = [0]\nx = [2.5]\n", 0),
    probe("SeveralNumbersOnALine", "1 2\t0 3\n", "n = [1]\nn = [2]\nn = [0]\nx = [3]\n", 0),
    probe("BoundsOfInt", "2147483647\n-2147483648\n0\n1\n",
          "n = [2147483647]\nn = [-2147483648]\nn = [0]\nx = [1]\n", 0),
    probe("SignRightAfterANumber", "1-2147483648 0 1\n",
          "n = [1]\nn = [-2147483648]\nn = [0]\nx = [1]\n", 0),
    probe("LeadingZerosAndBlanks", std::string(10000, ' ') + "0000000000000000000005\n0\n1",
          "n = [5]\nn = [0]\nx = [1]\n", 0),
    probe("AboveInt", "2147483648\n", "n = " + kNotANumber, 1),
    probe("BelowInt", "3\n-2147483649\n", "n = [3]\nn = " + kNotANumber, 1),
    probe("FarAboveInt", "99999999999999999999\n", "n = " + kNotANumber, 1),
    probe("AboveIntAtTheEndOfInput", "2147483648", "n = " + kNotANumber, 1),
    probe("LettersAfterANumber", "12abc\n", "n = [12]\nn = " + kNotANumber, 1),
    probe("HexIsNotDecimal", "0x10\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("RealRefused", "0\nabc\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("InputEndsAfterANumber", "5", "n = [5]\nn = " + kInputEnded, 1),
    probe("InputEndsBeforeTheRealNumber", "0\n  \n", "n = [0]\nx = " + kInputEnded, 1),
    probe("RealWithCapitalExponent", "0\n5E-1\n", "n = [0]\nx = [0.5]\n", 0),
    probe("RealBelowTheSmallestDouble", "0\n1e-400\n", "n = [0]\nx = [0]\n", 0),
    probe("SubnormalReal", "0\n1e-310\n", "n = [0]\nx = [1e-310]\n", 0),
    probe("ExponentWithoutDigits", "0\n1e\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("ExponentSignWithoutDigits", "0\n2e+\n", "n = [0]\nx = " + kNotANumber, 1),
    // The record holds a number of 127 characters (after leading zeros),
    // whether a line feed follows it or the input ends.
    probe("RealAtTheRecordLimit", "0\n" + kLongest + "\n", "n = [0]\nx = [1e+126]\n", 0),
    probe("RealAtTheRecordLimitEndingTheInput", "0\n" + kLongest, "n = [0]\nx = [1e+126]\n", 0),
    probe("RealOverTheRecordLimit", "0\n" + kLongest + "0\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("RealOverTheRecordLimitEndingTheInput", "0\n" + kLongest + "0",
          "n = [0]\nx = " + kNotANumber, 1),
};

INSTANTIATE_TEST_SUITE_P(ScanfChecks, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases, course::firstReadRefused(kProbe, "n = "))),
                         course::caseName);

// scanf after the checked reads: what nextLine and nextInt1 took, the
// refused line included, is no part of the number that scanf takes next.
course::DialogueCase mixed(std::string name, std::string input, std::string output, int status)
{
    return {std::move(name), MIXED_PROBE, std::move(input), std::move(output), status};
}

const course::DialogueCase kMixedCases[] = {
    mixed("LineThenNumber", "Jan\n42\n", "[Jan]\nn = [42]\n-\n" + kInputEnded, 1),
    mixed("EveryRead", "Jan\n42\n7\n5\n", "[Jan]\nn = [42]\n[7]\nn = [5]\n", 0),
    mixed("RefusedCheckedRead", "Jan\n42\nx 7\n5\n", "[Jan]\nn = [42]\n-\nn = [5]\n", 0),
};

INSTANTIATE_TEST_SUITE_P(ScanfAfterCheckedReads, Dialogue, testing::ValuesIn(kMixedCases),
                         course::caseName);

// A read interrupted by a signal (EINTR) is tried again: the answer sent
// after the signal has arrived is read, and the program ends normally.
TEST(InterruptedRead, IsTriedAgain)
{
    if (course::onlyNative(INTERRUPTED_PROBE))
        GTEST_SKIP() << "the probe is a test build of this platform only";
    const course::InteractiveResult result =
        course::runInteractive(INTERRUPTED_PROBE, {{"!", "5\n"}});
    ASSERT_EQ(result.promptsSeen, 1u) << "no signal arrived; output "
                                      << course::escaped(result.run.out);
    EXPECT_TRUE(result.run.out.ends_with("[5]\n")) << course::escaped(result.run.out);
    EXPECT_EQ(result.run.exitStatus, 0) << course::describeEnd(result.run);
}

// A read that fails ends the dialogue as the end of input does, in a
// program that reads with scanf and in one that reads through nextInt.
struct FailingRead {
    std::string program;
    std::string output;
};

const FailingRead kFailingReads[] = {
    {"addpair", "=== C02b ===\n\nZadejte dve cela cisla\nx = " + kInputEnded},
    {"inputguard", " === C04c ===\n\n scanf() s osetrenim chybnych vstupnich dat\n\n"
                   " Zadejte cele cislo (0=konec) n = \n Neni cele cislo \n\n"
                       + kInputEnded},
};

void PrintTo(const FailingRead& c, std::ostream* os) { *os << c.program; }

enum class Failure { InputClosed, InputIsAFolder };
const Failure kFailures[] = {Failure::InputClosed, Failure::InputIsAFolder};

class FailedRead : public testing::TestWithParam<std::tuple<FailingRead, Failure>> {};

TEST_P(FailedRead, EndsAsTheInputEnds)
{
    const auto& [c, failure] = GetParam();
    course::Streams streams;
    if (failure == Failure::InputClosed)
        streams.inputClosed = true;
    else
        streams.in = open(".", O_RDONLY | O_CLOEXEC);
    ASSERT_TRUE(streams.inputClosed || streams.in >= 0);
    const course::RunResult run = course::runProgramWith(streams, c.program, "");
    if (streams.in >= 0)
        close(streams.in);
    EXPECT_EQ(run.out, c.output) << c.program << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.exitStatus, 1) << c.program << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Programs, FailedRead,
    testing::ValuesIn(course::everyPair(kFailingReads, kFailures)),
    [](const testing::TestParamInfo<FailedRead::ParamType>& param) {
        return std::get<0>(param.param).program
               + (std::get<1>(param.param) == Failure::InputClosed ? "_InputClosed"
                                                                   : "_InputIsAFolder");
    });

}  // namespace konzole_test
