// Loops: the leap-year rule, the factorial in a loop and three ways of
// ending a series of numbers to add up.

#include <string>
#include <utility>

#include "dialogue.h"

namespace loops_test {

using course::kNotANumber;
using course::kInputEnded;

const std::string kAskYear = "=== C03a ===\n\nZadejte rok = ";

// printed: the year as the four-column field shows it.
course::DialogueCase year(std::string name, const std::string& input, const std::string& printed,
                          bool leap)
{
    const std::string verdict = leap ? " je prestupny \n\n" : " neni prestupny \n\n";
    // The line feed is added here, so rows give the bare year. Both verdicts are normal results
    // with status 0.
    return {std::move(name), "leapcheck", input + "\n", kAskYear + "\nRok " + printed + verdict,
            0};
}

// Up to 1582 every fourth year is leap, but only from year 8 on, so 1500 is leap and 4 is not.
// Later a century must divide by 400: 1900 fails, 2000 passes. Read as octal, 01900 would stop at
// the 9 and give 1. The last row is written out because year() sets neither status 1 nor a guard.
const course::DialogueCase kLeapcheck[] = {
    year("Gregorian2024DivisibleBy4", "2024", "2024", true),
    year("Gregorian2023", "2023", "2023", false),
    year("Gregorian1900DivisibleBy100", "1900", "1900", false),
    year("Gregorian1700DivisibleBy100", "1700", "1700", false),
    year("Gregorian2000DivisibleBy400", "2000", "2000", true),
    year("Gregorian1600DivisibleBy400", "1600", "1600", true),
    year("Gregorian1584FirstAfterTheSwitch", "1584", "1584", true),
    year("Julian1582LastBeforeTheSwitch", "1582", "1582", false),
    year("Julian1580", "1580", "1580", true),
    year("Julian1500DivisibleBy100", "1500", "1500", true),
    year("Julian8FirstLeapYear", "8", "   8", true),
    year("Julian4TooEarly", "4", "   4", false),
    year("Julian0", "0", "   0", false),
    year("JulianNegative", "-4", "  -4", false),
    year("FiveDigitsPrintInFull", "10000", "10000", true),
    year("LargestInt", "2147483647", "2147483647", false),
    year("SmallestInt", "-2147483648", "-2147483648", false),
    year("LeadingZerosDoNotCount", std::string(70, '0') + "2000", "2000", true),
    year("LeadingZeroIsNotOctal", "01900", "1900", false),
    year("LeadingZerosOfANegativeYear", "-" + std::string(200, '0') + "4", "  -4", false),
    {"YearAboveInt", "leapcheck", "2147483648\n", kAskYear + kNotANumber, 1,
     course::Guard::ScanfIntRange},
};

// firstReadRefused gets the program and the text it prints before its first read, and its cases
// join the table. If the prompt changes, kAskYear must follow, or those cases fail along with the
// rows.
INSTANTIATE_TEST_SUITE_P(Leapcheck, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kLeapcheck, course::firstReadRefused("leapcheck", kAskYear))),
                         course::caseName);

const std::string kAskN = "=== C03b ===\n\nZadejte prirozene cislo (max 12) n = ";

// Here the number was read properly and the program itself turns it down, so the status is 0. A
// failed read prints kNotANumber and ends with 1.
std::string notNatural(const std::string& n)
{
    return kAskN + "\n n = " + n + " neni prirozene cislo \n\n";
}

// 12! is 479001600 and fits in int; 13! is 6227020800 and does not. The number before the
// exclamation mark stands in a field of three columns after one blank, which explains the changing
// indent. 4294967301 is 2 to the 32nd plus 5: cut to 32 bits it would pass for 5 and print 120.
const course::DialogueCase kNfactloop[] = {
    {"OneMakesNoPass", "nfactloop", "1\n", kAskN + "\n   1! = 1 \n\n", 0},
    {"Five", "nfactloop", "5\n", kAskN + "\n   5! = 120 \n\n", 0},
    {"TwelveIsTheLargestThatFits", "nfactloop", "12\n", kAskN + "\n  12! = 479001600 \n\n", 0},
    {"ThirteenDoesNotFit", "nfactloop", "13\n", kAskN + "\n  13! se nevejde do typu int \n\n", 0},
    {"LargestIntDoesNotFit", "nfactloop", "2147483647\n",
     kAskN + "\n 2147483647! se nevejde do typu int \n\n", 0},
    {"ZeroRefusedWithStatus0", "nfactloop", "0\n", notNatural("0"), 0},
    {"NegativeRefusedWithStatus0", "nfactloop", "-3\n", notNatural("-3"), 0},
    {"NumberAboveInt", "nfactloop", "4294967301\n", kAskN + kNotANumber, 1,
     course::Guard::ScanfIntRange},
};

INSTANTIATE_TEST_SUITE_P(Nfactloop, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kNfactloop, course::firstReadRefused("nfactloop", kAskN))),
                         course::caseName);

