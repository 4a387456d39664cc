// The rules of a whole number's text (cislo.h), called directly: the
// readers above them (vstup, konzole) change the text before the rules see
// it, so only a direct call shows which base each rule reads in.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "cislo.h"

namespace cislo_test {

constexpr int kUntouched = -12345;  // what a refused text must leave

// A text and what each rule makes of it: its value, or kUntouched where the
// rule refuses it.
struct NumberText {
    std::string text;
    int asPercentI;  // jeCeleCislo, as "%i" reads
    int asPercentD;  // jeDesitkoveCeleCislo, as "%d" reads
};

void PrintTo(const NumberText& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class WholeNumber : public testing::TestWithParam<NumberText> {};

// The value a rule gives the text, or kUntouched where it refuses it.
template <typename Rule>
int judged(Rule rule, const std::string& text)
{
    int value = kUntouched;
    const bool accepted = rule(text.c_str(), &value);
    EXPECT_EQ(accepted, value != kUntouched) << "on \"" << text << '"';
    return value;
}

TEST_P(WholeNumber, ReadsInTheRulesBase)
{
    const NumberText& c = GetParam();
    EXPECT_EQ(judged(jeCeleCislo, c.text), c.asPercentI) << "%i on \"" << c.text << '"';
    EXPECT_EQ(judged(jeDesitkoveCeleCislo, c.text), c.asPercentD)
        << "%d on \"" << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, WholeNumber, testing::Values(
    NumberText{"42", 42, 42},
    NumberText{"  -7", -7, -7},
    NumberText{"+15", 15, 15},
    NumberText{"010", 8, 10},
    NumberText{"08", kUntouched, 8},
    NumberText{"-007", -7, -7},
    NumberText{"0", 0, 0},
    NumberText{"0x10", 16, kUntouched},
    NumberText{"0X1f", 31, kUntouched},
    NumberText{"0x", kUntouched, kUntouched},
    NumberText{"2147483647", 2147483647, 2147483647},
    NumberText{"-2147483648", -2147483647 - 1, -2147483647 - 1},
    NumberText{"2147483648", kUntouched, kUntouched},
    NumberText{"0x80000000", kUntouched, kUntouched},
    NumberText{"-", kUntouched, kUntouched},
    NumberText{"", kUntouched, kUntouched},
    NumberText{"12 ", kUntouched, kUntouched},
    NumberText{"1a", kUntouched, kUntouched}));

}  // namespace cislo_test
