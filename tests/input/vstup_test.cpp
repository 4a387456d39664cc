// The checked input routines, read from a prepared standard input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>

#include <unistd.h>

#include "program_runner.h"
#include "vstup.h"

namespace {

// Replaces standard input with a file that holds the given text. The file
// is this process's own (tests may run side by side) and is gone once read.
void feedStdin(std::string_view text)
{
    const std::string path = testing::TempDir() + "vstup_test_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr) << "cannot reopen stdin";
    std::remove(path.c_str());
}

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
    {"42\n", true, 42},
    {"   42\n", true, 42},
    {"\t42\n", true, 42},
    {"42", true, 42},  // the last line needs no line feed
    {"42 \n", false, 0},
    {"\n", false, 0},
    {"   \n", false, 0},
    {"", false, 0},
    {"abc\n", false, 0},
    {"12 13\n", false, 0},
    {"3.5\n", false, 0},
    {"0x1F\n", true, 31},
    {"0X1f\n", true, 31},
    {"010\n", true, 8},
    {"-0x10\n", true, -16},
    {"+7\n", true, 7},
    {"-0\n", true, 0},
    {"08\n", false, 0},
    {"- 5\n", false, 0},
    {"0x\n", false, 0},
    {"0xg\n", false, 0},
    {"2147483647\n", true, 2147483647},
    {"-2147483648\n", true, -2147483647 - 1},
    {"0x7fffffff\n", true, 2147483647},
    {"2147483648\n", false, 0},
    {"-2147483649\n", false, 0},
    {"0x80000000\n", false, 0},
    {"99999999999999999999999\n", false, 0},
    {std::string("42\0abc\n", 7), false, 0},
    {std::string("42\0\n", 4), false, 0},
};

const DoubleCase kDoubleLines[] = {
    {"3.5\n", true, 3.5},
    {"  2.5\n", true, 2.5},
    {"5\n", true, 5.0},
    {"5.\n", true, 5.0},
    {"-.5\n", true, -0.5},
    {"1e3\n", true, 1000.0},
    {"1E-2\n", true, 0.01},
    {"+2.5e+1\n", true, 25.0},
    {"-0\n", true, -0.0},
    {"1e-400\n", true, 0.0},  // too small: rounds to zero as %lf does
    {"1.5", true, 1.5},
    {"3,14\n", false, 0},
    {"2.5 \n", false, 0},
    {".\n", false, 0},
    {"-\n", false, 0},
    {"\n", false, 0},
    {"", false, 0},
    {"1e\n", false, 0},
    {"1e+\n", false, 0},
    {"e5\n", false, 0},
    {"1 2\n", false, 0},
    {"0x1p3\n", false, 0},
    {"0x10\n", false, 0},
    {"inf\n", false, 0},
    {"-infinity\n", false, 0},
    {"nan\n", false, 0},
    {"1e400\n", false, 0},
    {"-1e400\n", false, 0},
    {std::string("2.5\0x\n", 6), false, 0},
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
    }
}

// Names such as nextInt1_line7: the routine and the row of its table.
template <std::size_t Rows, typename Param>
std::string lineCaseName(const testing::TestParamInfo<Param>& param)
{
    return std::string(std::get<0>(param.param).name) + "_line"
        + std::to_string(param.index % Rows);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, IntLine,
    testing::Combine(testing::Values(IntRoutineCase{"nextInt", nextInt},
                                     IntRoutineCase{"nextInt1", nextInt1}),
                     testing::ValuesIn(kIntLines)),
    (lineCaseName<std::size(kIntLines), IntLine::ParamType>));

INSTANTIATE_TEST_SUITE_P(
    Routines, DoubleLine,
    testing::Combine(testing::Values(DoubleRoutineCase{"nextDouble", nextDouble},
                                     DoubleRoutineCase{"nextDouble1", nextDouble1}),
                     testing::ValuesIn(kDoubleLines)),
    (lineCaseName<std::size(kDoubleLines), DoubleLine::ParamType>));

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

// Za uvodnimi mezerami se vejde zbytek radku o 79 znacich; nuly na
// zacatku cislo nezmeni, jen ho prodlouzi.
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

TEST(NextLine, RefusesALineTooLongForTheBufferAndSkipsAllOfIt)
{
    for (std::size_t length : {80u, 81u, 500u}) {
        feedStdin(std::string(length, 'a') + "\nb\n");
        char text[80];
        EXPECT_EQ(nextLine(text), 0) << "line of " << length;
        ASSERT_EQ(nextLine(text), 1) << "after the line of " << length;
        EXPECT_STREQ(text, "b");
    }
    feedStdin("abcdefgh");
    char small[8];
    EXPECT_EQ(nextLine(small), 0) << "7 characters fit in 8, 8 do not";
}

TEST(NextLine, RefusesALineWithAZeroCharacter)
{
    feedStdin(std::string("ab\0cd\nb\n", 8));
    char text[80];
    EXPECT_EQ(nextLine(text), 0);
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "b");
}

}  // namespace
