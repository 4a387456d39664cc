// Every program under input that a student can type or pipe in: it must
// end by itself, not be killed by a signal, end with status 0 or 1 and
// write nothing to standard error (so no sanitizer report either).
// A failing run names its input, and for generated input its seed, which
// ROBUSTNESS_SEED sets to replay it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dialogue.h"
#include "program_runner.h"

namespace robustness_test {

using namespace std::string_literals;

constexpr std::chrono::seconds kLimit{5};
constexpr unsigned kDefaultSeed = 4099;
constexpr int kRandomInputs = 6;

std::string repeat(std::string_view piece, std::size_t length)
{
    std::string text;
    while (text.size() < length)
        text += piece;
    text.resize(length);
    return text;
}

// Printable text of the given length, the same every run.
std::string mixedText(std::size_t length)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> printable(' ', '~');
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += static_cast<char>(printable(random));
    return text;
}

// An input by name; its text is made when a test runs it, so that a test
// process makes only the one it needs (the long ones take a while).
struct Input {
    const char* name;
    std::string (*text)();
};

void PrintTo(const Input& input, std::ostream* os)
{
    *os << input.name;
}

const Input kInputs[] = {
    {"Nothing", [] { return ""s; }},
    {"LineOfLetters", [] { return "abcdefghij\n"s; }},
    {"BlanksAndEmptyLines", [] { return "   \n\n \t \n\n      \n"s; }},
    {"TenThousandDigits", [] { return repeat("1234567890", 10000) + "\n"; }},
    {"TenThousandMixedCharacters", [] { return mixedText(10000) + "\n"; }},
    {"ZeroByteBetweenNumberAndText", [] { return "12\0abc\n3\0\n"s; }},
    {"JustOutsideInt", [] { return "2147483648\n-2147483649\n4294967296\n"s; }},
    {"InvalidUtf8", [] { return "\xff\xfe\n\xc3\x28\n\x80\xbf abc \xe2\x82\n"s; }},
};

void expectSound(const std::string& program, const std::string& input, const std::string& replay)
{
    const course::RunResult run = course::runProgram(program, input, kLimit);
    const std::string context = program + " with input " + course::escaped(input) + replay;
    EXPECT_FALSE(run.timedOut) << context << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.signal, 0) << context << ' ' << course::describeEnd(run);
    EXPECT_TRUE(!run.timedOut && (run.exitStatus == 0 || run.exitStatus == 1))
        << context << ' ' << course::describeEnd(run);
    EXPECT_EQ(run.err, "") << "standard error of " << context;
}

class FixedInput : public testing::TestWithParam<std::tuple<std::string, Input>> {};

TEST_P(FixedInput, EndsSoundly)
{
    const auto& [program, input] = GetParam();
    expectSound(program, input.text(), "");
}

// Input made of the characters that matter to the reads: digits, signs,
// blanks, x, e, the point, the comma and line feeds.
std::string randomInput(unsigned seed)
{
    static const std::string alphabet = "0123456789012345678901234567890123456789+- \t xe.,\n\n\n";
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (int n = length(random); n > 0; --n)
        text += alphabet[pick(random)];
    return text;
}

unsigned baseSeed()
{
    const char* chosen = std::getenv("ROBUSTNESS_SEED");
    return chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                             : kDefaultSeed;
}

class RandomInput : public testing::TestWithParam<std::string> {};

TEST_P(RandomInput, EndsSoundly)
{
    const std::string& program = GetParam();
    const unsigned base = baseSeed() + static_cast<unsigned>(std::hash<std::string>{}(program));
    for (int i = 0; i < kRandomInputs; ++i) {
        const unsigned seed = base + static_cast<unsigned>(i);
        expectSound(program, randomInput(seed),
                    " (seed " + std::to_string(seed) + ", ROBUSTNESS_SEED="
                        + std::to_string(baseSeed()) + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, FixedInput,
                         testing::ValuesIn(course::everyPair(course::allPrograms(), kInputs)),
                         [](const testing::TestParamInfo<FixedInput::ParamType>& param) {
                             return std::get<0>(param.param) + "_" + std::get<1>(param.param).name;
                         });

INSTANTIATE_TEST_SUITE_P(AllPrograms, RandomInput, testing::ValuesIn(course::allPrograms()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             return param.param;
                         });

}  // namespace robustness_test
