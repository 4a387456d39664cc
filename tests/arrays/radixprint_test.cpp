// radixprint: a whole number from -1000000 to 1000000 beside its
// hexadecimal text, a sign position and the digits of the magnitude.

#include <string>

#include "dialogue.h"

namespace radixprint_test {

const std::string kStart =
    " === C06i ===\n\n Cele cislo na hexadecimalni string \n\n"
    " Zadejte cele cislo <-1000000,1000000> = ";

// hex is the text with its sign position: a blank or a minus sign
course::DialogueCase converted(std::string name, const std::string& x, const std::string& hex)
{
    return {std::move(name), "radixprint", x + "\n",
            kStart + "\n x = " + x + "  je  hex = " + hex + "h \n\n", 0};
}

const std::string kInvalid = "\n Chyba - neplatne zadani\n\n";

course::DialogueCase refused(std::string name, std::string input)
{
    return {std::move(name), "radixprint", std::move(input), kStart + kInvalid, 1};
}

const course::DialogueCase kCases[] = {
    converted("ZeroHasNoSignPosition", "0", "0"),
    converted("OneDigit", "15", " F"),
    converted("TwoDigits", "16", " 10"),
    converted("Positive", "255", " FF"),
    converted("Negative", "-255", "-FF"),
    converted("AllLetterDigits", "703710", " ABCDE"),
    converted("UpperBound", "1000000", " F4240"),
    converted("LowerBound", "-1000000", "-F4240"),
    {"HexTypedPrintsInDecimal", "radixprint", "0x1F\n",
     kStart + "\n x = 31  je  hex =  1Fh \n\n", 0},

    refused("JustAboveTheUpperBound", "1000001\n"),
    refused("JustBelowTheLowerBound", "-1000001\n"),
    refused("LargestInt", "2147483647\n"),
    refused("MostNegativeInt", "-2147483648\n"),
};

INSTANTIATE_TEST_SUITE_P(Radixprint, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases,
                             course::firstReadRefused("radixprint", kStart,
                                                      kInvalid, kInvalid))),
                         course::caseName);

}  // namespace radixprint_test