// The value is text, so a row can expect a sum that no int holds.
std::string sum(const std::string& value) { return "suma = " + value + " \n\n"; }

const std::string kFive = "=== C03c ===\n\nZadejte 5 cisel \n";

// Nothing is printed between the reads, so the layout of the input does not change the output.
// Five times 2147483647 is 10737418235, which needs a sum wider than int. The x after the sixth
// number is never reached, while a fault among the first five ends the program with status 1 and
// no partial sum.
const course::DialogueCase kSumfive[] = {
    {"OneNumberALine", "sumfive", "1\n2\n3\n4\n5\n", kFive + sum("15"), 0},
    {"AllOnOneLine", "sumfive", "1 2 3 4 5\n", kFive + sum("15"), 0},
    {"ReadsExactlyFive", "sumfive", "1 2 3 4 5 6 x\n", kFive + sum("15"), 0},
    {"SumAboveInt", "sumfive", "2147483647 2147483647 2147483647 2147483647 2147483647\n",
     kFive + sum("10737418235"), 0},
    {"SumBelowInt", "sumfive", "-2147483648 -2147483648 -2147483648 -2147483648 -2147483648\n",
     kFive + sum("-10737418240"), 0},
    {"InputEndsAfterThree", "sumfive", "1 2 3\n", kFive + kInputEnded, 1},
    {"LettersAfterTwo", "sumfive", "1 2 tri\n", kFive + kNotANumber, 1},
};

INSTANTIATE_TEST_SUITE_P(Sumfive, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kSumfive, course::firstReadRefused("sumfive", kFive))),
                         course::caseName);

const std::string kAskCount = "=== C03d ===\n\nZadejte pocet cisel = ";

// The program repeats the count before it reads the series, so this text appears even when the
// count is zero or negative.
std::string numbersOf(const std::string& count)
{
    return kAskCount + "\nZadejte " + count + " cisel \n";
}

// After a count of -2 the x stays unread; a single read would meet it and end with status 1. With
// the largest count the loop must stop at the first read that finds no input, not run through its
// two thousand million rounds.
const course::DialogueCase kSumcount[] = {
    {"ThreeNumbers", "sumcount", "3\n10\n-4\n7\n", numbersOf("3") + sum("13"), 0},
    {"ZeroCountReadsNothing", "sumcount", "0\n5\n", numbersOf("0") + sum("0"), 0},
    {"NegativeCountReadsNothing", "sumcount", "-2\nx\n", numbersOf("-2") + sum("0"), 0},
    {"SumAboveInt", "sumcount", "3\n2147483647 2147483647 2147483647\n",
     numbersOf("3") + sum("6442450941"), 0},
    {"LettersForTheCount", "sumcount", "tri\n", kAskCount + kNotANumber, 1},
    {"InputEndsBeforeTheLast", "sumcount", "3\n1\n2\n", numbersOf("3") + kInputEnded, 1},
    {"LargestCountEndsWithTheInput", "sumcount", "2147483647\n1 2\n",
     numbersOf("2147483647") + kInputEnded, 1},
    {"LettersInTheSeries", "sumcount", "3\n1\ndva\n", numbersOf("3") + kNotANumber, 1},
};

INSTANTIATE_TEST_SUITE_P(Sumcount, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kSumcount, course::firstReadRefused("sumcount", kAskCount))),
                         course::caseName);

const std::string kSeries = "=== C03e ===\n\nZadejte radu cisel zakoncenou nulou \n";

// In OnlyZeroEnds the running sum is 0 after 5 and -5, yet the series goes on to 3: the number
// entered ends it, not the sum. Twice 2147483647 is 4294967294, which would show as -2 if the sum
// were kept in 32 bits. Without a closing zero no sum is printed.
const course::DialogueCase kSumtozero[] = {
    {"ZeroFirst", "sumtozero", "0\n", kSeries + sum("0"), 0},
    {"OnlyZeroEnds", "sumtozero", "5\n-5\n3\n0\n", kSeries + sum("3"), 0},
    {"NothingAfterZeroIsRead", "sumtozero", "1 2 0 x\n", kSeries + sum("3"), 0},
    {"SumAboveInt", "sumtozero", "2147483647 2147483647 0\n", kSeries + sum("4294967294"), 0},
    {"InputEndsWithoutZero", "sumtozero", "1 2 3\n", kSeries + kInputEnded, 1},
    {"LettersInTheSeries", "sumtozero", "1 x 0\n", kSeries + kNotANumber, 1},
    {"NumberAboveInt", "sumtozero", "1 2147483648 0\n", kSeries + kNotANumber, 1,
     course::Guard::ScanfIntRange},
};

// Row names such as SumAboveInt recur in several tables; the prefix given first here keeps the
// full test names apart.
INSTANTIATE_TEST_SUITE_P(Sumtozero, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kSumtozero, course::firstReadRefused("sumtozero", kSeries))),
                         course::caseName);

}  // namespace loops_test
