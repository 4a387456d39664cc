// Lines for the checked input routines, each the whole standard input,
// with the verdict and the number read: for the routines themselves and
// for splitreverse's copy of nextInt.
#pragma once

#include <cfloat>
#include <ostream>
#include <string>

#include "program_runner.h"

template <typename T>
struct LineCase {
    std::string name;  // what the row shows: letters and digits
    std::string line;  // the whole standard input
    bool accepted;
    T value;           // the number read, when accepted
};

template <typename T>
inline void PrintTo(const LineCase<T>& c, std::ostream* os)
{
    *os << course::escaped(c.line);
}

using IntCase = LineCase<int>;
using DoubleCase = LineCase<double>;

// Each line is the whole input, so the line routines and the stream
// routines must give the same verdict; splitreverse's copy of nextInt
// gives the same as the shared one on the whole-number lines.
inline const IntCase kIntLines[] = {
    {"Plain", "42\n", true, 42},
    {"BlanksBefore", "   42\n", true, 42},
    {"TabBefore", "\t42\n", true, 42},
    {"LastLineWithoutLineFeed", "42", true, 42},
    {"BlankAfter", "42 \n", false, 0},
    {"EmptyLine", "\n", false, 0},
    {"BlanksOnly", "   \n", false, 0},
    {"NoInput", "", false, 0},
    {"Letters", "abc\n", false, 0},
    {"TwoNumbers", "12 13\n", false, 0},
    {"Fraction", "3.5\n", false, 0},
    {"Hex", "0x1F\n", true, 31},
    {"HexWithCapitalPrefix", "0X1f\n", true, 31},
    {"HexLettersAtBothEnds", "0xaAfF\n", true, 0xaaff},
    {"Octal", "010\n", true, 8},
    {"NegativeHex", "-0x10\n", true, -16},
    {"PlusSign", "+7\n", true, 7},
    {"MinusZero", "-0\n", true, 0},
    {"OctalWithDigitEight", "08\n", false, 0},
    {"SignApartFromTheDigits", "- 5\n", false, 0},
    {"SignOnly", "-\n", false, 0},
    {"HexPrefixWithoutDigits", "0x\n", false, 0},
    {"HexPrefixEndingTheInput", "0x", false, 0},
    {"HexPrefixBeforeANonHexDigit", "0xg\n", false, 0},
    {"LargestInt", "2147483647\n", true, 2147483647},
    {"SmallestInt", "-2147483648\n", true, -2147483647 - 1},
    {"LargestIntInHex", "0x7fffffff\n", true, 2147483647},
    {"AboveInt", "2147483648\n", false, 0},
    {"BelowInt", "-2147483649\n", false, 0},
    {"AboveIntInHex", "0x80000000\n", false, 0},
    {"FarAboveInt", "99999999999999999999999\n", false, 0},
    {"ZeroByteAfterTheNumber", std::string("42\0abc\n", 7), false, 0},
    {"ZeroByteBeforeTheLineFeed", std::string("42\0\n", 4), false, 0},
};

inline const DoubleCase kDoubleLines[] = {
    {"Fraction", "3.5\n", true, 3.5},
    {"BlanksBefore", "  2.5\n", true, 2.5},
    {"WholeNumber", "5\n", true, 5.0},
    {"PointWithoutFraction", "5.\n", true, 5.0},
    {"FractionWithoutWholePart", "-.5\n", true, -0.5},
    {"Exponent", "1e3\n", true, 1000.0},
    {"CapitalExponentWithSign", "1E-2\n", true, 0.01},
    {"SignsEverywhere", "+2.5e+1\n", true, 25.0},
    {"MinusZero", "-0\n", true, -0.0},
    {"LargestDouble", "1.7976931348623157e308\n", true, DBL_MAX},
    {"SubnormalKept", "1e-310\n", true, 1e-310},
    {"BelowTheSmallestDoubleIsZero", "1e-400\n", true, 0.0},
    {"LastLineWithoutLineFeed", "1.5", true, 1.5},
    {"DecimalComma", "3,14\n", false, 0},
    {"BlankAfter", "2.5 \n", false, 0},
    {"PointOnly", ".\n", false, 0},
    {"SignOnly", "-\n", false, 0},
    {"EmptyLine", "\n", false, 0},
    {"NoInput", "", false, 0},
    {"ExponentWithoutDigits", "1e\n", false, 0},
    {"ExponentSignWithoutDigits", "1e+\n", false, 0},
    {"ExponentWithoutANumber", "e5\n", false, 0},
    {"TwoNumbers", "1 2\n", false, 0},
    {"HexReal", "0x1p3\n", false, 0},
    {"Hex", "0x10\n", false, 0},
    {"Infinity", "inf\n", false, 0},
    {"NegativeInfinityInFull", "-infinity\n", false, 0},
    {"NotANumber", "nan\n", false, 0},
    {"AboveDouble", "1.8e308\n", false, 0},
    {"FarAboveDouble", "1e400\n", false, 0},
    {"FarBelowDouble", "-1e400\n", false, 0},
    {"ZeroByteAfterTheNumber", std::string("2.5\0x\n", 6), false, 0},
};

