// The first programs: fixed output, a sum of two whole numbers, and the
// hypotenuse and circumference computed in double and long double.

#include <string>
#include <vector>

#include "dialogue.h"

namespace basics_test {

using course::kNotANumber;
using course::kInputEnded;

// Where the lesson's formula overflows on numbers that were taken.
const std::string kBeyondDouble = "\n Chyba - vypocet presahuje rozsah typu double \n\n";

const course::DialogueCase kFixedOutput[] = {
    {"Greeting", "greeting", "", "Nazdar Svete\n\n", 0},
    {"TwoValues", "twovalues", "",
     "=== C02a ===\n\nHodnota promenne x =  10\nHodnota promenne y =  30\n\n", 0},
};

INSTANTIATE_TEST_SUITE_P(FixedOutput, Dialogue, testing::ValuesIn(kFixedOutput),
                         course::caseName);

const std::string kAddStart = "=== C02b ===\n\nZadejte dve cela cisla\nx = ";
const std::string kAddBoth = kAddStart + "y = ";

std::string sum(const std::string& line) { return kAddBoth + "Soucet cisel" + line + "\n\n"; }

const course::DialogueCase kAddpair[] = {
    {"SmallNumbersPadToThreeColumns", "addpair", "2\n3\n", sum("  2 +  3 =  5"), 0},
    {"WideNumbersPrintInFull", "addpair", "-7\n1000\n", sum(" -7 +1000 =993"), 0},
    {"BothOnOneLine", "addpair", "-7 1000\n", sum(" -7 +1000 =993"), 0},
    {"SumAboveInt", "addpair", "2147483647\n1\n", sum("2147483647 +  1 =2147483648"), 0},
    {"SumBelowInt", "addpair", "-2147483648 -2147483648\n",
     sum("-2147483648 +-2147483648 =-4294967296"), 0},
    {"LeadingZerosBefore8And9", "addpair", "08\n09\n", sum("  8 +  9 = 17"), 0},
    {"InputEndsBeforeTheSecond", "addpair", "5\n", kAddBoth + kInputEnded, 1},
    // A sign alone is no number, though the input ends right after it.
    {"SignThenTheEndOfInput", "addpair", "-", kAddStart + kNotANumber, 1},
    {"RealNumberIsNotWhole", "addpair", "3.5\n", kAddBoth + kNotANumber, 1},
    {"NumberAboveInt", "addpair", "2147483648\n1\n", kAddStart + kNotANumber, 1,
     course::Guard::ScanfIntRange},
};

INSTANTIATE_TEST_SUITE_P(Addpair, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kAddpair, course::firstReadRefused("addpair", kAddStart))),
                         course::caseName);

const std::string kLegs = "Zadejte odvesny pravouhleho trojuhelnika \n";

std::string hypotenuseLines(const std::string& twoDecimals, const std::string& sixDecimals)
{
    return "Delka prepony = " + twoDecimals + " \n\nDelka prepony = " + sixDecimals + " \n\n";
}

// 2 to the 511th, in full: its square, 2 to the 1022nd, still fits in double.
const std::string k2To511 =
    "6703903964971298549787012499102923063739682910296196688861780721860882015036773488400937"
    "149083451713845015929093243025426876941405973284973216824503042048";

// What follows the request for the legs, the same in both programs.
struct LegsCase {
    std::string name;
    std::string input;
    std::string output;
    int status;
    course::Guard guard = course::Guard::None;
};

const LegsCase kLegsCases[] = {
    {"Legs3And4", "3\n4\n", hypotenuseLines(" 5.00", "5.000000"), 0},
    {"LegsOnOneLine", "3 4\n", hypotenuseLines(" 5.00", "5.000000"), 0},
    {"NegativeLeg", "-3\n4\n", hypotenuseLines(" 5.00", "5.000000"), 0},
    {"Legs1And1", "1\n1\n", hypotenuseLines(" 1.41", "1.414214"), 0},
    {"WideResultPrintsInFull", "300\n400\n", hypotenuseLines("500.00", "500.000000"), 0},
    {"InputEndsBeforeTheSecondLeg", "3\n", kInputEnded, 1},
    {"DecimalCommaStopsTheSecondRead", "3,5\n", kNotANumber, 1},
    {"ExponentNotation", "5e-1\n12e-1\n", hypotenuseLines(" 1.30", "1.300000"), 0},
    {"InfinityRefused", "inf\n4\n", kNotANumber, 1, course::Guard::ScanfRealNotation},
    {"NotANumberRefused", "3\nnan\n", kNotANumber, 1, course::Guard::ScanfRealNotation},
    {"HexadecimalRefused", "0x10\n4\n", kNotANumber, 1, course::Guard::ScanfRealNotation},
    {"BeyondLongDoubleRefused", "3\n1e5000\n", kNotANumber, 1, course::Guard::ScanfRealRange},
    {"CapitalExponent", "5E-1\n12E-1\n", hypotenuseLines(" 1.30", "1.300000"), 0},
    {"ExponentWithoutDigitsRefused", "1e\n1\n", kNotANumber, 1,
     course::Guard::ScanfRealExponent},
    {"ZeroLegs", "0\n0\n", hypotenuseLines(" 0.00", "0.000000"), 0},
    {"LargestSquareThatFits", "0\n6.703903964971299e153\n",
     hypotenuseLines(k2To511 + ".00", k2To511 + ".000000"), 0},
    // The hypotenuse, 1.41e200, would fit in double, but the sum of the squares does not.
    {"SumOfSquaresBeyondDouble", "1e200\n1e200\n", kBeyondDouble, 1},
};

