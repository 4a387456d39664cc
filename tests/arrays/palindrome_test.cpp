// mirrorword tests its built-in text; mirrorline tests one typed line.
// Only blanks are skipped, and capital and small letters count as equal.

#include <string>

#include "dialogue.h"

namespace palindrome_test {

const std::string kLineStart =
    " === C06h ===\n\n Test palindromu \n\n Zadejte jeden radek textu \n\n String = ";

std::string verdict(const std::string& text, bool palindrome)
{
    return "\n String <" + text + (palindrome ? "> je palindrom \n\n" : "> neni palindrom \n\n");
}

// The typed line, and the verdict that repeats it as typed.
course::DialogueCase typed(std::string name, const std::string& line, bool palindrome)
{
    return {std::move(name), "mirrorline", line + "\n", kLineStart + verdict(line, palindrome), 0};
}

const std::string kRefused = "Chybne zadani\n\n";

course::DialogueCase refused(std::string name, std::string input)
{
    return {std::move(name), "mirrorline", std::move(input), kLineStart + kRefused, 1};
}

const course::DialogueCase kCases[] = {
    {"BuiltInText", "mirrorword", "",
     " === C06g ===\n\n Test palindromu \n\n String <Kobyla ma maly bok> je palindrom \n\n", 0},

    typed("Sentence", "Kobyla ma maly bok", true),
    typed("MixedCaseAndExtraBlanks", "  kOBYLA ma  MALy b ok", true),
    typed("BlanksAtBothEnds", " abba ", true),
    typed("CommaIsNotSkipped", "Kobyla, ma maly bok", false),
    typed("BlankIsSkipped", "a ba", true),
    typed("TabIsNotSkipped", "a\tba", false),
    typed("DigitsCount", "121", true),
    typed("DifferentDigits", "123", false),
    typed("EmptyLine", "", true),
    typed("SingleCharacter", "x", true),
    typed("SingleBlank", " ", true),
    typed("OnlyBlanks", "     ", true),
    // the indexes meet inside a run of blanks
    typed("IndexesMeetOnABlank", "ab   ba", true),
    typed("IndexesMeetBetweenBlanks", "a  a", true),
    typed("MismatchBehindBlanks", "ab   ca", false),
    // bytes above 127 are compared as they are
    typed("SameHighBytes", "\xe9m\xe9", true),
    typed("HighBytesAreNotCaseFolded", "\xe9m\xc9", false),
    typed("LongestLineThatFits", std::string(39, 'a') + "b" + std::string(39, 'a'), true),
    {"OnlyTheFirstLineIsRead", "mirrorline", "abc\naba\n", kLineStart + verdict("abc", false), 0},
    {"LastLineWithoutLineFeed", "mirrorline", "aba", kLineStart + verdict("aba", true), 0},

    refused("LineLongerThanTheArray", std::string(80, 'a') + "\n"),
};

INSTANTIATE_TEST_SUITE_P(Palindromes, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases,
                             course::firstReadRefused("mirrorline", kLineStart,
                                                      kRefused, std::nullopt))),
                         course::caseName);

}  // namespace palindrome_test
