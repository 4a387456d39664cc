// freqcount: a series of whole numbers from 1 to 100 ended by 0, counted
// in a table and listed by value; the first refused line ends the program.

#include <string>

#include "dialogue.h"

namespace freqcount_test {

// Turns typed series into dialogue cases that pair an input with the full expected output and exit
// status. Both builders begin the expected text with kStart; counted adds a listing and status 0,
// refused adds a reason, kRefused and status 1. The strings stand above kCases because globals in
// one source file are initialised in order and the table is built from them.
const std::string kStart =
    " === C06c ===\n\n Cetnost cisel - pomoci funkci \n\n"
    " Zadejte radu celych cisel zakoncenou nulou \n\n"
    " Povoleny rozsah cisel je <1, 100> \n\n";
const std::string kNotInt = "\n Chyba - Zadany udaj neni cele cislo\n";
const std::string kOutOfRange = "\n Chyba - Zadane cislo je mimo rozsah\n";
const std::string kRefused = " Chyba v zadani udaju\n\n";

// The listing after the series: its count lines between two line feeds.
std::string counts(const std::string& lines) { return kStart + "\n" + lines + "\n"; }

// value and count as printed, each right-aligned in three characters
std::string countLine(const std::string& value, const std::string& count)
{
    // Does no padding itself: the caller passes "  5", or "1000" when a count outgrows its three
    // columns.
    return " Cetnost cisla  " + value + "  je  " + count + "\n";
}

std::string repeated(const std::string& line, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += line;
    return text;
}

course::DialogueCase counted(std::string name, std::string input, const std::string& lines)
{
    // With empty lines, as for a lone 0, counts leaves just its two line feeds after kStart.
    return {std::move(name), "freqcount", std::move(input), counts(lines), 0};
}

course::DialogueCase refused(std::string name, std::string input, const std::string& why)
{
    // No count line is expected, even when numbers were accepted before the refused one.
    return {std::move(name), "freqcount", std::move(input), kStart + why + kRefused, 1};
}

// 0x10 and 16 are one value and 010 is octal 8, hence one 8 and two 16s in that case.
const course::DialogueCase kCases[] = {
    counted("OnlyTheEndMark", "0\n", ""),
    counted("ListedByValueNotByEntry", "5\n3\n5\n0\n",
            countLine("  3", "  1") + countLine("  5", "  2")),
    counted("BothBoundsCounted", "100\n1\n100\n0\n",
            countLine("  1", "  1") + countLine("100", "  2")),
    counted("HexAndOctalCountedAsTheirValues", "0x10\n010\n16\n0\n",
            countLine("  8", "  1") + countLine(" 16", "  2")),
    counted("LargeCountPrintedInFull", repeated("7\n", 1000) + "0\n",
            countLine("  7", "1000")),
    counted("NothingReadAfterTheEndMark", "4\n0\nabc\n", countLine("  4", "  1")),

    refused("AboveTheRange", "101\n", kOutOfRange),
    refused("BelowTheRange", "-1\n", kOutOfRange),
    refused("RefusalDropsTheCounts", "5\n5\n200\n0\n", kOutOfRange),
    refused("TextAfterTheNumber", "5 x\n", kNotInt),
    refused("EmptyLine", "3\n\n0\n", kNotInt),
    refused("InputEndsBeforeTheEndMark", "5\n3\n", kNotInt),
};

// Both texts handed to firstReadRefused are the not-a-number refusal, not the out-of-range one.
INSTANTIATE_TEST_SUITE_P(Freqcount, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases,
                             course::firstReadRefused("freqcount", kStart,
                                                      kNotInt + kRefused, kNotInt + kRefused))),
                         course::caseName);

}  // namespace freqcount_test