struct LegsProgram {
    std::string name;
    std::string start;  // banner and the request for the legs
};

const LegsProgram kRightangle = {"rightangle", "=== C02c ===\n\n" + kLegs};
const LegsProgram kRightanglewide = {"rightanglewide", "=== C02d ===\n\n" + kLegs};

std::vector<course::DialogueCase> hypotenuseCases()
{
    std::vector<course::DialogueCase> cases = course::forEachProgram(
        {kRightangle, kRightanglewide}, kLegsCases,
        [](const LegsProgram& program, const LegsCase& c) -> course::DialogueCase {
            return {c.name, program.name, c.input, program.start + c.output, c.status, c.guard};
        });
    for (const LegsProgram& program : {kRightangle, kRightanglewide})
        cases = course::withCases(cases, course::namedByProgram(course::firstReadRefused(
                                             program.name, program.start)));
    // The exact root of 2e24 ends in .095049: the sum is long double,
    // but its square root only double.
    cases.push_back({"rightanglewide_SquareRootOnlyInDouble", "rightanglewide",
                     "1e12\n1e12\n",
                     kRightanglewide.start
                         + hypotenuseLines("1414213562373.09", "1414213562373.094971"),
                     0});
    // 1e-400 underflows double, but not a wider long double: musl refuses it
    // only as a double.
    cases.push_back({"rightangle_UnderflowToZeroTaken", "rightangle", "1e-400\n1\n",
                     kRightangle.start + hypotenuseLines(" 1.00", "1.000000"), 0,
                     course::Guard::ScanfRealNearZero});
    cases.push_back({"rightanglewide_LegBelowDoubleTaken", "rightanglewide", "1e-400\n1\n",
                     kRightanglewide.start + hypotenuseLines(" 1.00", "1.000000"), 0});
    // -1e999 is beyond double, but a long double wherever that is wider. Where
    // the check after scanf sees the text (as it must to refuse "inf"), it
    // refuses every real beyond double; elsewhere (musl, MinGW) the leg is
    // taken and the sum is beyond the double sqrt.
    const bool checkSeesTheText = course::platformHas(course::Guard::ScanfRealNotation);
    cases.push_back({"rightanglewide_LegBeyondDouble", "rightanglewide", "-1e999\n1\n",
                     kRightanglewide.start + (checkSeesTheText ? kNotANumber : kBeyondDouble),
                     1});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Hypotenuse, Dialogue, testing::ValuesIn(hypotenuseCases()),
                         course::caseName);

const std::string kCircleStart = "=== C02e ===\n\nZadejte polomer kruhu \n";

std::string circumference(const std::string& twoDecimals, const std::string& sixDecimals)
{
    return kCircleStart + "Obvod kruhu = " + twoDecimals + " \n\nObvod kruhu = " + sixDecimals
           + " \n\n";
}

const course::DialogueCase kCircumference[] = {
    {"PiIsOnly3_1416", "circumference", "1\n", circumference(" 6.28", "6.283200"), 0},
    {"Radius2_5", "circumference", "2.5\n", circumference("15.71", "15.708000"), 0},
    {"NegativeRadius", "circumference", "-1\n", circumference("-6.28", "-6.283200"), 0},
    {"WideResultPrintsInFull", "circumference", "100\n", circumference("628.32", "628.320000"),
     0},
    {"ExponentNotation", "circumference", "5e-1\n", circumference(" 3.14", "3.141600"), 0},
    {"InfinityRefused", "circumference", "-inf\n", kCircleStart + kNotANumber, 1,
     course::Guard::ScanfRealNotation},
    {"NotANumberRefused", "circumference", "nan\n", kCircleStart + kNotANumber, 1,
     course::Guard::ScanfRealNotation},
    {"HexadecimalRefused", "circumference", "0x10\n", kCircleStart + kNotANumber, 1,
     course::Guard::ScanfRealNotation},
    {"BeyondDoubleRefused", "circumference", "1e400\n", kCircleStart + kNotANumber, 1,
     course::Guard::ScanfRealRange},
    {"CapitalExponent", "circumference", "5E-1\n", circumference(" 3.14", "3.141600"), 0},
    {"UnderflowToZeroTaken", "circumference", "1e-400\n", circumference(" 0.00", "0.000000"),
     0, course::Guard::ScanfRealNearZero},
    {"ExponentWithoutDigitsRefused", "circumference", "1e\n", kCircleStart + kNotANumber, 1,
     course::Guard::ScanfRealExponent},
    {"ZeroRadius", "circumference", "0\n", circumference(" 0.00", "0.000000"), 0},
    {"CircumferenceBeyondDouble", "circumference", "1e308\n", kCircleStart + kBeyondDouble, 1},
    {"NegativeCircumferenceBeyondDouble", "circumference", "-1e308\n",
     kCircleStart + kBeyondDouble, 1},
};

INSTANTIATE_TEST_SUITE_P(Circumference, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCircumference,
                             course::firstReadRefused("circumference", kCircleStart))),
                         course::caseName);

}  // namespace basics_test
