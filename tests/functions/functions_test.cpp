// Reading functions that end the program on a number that is not
// positive, and computing functions: the factorial and the greatest
// common divisor by subtraction.

#include <string>
#include <utility>

#include "dialogue.h"

namespace functions_test {

using course::kNotANumber;
using course::kInputEnded;

// The constants here are pieces of the exact output a run must print. Typed numbers never appear
// in them, so a prompt is followed directly by whatever the program prints next.
const std::string kFactStart = "=== C04a ===\n\n";
const std::string kAskN = "Zadejte prirozene cislo (max 12) n = ";

// One accepted round, prompt included; the value is passed as text, so the test repeats no
// computation of its own.
std::string factorial(const std::string& n, const std::string& value)
{
    return kAskN + "\n " + n + "! = " + value + " \n\n";
}

// A refused round starts its message right after the prompt, without the line feed that an
// accepted round has.
std::string refusedN(const std::string& n)
{
    return kAskN + "n = " + n + " neni prirozene cislo \n\n";
}

// The number after the expected output is the exit status. 13! = 6227020800 exceeds 2147483647,
// yet it ends with 0 and the next number is still read, whereas 0 or -2 ends the run with 1. "010"
// must give 10!, as octal it would be 8! = 40320. 4294967301 is 2^32 + 5, which taken modulo 2^32
// would pass as 5.
const course::DialogueCase kNfactfunc[] = {
    {"FiveThenOne", "nfactfunc", "5\n1\n",
     kFactStart + factorial("5", "120") + factorial("1", "1"), 0},
    {"TwelveIsTheLargestThatFits", "nfactfunc", "12\n2\n",
     kFactStart + factorial("12", "479001600") + factorial("2", "2"), 0},
    {"ThirteenDoesNotFitAndTheDialogueGoesOn", "nfactfunc", "13\n3\n",
     kFactStart + kAskN + "\n 13! se nevejde do typu int \n\n" + factorial("3", "6"), 0},
    {"TwelveAtTheSecondRead", "nfactfunc", "3\n12\n",
     kFactStart + factorial("3", "6") + factorial("12", "479001600"), 0},
    {"ThirteenAtTheSecondRead", "nfactfunc", "3\n13\n",
     kFactStart + factorial("3", "6") + kAskN + "\n 13! se nevejde do typu int \n\n", 0},
    {"LeadingZeroIsStillDecimal", "nfactfunc", "010\n3\n",
     kFactStart + factorial("10", "3628800") + factorial("3", "6"), 0},
    {"TwoNumbersOnOneLine", "nfactfunc", "4 6\n",
     kFactStart + factorial("4", "24") + factorial("6", "720"), 0},
    {"ZeroAtTheFirstRead", "nfactfunc", "0\n5\n", kFactStart + refusedN("0"), 1},
    {"NegativeAtTheSecondRead", "nfactfunc", "5\n-2\n",
     kFactStart + factorial("5", "120") + refusedN("-2"), 1},
    {"InputEndsBeforeTheSecond", "nfactfunc", "5\n",
     kFactStart + factorial("5", "120") + kAskN + kInputEnded, 1},
    {"NumberAboveInt", "nfactfunc", "4294967301\n", kFactStart + kAskN + kNotANumber, 1,
     course::Guard::ScanfIntRange},
};

INSTANTIATE_TEST_SUITE_P(Nfactfunc, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kNfactfunc,
                             course::firstReadRefused("nfactfunc", kFactStart + kAskN))),
                         course::caseName);

const std::string kDivisorStart = "=== C04b ===\n\n";
const std::string kAskPositive = "Zadejte kladne cele cislo n = ";
// An accepted first number prints nothing, so the two prompts stand side by side.
const std::string kBothAsked = kDivisorStart + kAskPositive + kAskPositive;
const std::string kNotPositive = "\nChyba, neni kladne cele cislo \n\n";

// Builds the rows that succeed. It reads kBothAsked while the table below is being initialized, so
// that string must stay defined above the table.
course::DialogueCase divisor(std::string name, std::string input, const std::string& result)
{
    return {std::move(name), "commondivisor", std::move(input),
            kBothAsked + "\nNejmensi spolecny delitel = " + result + " \n\n", 0};
}

// A zero at the first read is refused before the second prompt, so that row expects one prompt; a
// bad second number expects both. For the coprime pair, 1000000007 - 999999999 = 8, 999999999
// comes down to 7, and 8 - 7 = 1.
const course::DialogueCase kCommondivisor[] = {
    divisor("Of12And18", "12\n18\n", "6"),
    divisor("Of35And14", "35\n14\n", "7"),
    divisor("EqualNumbers", "7\n7\n", "7"),
    divisor("CoprimeNumbers", "1000000007 999999999\n", "1"),
    // The longest walks of the subtraction: more than two billion steps.
    divisor("OneAndLargestInt", "1\n2147483647\n", "1"),
    divisor("LargestIntAndOne", "2147483647\n1\n", "1"),
    {"ZeroAtTheFirstRead", "commondivisor", "0\n5\n",
     kDivisorStart + kAskPositive + kNotPositive, 1},
    {"NegativeAtTheSecondRead", "commondivisor", "5\n-3\n", kBothAsked + kNotPositive, 1},
    {"NumberAboveIntAtTheSecondRead", "commondivisor", "6 2147483648\n",
     kBothAsked + kNotANumber, 1, course::Guard::ScanfIntRange},
};

// The shared first-read cases get the heading and a single prompt, not kBothAsked, because the
// second prompt comes only after an accepted number.
INSTANTIATE_TEST_SUITE_P(Commondivisor, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCommondivisor,
                             course::firstReadRefused("commondivisor",
                                                      kDivisorStart + kAskPositive))),
                         course::caseName);

}  // namespace functions_test
