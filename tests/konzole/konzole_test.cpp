// Reads checked with overCeleCislo and overRealneCislo, in a test program
// that reads whole numbers until 0 and then one real number.

#include <string>

#include "dialogue.h"

namespace {

const std::string kProbe = SCANF_PROBE;
const std::string kLongest = "1" + std::string(126, '0');  // 1e126 in 127 digits
using course::kNotANumber;
using course::kInputEnded;

course::DialogueCase probe(std::string name, std::string input, std::string output, int status)
{
    return {std::move(name), kProbe, std::move(input), std::move(output), status};
}

const course::DialogueCase kCases[] = {
    probe("OneNumberALine", "5\n-7\n0\n2.5\n", "n = [5]\nn = [-7]\nn = [0]\nx = [2.5]\n", 0),
    probe("SeveralNumbersOnALine", "1 2\t0 3\n", "n = [1]\nn = [2]\nn = [0]\nx = [3]\n", 0),
    probe("BoundsOfInt", "2147483647\n-2147483648\n0\n1\n",
          "n = [2147483647]\nn = [-2147483648]\nn = [0]\nx = [1]\n", 0),
    probe("SignRightAfterANumber", "1-2147483648 0 1\n",
          "n = [1]\nn = [-2147483648]\nn = [0]\nx = [1]\n", 0),
    probe("LeadingZerosAndBlanks", std::string(10000, ' ') + "0000000000000000000005\n0\n1",
          "n = [5]\nn = [0]\nx = [1]\n", 0),
    probe("AboveInt", "2147483648\n", "n = " + kNotANumber, 1),
    probe("BelowInt", "3\n-2147483649\n", "n = [3]\nn = " + kNotANumber, 1),
    probe("FarAboveInt", "99999999999999999999\n", "n = " + kNotANumber, 1),
    probe("AboveIntAtTheEndOfInput", "2147483648", "n = " + kNotANumber, 1),
    probe("Letters", "abc\n", "n = " + kNotANumber, 1),
    probe("LettersAfterANumber", "12abc\n", "n = [12]\nn = " + kNotANumber, 1),
    probe("HexIsNotDecimal", "0x10\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("RealRefused", "0\nabc\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("EmptyInput", "", "n = " + kInputEnded, 1),
    probe("InputEndsAfterANumber", "5", "n = [5]\nn = " + kInputEnded, 1),
    probe("InputEndsBeforeTheRealNumber", "0\n  \n", "n = [0]\nx = " + kInputEnded, 1),
    probe("RealWithCapitalExponent", "0\n5E-1\n", "n = [0]\nx = [0.5]\n", 0),
    probe("RealBelowTheSmallestDouble", "0\n1e-400\n", "n = [0]\nx = [0]\n", 0),
    probe("SubnormalReal", "0\n1e-310\n", "n = [0]\nx = [1e-310]\n", 0),
    probe("ExponentWithoutDigits", "0\n1e\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("ExponentSignWithoutDigits", "0\n2e+\n", "n = [0]\nx = " + kNotANumber, 1),
    // The record holds a number of 127 characters (after leading zeros),
    // whether a line feed follows it or the input ends.
    probe("RealAtTheRecordLimit", "0\n" + kLongest + "\n", "n = [0]\nx = [1e+126]\n", 0),
    probe("RealAtTheRecordLimitEndingTheInput", "0\n" + kLongest, "n = [0]\nx = [1e+126]\n", 0),
    probe("RealOverTheRecordLimit", "0\n" + kLongest + "0\n", "n = [0]\nx = " + kNotANumber, 1),
    probe("RealOverTheRecordLimitEndingTheInput", "0\n" + kLongest + "0",
          "n = [0]\nx = " + kNotANumber, 1),
};

INSTANTIATE_TEST_SUITE_P(ScanfChecks, Dialogue, testing::ValuesIn(kCases),
                         course::caseName);

}  // namespace
