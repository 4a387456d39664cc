// reversal reads and lists everything in main. funcreverse, heapreverse,
// heapreverseout and splitreverse share one dialogue after their opening
// texts, so one table of that dialogue runs against all four.

#include <climits>
#include <iterator>
#include <string>
#include <vector>

#include "dialogue.h"
#include "reversal_texts.h"

namespace reversal_test {

using namespace reversal;

// Answers that the count or a number of the series is refused for.
struct Refusal {
    std::string name;
    // Everything typed, the count line included, also where only a later number is refused.
    std::string input;
};

// Some inputs go on with good numbers after the bad count line, so a program that let "3 " or "2
// 3" pass would carry on to a listing and fail the comparison.
const Refusal kRefusedCounts[] = {
    {"CountNotANumber", "abc\n"},
    {"CountWithABlankAfterIt", "3 \n1\n2\n3\n"},
    {"TwoNumbersOnTheCountLine", "2 3\n1\n2\n"},
    {"CountOutsideInt", "2147483648\n"},
    {"CountHexPrefixWithoutDigits", "0x\n"},
    {"CountLineEmpty", "\n3\n"},
    {"NoInputAtAll", ""},
};

// Each count here is valid, so the refusal comes from the series. Input that ends after two of
// three numbers gets the same message as a wrong number.
const Refusal kRefusedNumbers[] = {
    {"NumberNotANumber", "3\n1\nx\n3\n"},
    {"TwoNumbersOnALine", "3\n1 2\n3\n"},
    {"NumberWithABlankAfterIt", "2\n1 \n2\n"},
    {"NumberWithAFraction", "2\n1\n2.5\n"},
    {"InputEndsInTheSeries", "3\n1\n2\n"},
};

// A typed series worth listing, with the numbers the program reads from it.
struct Series {
    std::string name;
    std::string input;
    // Must hold as many numbers as the count in the input announces; the expected listing is built
    // from these alone.
    std::vector<int> numbers;
};

// The notations follow the C prefixes: 0x10 is read as 16, 010 as 8, and the count 0x14 as 20, the
// largest allowed. The last series ends without a line feed, and its final number must still
// count.
const Series kSeries[] = {
    {"One", answers({-7}), {-7}},
    {"Three", answers({1, 2, 3}), {1, 2, 3}},
    {"FiveInSeveralNotations", "5\n1\n-2\n0x10\n010\n2147483647\n",
     {1, -2, 16, 8, INT_MAX}},
    {"Twenty", answers(oneTo(20)), oneTo(20)},
    {"CountTwentyInHex", "0x14\n" + numberLines(oneTo(20)), oneTo(20)},
    {"LastLineWithoutLineFeed", "2\n1\n2", {1, 2}},
};

// reversal

const std::string kReversalStart = " === C06a ===\n\n Otoc pole \n\n" + kAskCount;
const std::string kCountNotANumber = " Chyba - Zadany udaj neni cislo\n\n";
// Differs from the message for the count only in lacking the leading blank; the comparison needs
// both forms.
const std::string kNumberNotANumber = "Chyba - Zadany udaj neni cislo\n\n";
const std::string kTooMany = "\n Chyba - max pocet cisel = 20 \n\n";

// Each number with the position it was typed at, each line above the
// lines of the numbers typed before it.
std::string typedListing(const std::vector<int>& typed)
{
    std::string lines;
    // Inserting at the front turns the order round while each number keeps its index: 1, 2, 3
    // gives pole[2] = 3, then pole[1] = 2, then pole[0] = 1.
    for (std::size_t position = 0; position < typed.size(); ++position)
        lines.insert(0, listingLine(position, typed[position]));
    return kListingHead + lines + kListingEnd;
}

// For a count of zero or less, reversal still asks for the numbers, reads none and prints the
// heading and the end with no lines between.
const std::string kEmptyListing = kAskNumbers + kListingHead + kListingEnd;

std::vector<course::DialogueCase> reversalCases()
{
    // ExampleThree is written out by hand, so a mistake in typedListing cannot hide in both the
    // expected text and its check.
    std::vector<course::DialogueCase> cases = {
        {"CountZeroListsNothing", "reversal", "0\n", kReversalStart + kEmptyListing, 0},
        {"NegativeCountListsNothing", "reversal", "-3\n", kReversalStart + kEmptyListing, 0},
        {"SmallestIntCountListsNothing", "reversal", "-2147483648\n",
         kReversalStart + kEmptyListing, 0},
        {"CountTwentyOneRefused", "reversal", "21\n", kReversalStart + kTooMany, 1},
        {"ExampleThree", "reversal", "3\n1\n2\n3\n",
         kReversalStart + kAskNumbers
             + "\n Vypis cisel v obracenem poradi \n\n"
               "pole[2] = 3 \npole[1] = 2 \npole[0] = 1 \n \n",
         0},
    };
    for (const Series& s : kSeries)
        cases.push_back({s.name, "reversal", s.input,
                         kReversalStart + kAskNumbers + typedListing(s.numbers), 0});
    // A refused count ends the dialogue before the numbers are asked for; a refused number ends it
    // after that prompt and before any listing.
    for (const Refusal& r : kRefusedCounts)
        cases.push_back({r.name, "reversal", r.input, kReversalStart + kCountNotANumber, 1});
    for (const Refusal& r : kRefusedNumbers)
        cases.push_back({r.name, "reversal", r.input,
                         kReversalStart + kAskNumbers + kNumberNotANumber, 1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Reversal, Dialogue, testing::ValuesIn(reversalCases()),
                         course::caseName);

// funcreverse, heapreverse, heapreverseout, splitreverse

// The dialogue from the prompt for the count on.
struct Listing {
    std::string name;
    std::string input;
    // Leaves out the program's opening texts, which functionCases puts in front, so one entry
    // serves all four programs.
    std::string output;
    int status;
};

// Unlike reversal, these programs refuse zero and negative counts. The entry for 21 supplies all
// 21 numbers, so running out of input cannot be the cause of its refusal.
const Refusal kCountsOutOfRange[] = {
    {"CountZero", "0\n1\n"},
    {"CountNegative", "-1\n1\n"},
    {"CountSmallestInt", "-2147483648\n"},
    {"CountTwentyOne", "21\n" + numberLines(oneTo(21))},
};

// Listings written out in full, not composed by the program's own counting.
const Listing kListedDialogues[] = {
    {"ExampleThree", "3\n1\n2\n3\n",
     kAskCount + kAskNumbers
         + "\n Vypis cisel v obracenem poradi \n\n"
           "pole[0] = 3 \npole[1] = 2 \npole[2] = 1 \n \n",
     0},
    {"ExampleFiveMiddleStays", "5\n1\n2\n3\n4\n5\n",
     kAskCount + kAskNumbers
         + "\n Vypis cisel v obracenem poradi \n\n"
           "pole[0] = 5 \npole[1] = 4 \npole[2] = 3 \npole[3] = 2 \npole[4] = 1 \n \n",
     0},
};

std::vector<Listing> functionDialogues()
{
    std::vector<Listing> dialogues(std::begin(kListedDialogues), std::end(kListedDialogues));
    // Here the array itself is reversed before printing, so 1, 2, 3 gives pole[0] = 3 first, where
    // reversal prints pole[2] = 3.
    for (const Series& s : kSeries)
        dialogues.push_back({s.name, s.input, readAndReversed(s.numbers), 0});
    for (const Refusal& r : kCountsOutOfRange)
        dialogues.push_back({r.name, r.input, kAskCount + kCountRange, 1});
    // Being no int at all is told apart from being out of range: 2147483648 gets this message,
    // while -2147483648 still fits an int and gets the one about the range.
    for (const Refusal& r : kRefusedCounts)
        dialogues.push_back({r.name, r.input, kAskCount + kNotWhole, 1});
    for (const Refusal& r : kRefusedNumbers)
        dialogues.push_back({r.name, r.input, kAskCount + kAskNumbers + kNotWhole, 1});
    return dialogues;
}

std::vector<course::DialogueCase> functionCases()
{
    // The lambda names its return type because a braced list has no type of its own to deduce.
    return course::forEachProgram(
        {kFuncreverse, kHeapreverse, kHeapreverseout, kSplitreverse}, functionDialogues(),
        [](const Program& program, const Listing& d) -> course::DialogueCase {
            return {d.name, program.name, d.input, program.opening + d.output, d.status};
        });
}

// The prefix keeps these tests apart from those of reversal, which use the same fixture and repeat
// names such as Three.
INSTANTIATE_TEST_SUITE_P(ReversalFunctions, Dialogue, testing::ValuesIn(functionCases()),
                         course::caseName);

}  // namespace reversal_test
