// nextInt and nextDouble against the independent reference, on many
// generated lines. A failure names the seed and the line; the seed can be
// chosen with the environment variable VSTUP_SEED to replay a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "program_runner.h"
#include "reference.h"
#include "standard_input.h"
#include "vstup.h"

namespace {

constexpr unsigned kDefaultSeed = 20261221;
constexpr int kLines = 20000;

unsigned seed()
{
    const char* chosen = std::getenv("VSTUP_SEED");
    return chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                             : kDefaultSeed;
}

// Lines of at most 78 characters and a line feed, so that each is read
// whole, drawn mostly from what numbers are made of.
std::vector<std::string> generateLines(unsigned seedValue)
{
    static const std::string alphabet = "0123456789012345678901234567890123456789+-+- \t.e.Ex,Xx";
    static const std::string rare = std::string("aAfFinINnN\r\v;/", 14) + std::string(1, '\0');
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<std::size_t> common(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> uncommon(0, rare.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<std::string> lines;
    for (int i = 0; i < kLines; ++i) {
        std::string line;
        for (int n = percent(random) < 3 ? 78 : length(random); n > 0; --n)
            line += percent(random) < 4 ? rare[uncommon(random)] : alphabet[common(random)];
        lines.push_back(line + "\n");
    }
    return lines;
}

// Feeds the generated lines to the routine, one call a line, and compares
// each verdict and value with the reference.
template <typename T>
void expectAgreement(int (*routine)(T*), std::optional<T> (*referenceOf)(std::string_view),
                     unsigned seedValue)
{
    const auto lines = generateLines(seedValue);
    std::string input;
    for (const std::string& line : lines)
        input += line;
    feedStdin(input);
    int accepted = 0;
    for (const std::string& line : lines) {
        const auto expected = referenceOf(line);
        T value{};
        const bool result = routine(&value) != 0;
        ASSERT_EQ(result, expected.has_value())
            << "seed " << seedValue << ", line " << course::escaped(line);
        if (expected) {
            ASSERT_EQ(value, *expected) << "seed " << seedValue << ", line " << course::escaped(line);
            ++accepted;
        }
    }
    EXPECT_GT(accepted, kLines / 20) << "the generator should make enough valid numbers";
}

TEST(Differential, NextIntAgreesWithTheReference)
{
    expectAgreement(nextInt, reference::wholeNumber, seed());
}

TEST(Differential, NextDoubleAgreesWithTheReference)
{
    expectAgreement(nextDouble, reference::realNumber, seed() + 1);
}

}  // namespace
