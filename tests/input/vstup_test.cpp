// The checked input routines, read from a prepared standard input.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

#include "dialogue.h"
#include "line_cases.h"
#include "program_runner.h"
#include "standard_input.h"
#include "vstup.h"

namespace vstup_test {

// What is left of standard input after a read.
std::string restOfStdin()
{
    std::string rest;
    // c stays an int until it has been compared with EOF: narrowed to char first, a byte of 255
    // could pass for the end of input. The loop drains the stream, so a test calls this last or
    // feeds a new input afterwards.
    for (int c = std::getchar(); c != EOF; c = std::getchar())
        rest += static_cast<char>(c);
    return rest;
}

using IntRoutine = int (*)(int*);
using DoubleRoutine = int (*)(double*);

// The name goes into test names and failure messages. The pointer lets one test body run every
// routine of this signature.
struct IntRoutineCase {
    const char* name;
    IntRoutine read;
};

struct DoubleRoutineCase {
    const char* name;
    DoubleRoutine read;
};

// One printer serves both case structs. The constraint admits only types with a read member, so
// GoogleTest keeps its own way of printing other parameters.
template <typename Routine>
void PrintTo(const Routine& routine, std::ostream* os)
    requires requires { routine.read; }
{
    *os << routine.name;
}

// A parameter is a pair of routine and line, so both routines of a type are held to the same
// verdict on the same text.
class IntLine : public testing::TestWithParam<std::tuple<IntRoutineCase, IntCase>> {};
class DoubleLine : public testing::TestWithParam<std::tuple<DoubleRoutineCase, DoubleCase>> {};

TEST_P(IntLine, JudgesTheLine)
{
    const auto& [routine, c] = GetParam();
    feedStdin(c.line);
    // A marker value: if it is still there after a refusal, the routine stored nothing, not even
    // the digits it may have parsed before the fault.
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
        // Minus zero equals zero in a comparison, so only the sign bit shows whether the sign of a
        // line such as -0 was kept.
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
    // GoogleTest accepts only letters, digits and underscores here and wants each name once per
    // suite, so a row's name must be unique in its table.
    return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
}

// The shared rows cover only the verdict and the value. What the two kinds of routine leave in the
// stream differs and has its own tests below.
const IntRoutineCase kIntRoutines[] = {{"nextInt", nextInt}, {"nextInt1", nextInt1}};
const DoubleRoutineCase kDoubleRoutines[] = {{"nextDouble", nextDouble},
                                             {"nextDouble1", nextDouble1}};

INSTANTIATE_TEST_SUITE_P(Routines, IntLine,
                         testing::ValuesIn(course::everyPair(kIntRoutines, kIntLines)),
                         lineCaseName<IntLine::ParamType>);

INSTANTIATE_TEST_SUITE_P(Routines, DoubleLine,
                         testing::ValuesIn(course::everyPair(kDoubleRoutines, kDoubleLines)),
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
    // 78 blanks and the 7 make 79 characters, all that one read takes. The line feed is the 80th,
    // so the second call finds it alone.
    feedStdin(std::string(78, ' ') + "7\n");
    int n = 0;
    ASSERT_EQ(nextInt(&n), 1);
    EXPECT_EQ(n, 7);
    EXPECT_EQ(nextInt(&n), 0) << "the left-over line feed is an empty line";
    EXPECT_EQ(restOfStdin(), "");
}

TEST(LineRoutines, JudgeALongerLineIn79CharacterPieces)
{
    // The 79 blanks fill the first read exactly, and the number begins the second. The real line
    // is built the same way and starts only once the 5 and its line feed are gone.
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
    // Confirms that the refusals above came from the end of the stream and not from a line that
    // was judged bad.
    EXPECT_TRUE(std::feof(stdin));
}

TEST(StreamRoutines, SkipEmptyLinesAndLeaveTheLineFeedUnread)
{
    feedStdin("\n\n12\n");
    int n = 0;
    ASSERT_EQ(nextInt1(&n), 1);
    EXPECT_EQ(n, 12);
    EXPECT_EQ(restOfStdin(), "\n");

    // A line of blanks is skipped like an empty one. The new feed also drops the line feed that
    // restOfStdin has already taken from the old stream.
    feedStdin("\n  \n2.5\n");
    double d = 0;
    ASSERT_EQ(nextDouble1(&d), 1);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(restOfStdin(), "\n");
}

TEST(StreamRoutines, DropTheRestOfARefusedLineButNotItsLineFeed)
{
    // The first call drops all of "12 13" and stops before its line feed. The test takes that
    // character to look at it and puts it back, so the next call starts on "\nabc" as it would in
    // a program.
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
    // Were only part of the 501 characters dropped, the next call would meet the remaining x and
    // refuse instead of returning 9.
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
    // Skipping blanks must stop at the end of input. Both routines return 0 here, the second on a
    // stream that is already used up.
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
    // 79 characters and the closing zero fill the 80. The line feed must be taken too, or the next
    // read would return an empty line instead of "b".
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
    // 80 is the first length that does not fit, and 500 runs over the buffer several times. The
    // array is not initialised, so the empty text must have been written by nextLine itself.
    for (std::size_t length : {80u, 81u, 500u}) {
        feedStdin(std::string(length, 'a') + "\nb\n");
        char text[80];
        EXPECT_EQ(nextLine(text), 0) << "line of " << length;
        EXPECT_STREQ(text, "") << "after the refused line of " << length;
        ASSERT_EQ(nextLine(text), 1) << "after the line of " << length;
        EXPECT_STREQ(text, "b");
    }
    feedStdin("abcdefgh");
    // The call passes no size, yet the limit follows the array: 79 characters in the arrays of 80,
    // 7 in this one.
    char small[8];
    EXPECT_EQ(nextLine(small), 0) << "7 characters fit in 8, 8 do not";
    EXPECT_STREQ(small, "");
}

TEST(NextLine, RefusesALineWithAZeroCharacter)
{
    // The explicit length 8 keeps the bytes after the zero; built from the literal alone, the
    // string would end at "ab". Stored as text, such a line would look like "ab" too, which is why
    // it is refused whole.
    feedStdin(std::string("ab\0cd\nb\n", 8));
    char text[80];
    EXPECT_EQ(nextLine(text), 0);
    EXPECT_STREQ(text, "");
    ASSERT_EQ(nextLine(text), 1);
    EXPECT_STREQ(text, "b");
}

}  // namespace vstup_test
