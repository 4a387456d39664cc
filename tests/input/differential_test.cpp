// Every input routine against the reference built on strtol and strtod,
// on many generated lines: each routine alone, and all of them in turn.
// A failure names the seed, the call and the input where it began; the
// seed can be chosen with the environment variable VSTUP_SEED to replay
// a run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "agreement.h"
#include "program_runner.h"
#include "reference.h"
#include "standard_input.h"

namespace differential_test {

using agreement::Routine;

constexpr unsigned kDefaultSeed = 20261221;
constexpr int kLines = 20000;

unsigned seed()
{
    const char* chosen = std::getenv("VSTUP_SEED");
    return chosen != nullptr ? static_cast<unsigned>(std::strtoul(chosen, nullptr, 10))
                             : kDefaultSeed;
}

// Lines drawn mostly from what numbers are made of: most short, some of
// 78 characters (read whole with their line feed), some longer than the
// routines' 79 (read in pieces, or refused).
std::string generateInput(unsigned seedValue)
{
    static const std::string alphabet = "0123456789012345678901234567890123456789+-+- \t.e.Ex,Xx";
    static const std::string rare = std::string("aAfFinINnN\r\v;/", 14) + std::string(1, '\0');
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<int> length(0, 24);
    std::uniform_int_distribution<int> longLength(79, 160);
    std::uniform_int_distribution<std::size_t> common(0, alphabet.size() - 1);
    std::uniform_int_distribution<std::size_t> uncommon(0, rare.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string input;
    for (int i = 0; i < kLines; ++i) {
        const int kind = percent(random);
        for (int n = kind < 3 ? 78 : kind < 4 ? longLength(random) : length(random); n > 0; --n)
            input += percent(random) < 4 ? rare[uncommon(random)] : alphabet[common(random)];
        input += '\n';
    }
    return input;
}

// Feeds the input and calls routineFor(call) until the input is read,
// comparing every call with the reference.
template <typename Choose>
void expectAgreement(const std::string& input, unsigned seedValue, Choose routineFor)
{
    feedStdin(input);
    std::size_t at = 0;
    for (int call = 0; at < input.size(); ++call) {
        const Routine routine = routineFor(call);
        std::size_t next = at;
        const std::string difference = agreement::disagreement(routine, input, at, &next);
        ASSERT_EQ(difference, "") << "seed " << seedValue << ", call " << call << ": "
                                  << agreement::nameOf(routine) << " at "
                                  << course::escaped(std::string_view(input).substr(at, 100));
        ASSERT_TRUE(next > at || at == input.size()) << "the reference read nothing";
        at = next;
    }
}

class EachRoutine : public testing::TestWithParam<Routine> {};

TEST_P(EachRoutine, AgreesWithTheReference)
{
    const unsigned seedValue = seed() + static_cast<unsigned>(GetParam());
    expectAgreement(generateInput(seedValue), seedValue, [](int) { return GetParam(); });
}

INSTANTIATE_TEST_SUITE_P(
    Differential, EachRoutine,
    testing::Values(Routine::NextInt, Routine::NextDouble, Routine::NextInt1,
                    Routine::NextDouble1, Routine::NextLine, Routine::NextLineSmall),
    [](const testing::TestParamInfo<Routine>& routine) {
        const std::string name = agreement::nameOf(routine.param);
        return routine.param == Routine::NextLineSmall ? std::string("nextLineSmall") : name;
    });

// One routine after another, as the random numbers choose: what one
// leaves in the stream is what the next reads.
TEST(Differential, AllRoutinesInTurnAgreeWithTheReference)
{
    const unsigned seedValue = seed() + agreement::kRoutines;
    std::mt19937 random(seedValue);
    std::uniform_int_distribution<int> pick(0, agreement::kRoutines - 1);
    expectAgreement(generateInput(seedValue), seedValue,
                    [&](int) { return static_cast<Routine>(pick(random)); });
}

// The generated lines hold enough numbers that the reference takes.
TEST(Differential, GeneratedLinesHoldNumbers)
{
    const std::string input = generateInput(seed());
    int wholes = 0;
    int reals = 0;
    for (std::size_t at = 0; at < input.size();) {
        wholes += reference::nextInt(input, at).value.has_value();
        const auto real = reference::nextDouble(input, at);
        reals += real.value.has_value();
        at = real.next;
    }
    EXPECT_GT(wholes, kLines / 20);
    EXPECT_GT(reals, kLines / 20);
}

}  // namespace differential_test
