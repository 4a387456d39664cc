// The checked input routines, read from a prepared standard input.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "program_runner.h"
#include "standard_input.h"
#include "vstup.h"

namespace {

// What is left of standard input after a read.
std::string restOfStdin()
{
    std::string rest;
    for (int c = std::getchar(); c != EOF; c = std::getchar())
        rest += static_cast<char>(c);
    return rest;
}

template <typename T>
struct LineCase {
    std::string name;  // what the row shows: letters and digits
    std::string line;  // the whole standard input
    bool accepted;
    T value;           // the number read, when accepted
};

template <typename T>
void PrintTo(const LineCase<T>& c, std::ostream* os)
{
    *os << course::escaped(c.line);
}

using IntCase = LineCase<int>;
using DoubleCase = LineCase<double>;

// Each line is the whole input, so the line routines and the stream
// routines must give the same verdict.
const IntCase kIntLines[] = {
    {"Plain", "42\n", true, 42},
    {"BlanksBefore", "   42\n", true, 42},
    {"TabBefore", "\t42\n", true, 42},
    {"LastLineWithoutLineFeed", "42", true, 42},
    {"BlankAfter", "42 \n", false, 0},
    {"EmptyLine", "\n", false, 0},
    {"BlanksOnly", "   \n", false, 0},
    {"NoInput", "", false, 0},
    {"Letters", "abc\n", false, 0},
    {"TwoNumbers", "12 13\n", false, 0},
    {"Fraction", "3.5\n", false, 0},
    {"Hex", "0x1F\n", true, 31},
    {"HexWithCapitalPrefix", "0X1f\n", true, 31},
    {"HexLettersAtBothEnds", "0xaAfF\n", true, 0xaaff},
    {"Octal", "010\n", true, 8},
    {"NegativeHex", "-0x10\n", true, -16},
    {"PlusSign", "+7\n", true, 7},
    {"MinusZero", "-0\n", true, 0},
    {"OctalWithDigitEight", "08\n", false, 0},
    {"SignApartFromTheDigits", "- 5\n", false, 0},
    {"SignOnly", "-\n", false, 0},
    {"HexPrefixWithoutDigits", "0x\n", false, 0},
    {"HexPrefixEndingTheInput", "0x", false, 0},
    {"HexPrefixBeforeANonHexDigit", "0xg\n", false, 0},
    {"LargestInt", "2147483647\n", true, 2147483647},
    {"SmallestInt", "-2147483648\n", true, -2147483647 - 1},
    {"LargestIntInHex", "0x7fffffff\n", true, 2147483647},
    {"AboveInt", "2147483648\n", false, 0},
    {"BelowInt", "-2147483649\n", false, 0},
    {"AboveIntInHex", "0x80000000\n", false, 0},
    {"FarAboveInt", "99999999999999999999999\n", false, 0},
    {"ZeroByteAfterTheNumber", std::string("42\0abc\n", 7), false, 0},
    {"ZeroByteBeforeTheLineFeed", std::string("42\0\n", 4), false, 0},
};

const DoubleCase kDoubleLines[] = {
    {"Fraction", "3.5\n", true, 3.5},
    {"BlanksBefore", "  2.5\n", true, 2.5},
    {"WholeNumber", "5\n", true, 5.0},
    {"PointWithoutFraction", "5.\n", true, 5.0},
    {"FractionWithoutWholePart", "-.5\n", true, -0.5},
    {"Exponent", "1e3\n", true, 1000.0},
    {"CapitalExponentWithSign", "1E-2\n", true, 0.01},
    {"SignsEverywhere", "+2.5e+1\n", true, 25.0},
    {"MinusZero", "-0\n", true, -0.0},
    {"LargestDouble", "1.7976931348623157e308\n", true, DBL_MAX},
    {"SubnormalKept", "1e-310\n", true, 1e-310},
    {"BelowTheSmallestDoubleIsZero", "1e-400\n", true, 0.0},
    {"LastLineWithoutLineFeed", "1.5", true, 1.5},
    {"DecimalComma", "3,14\n", false, 0},
    {"BlankAfter", "2.5 \n", false, 0},
    {"PointOnly", ".\n", false, 0},
    {"SignOnly", "-\n", false, 0},
    {"EmptyLine", "\n", false, 0},
    {"NoInput", "", false, 0},
    {"ExponentWithoutDigits", "1e\n", false, 0},
    {"ExponentSignWithoutDigits", "1e+\n", false, 0},
    {"ExponentWithoutANumber", "e5\n", false, 0},
    {"TwoNumbers", "1 2\n", false, 0},
    {"HexReal", "0x1p3\n", false, 0},
    {"Hex", "0x10\n", false, 0},
    {"Infinity", "inf\n", false, 0},
    {"NegativeInfinityInFull", "-infinity\n", false, 0},
    {"NotANumber", "nan\n", false, 0},
    {"AboveDouble", "1.8e308\n", false, 0},
    {"FarAboveDouble", "1e400\n", false, 0},
    {"FarBelowDouble", "-1e400\n", false, 0},
    {"ZeroByteAfterTheNumber", std::string("2.5\0x\n", 6), false, 0},
};

using IntRoutine = int (*)(int*);
using DoubleRoutine = int (*)(double*);

struct IntRoutineCase {
    const char* name;
    IntRoutine read;
};

struct DoubleRoutineCase {
    const char* name;
    DoubleRoutine read;
};

template <typename Routine>
void PrintTo(const Routine& routine, std::ostream* os)
    requires requires { routine.read; }
{
    *os << routine.name;
}

class IntLine : public testing::TestWithParam<std::tuple<IntRoutineCase, IntCase>> {};
class DoubleLine : public testing::TestWithParam<std::tuple<DoubleRoutineCase, DoubleCase>> {};

TEST_P(IntLine, JudgesTheLine)
{
    const auto& [routine, c] = GetParam();
    feedStdin(c.line);
    int value = -12345;
    const int result = routine.read(&value);
    if (c.accepted) {
        EXPECT_EQ(result, 1) << routine.name << " refused " << course::escaped(c.line);
        EXPECT_EQ(value, c.value) << routine.name << " read " << course::escaped(c.line);
    } else {
        EXPECT_EQ(result, 0) << routine.name << " accepted " << course::escaped(c.line)
                             << " as " << value;
        EXPECT_EQ(value, -12345) << routine.name << " changed the number it refused";
    }
}

TEST_P(DoubleLine, JudgesTheLine)
{
    const auto& [routine, c] = GetParam();
    feedStdin(c.line);
    double value = -12345.0;
    const int result = routine.read(&value);
    if (c.accepted) {
        EXPECT_EQ(result, 1) << routine.name << " refused " << course::escaped(c.line);
        EXPECT_DOUBLE_EQ(value, c.value) << routine.name << " read " << course::escaped(c.line);
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << "sign of " << value;
    } else {
        EXPECT_EQ(result, 0) << routine.name << " accepted " << course::escaped(c.line)
                             << " as " << value;
        EXPECT_EQ(value, -12345.0) << routine.name << " changed the number it refused";
    }
}

// Names such as nextInt1_HexPrefixWithoutDigits: the routine and the row.
template <typename Param>
std::string lineCaseName(const testing::TestParamInfo<Param>& param)
{
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

INSTANTIATE_TEST_SUITE_P(
    Routines, IntLine,
    testing::Combine(testing::Values(IntRoutineCase{"nextInt", nextInt},
                                     IntRoutineCase{"nextInt1", nextInt1}),
                     testing::ValuesIn(kIntLines)),
    lineCaseName<IntLine::ParamType>);

INSTANTIATE_TEST_SUITE_P(
    Routines, DoubleLine,
    testing::Combine(testing::Values(DoubleRoutineCase{"nextDouble", nextDouble},
                                     DoubleRoutineCase{"nextDouble1", nextDouble1}),
                     testing::ValuesIn(kDoubleLines)),
    lineCaseName<DoubleLine::ParamType>);

// What the routines leave in the stream for the next read.

TEST(LineRoutines, ConsumeTheWholeLineWithItsLineFeed)
{
    feedStdin("12\n13\n");
    int n = 0;
    ASSERT_EQ(nextInt(&n), 1);
    EXPECT_EQ(restOfStdin(), "13\n");
}

TEST(LineRoutines, ReadA79CharacterLineAndThenItsLineFeedAsAnEmptyLine)
{
    feedStdin(std::string(78, ' ') + "7\n");
    int n = 0;
    ASSERT_EQ(nextInt(&n), 1);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(nextInt(&n), 0) << "the left-over line feed is an empty line";
    EXPECT_EQ(restOfStdin(), "");
}

TEST(LineRoutines, JudgeALongerLineIn79CharacterPieces)
{
    feedStdin(std::string(79, ' ') + "5\n" + std::string(79, ' ') + "2.5\n");
    int n = 0;
    EXPECT_EQ(nextInt(&n), 0) << "first piece: blanks only";
    ASSERT_EQ(nextInt(&n), 1) << "second piece: the rest of the line";
    EXPECT_EQ(n, 5);
    double d = 0;
    EXPECT_EQ(nextDouble(&d), 0);
    ASSERT_EQ(nextDouble(&d), 1);
    EXPECT_EQ(d, 2.5);
}

TEST(LineRoutines, RefuseAtTheEndOfInputOnEveryCall)
{
    feedStdin("1\n");
    int n = 0;
    double d = 0;
    ASSERT_EQ(nextInt(&n), 1);
    EXPECT_EQ(nextInt(&n), 0);
    EXPECT_EQ(nextDouble(&d), 0);
    EXPECT_EQ(nextInt(&n), 0);
    EXPECT_TRUE(std::feof(stdin));
}

TEST(StreamRoutines, SkipEmptyLinesAndLeaveTheLineFeedUnread)
{
    feedStdin("\n\n12\n");
    int n = 0;
    ASSERT_EQ(nextInt1(&n), 1);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(restOfStdin(), "\n");

    feedStdin("\n  \n2.5\n");
    double d = 0;
    ASSERT_EQ(nextDouble1(&d), 1);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(restOfStdin(), "\n");
}

TEST(StreamRoutines, DropTheRestOfARefusedLineButNotItsLineFeed)
{
    feedStdin("12 13\nabc\n7\n");
    int n = 0;
    EXPECT_EQ(nextInt1(&n), 0);
    EXPECT_EQ(std::getchar(), '\n');
    std::ungetc('\n', stdin);
    EXPECT_EQ(nextInt1(&n), 0);
    ASSERT_EQ(nextInt1(&n), 1);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(restOfStdin(), "\n");
}

TEST(StreamRoutines, DropALineLongerThanTheDiscardBuffer)
{
    feedStdin("5" + std::string(500, 'x') + "\n9\n");
    int n = 0;
    EXPECT_EQ(nextInt1(&n), 0);
    ASSERT_EQ(nextInt1(&n), 1);
    EXPECT_EQ(n, 9);

    feedStdin("2.5" + std::string(500, ' ') + "\n-1\n");
    double d = 0;
    EXPECT_EQ(nextDouble1(&d), 0);
    ASSERT_EQ(nextDouble1(&d), 1);
    EXPECT_EQ(d, -1.0);
}

// After the leading blanks, a rest of 79 characters fits; zeros before
// the number do not change it, they only make it longer.
TEST(StreamRoutines, TakeA79CharacterRestAfterTheBlanks)
{
    const std::string blanks(10, ' ');
    feedStdin(blanks + std::string(78, '0') + "7\n9\n");
    int n = 0;
    ASSERT_EQ(nextInt1(&n), 1) << "79 characters after the blanks";
    EXPECT_EQ(n, 7);
    ASSERT_EQ(nextInt1(&n), 1);
    EXPECT_EQ(n, 9);

    feedStdin(blanks + std::string(76, '0') + "2.5\n-1\n");
    double d = 0;
    ASSERT_EQ(nextDouble1(&d), 1) << "79 characters after the blanks";
    EXPECT_EQ(d, 2.5);
    ASSERT_EQ(nextDouble1(&d), 1);
    EXPECT_EQ(d, -1.0);
}

TEST(StreamRoutines, RefuseAtTheEndOfInput)
{
    feedStdin("\n \n\n");
    int n = 0;
    double d = 0;
    EXPECT_EQ(nextInt1(&n), 0);
    EXPECT_EQ(nextDouble1(&d), 0);
}

// nextLine

TEST(NextLine, ReadsLinesWithoutTheirLineFeed)
{
    feedStdin("Kobyla ma maly bok\n\nposledni");
    char text[80];
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "Kobyla ma maly bok");
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "") << "an empty line is an empty text";
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "posledni") << "the last line needs no line feed";
    EXPECT_EQ(nextLine(text), 0) << "end of input";
}

TEST(NextLine, TakesALineThatFillsTheBufferExactly)
{
    const std::string line(79, 'a');
    feedStdin(line + "\nb\n");
    char text[80];
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_EQ(text, line);
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "b");
}

// After a refusal the text is empty: nothing of the refused line is left.
TEST(NextLine, RefusesALineTooLongForTheBufferAndSkipsAllOfIt)
{
    for (std::size_t length : {80u, 81u, 500u}) {
        feedStdin(std::string(length, 'a') + "\nb\n");
        char text[80];
        EXPECT_EQ(nextLine(text), 0) << "line of " << length;
        EXPECT_STREQ(text, "") << "after the refused line of " << length;
        ASSERT_EQ(nextLine(text), 1) << "after the line of " << length;
        EXPECT_STREQ(text, "b");
    }
    feedStdin("abcdefgh");
    char small[8];
    EXPECT_EQ(nextLine(small), 0) << "7 characters fit in 8, 8 do not";
    EXPECT_STREQ(small, "");
}

TEST(NextLine, RefusesALineWithAZeroCharacter)
{
    feedStdin(std::string("ab\0cd\nb\n", 8));
    char text[80];
    EXPECT_EQ(nextLine(text), 0);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "b");
}

}  // namespace
