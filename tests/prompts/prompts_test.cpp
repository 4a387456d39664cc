// Every prompt reaches the pipe before the program waits for its answer:
// each answer is written only after its prompt has arrived, for every
// program that reads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_runner.h"

namespace prompts_test {

// Runs each program in step with its dialogue: an answer is sent only once its prompt has come
// through the pipe, so a prompt left in an output buffer shows up as a missing one. The table
// pairs a program with its exchanges in the order of its reads, and the parameterised test hands
// them to the interactive runner. The run must then have seen as many prompts as there are
// exchanges and end with status 0.
struct PromptCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    // What the runner starts. It differs from the name only for scanf_probe, where a macro from
    // the build supplies it.
    std::string program;
    // In the order of the program's reads; the last answer must let the program finish, since
    // status 0 is expected after it.
    std::vector<course::Exchange> exchanges;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PromptCase; without it a failure would show the parameter as raw bytes.
void PrintTo(const PromptCase& c, std::ostream* os) { *os << c.program; }

class PromptsBeforeReads : public testing::TestWithParam<PromptCase> {};

TEST_P(PromptsBeforeReads, EachPromptArrivesBeforeTheProgramWaits)
{
    const PromptCase& c = GetParam();
    if (course::onlyNative(c.program))
        GTEST_SKIP() << c.program << " is a test build of this platform only";
    const course::InteractiveResult result = course::runInteractive(c.program, c.exchanges);
    // Must be an assertion that stops the test: after a missing prompt the exit status says
    // nothing useful. The count also serves as the index of the first prompt that did not arrive,
    // which is within range when fewer than all were seen, as the message is built only on
    // failure.
    ASSERT_EQ(result.promptsSeen, c.exchanges.size())
        << c.program << ": prompt " << course::escaped(c.exchanges[result.promptsSeen].prompt)
        << " did not arrive; output so far " << course::escaped(result.run.out);
    EXPECT_EQ(result.run.exitStatus, 0) << course::describeEnd(result.run);
}

// For each program that reads, its answers in turn, each with the text
// that must have arrived before it ("" where the program asks for the
// next number without a new prompt).
const std::string kAskCount = " Zadejte pocet cisel = ";
const std::string kAskNumbers = "\n Zadejte cela cisla (kazde ukoncit ENTER)\n\n";
// The two menus differ in the blank before "4." and before "Vase", so neither text contains the
// other and each program needs its own.
const std::string kMenu = "4. Hodnota \n\nVase volba: ";
const std::string kIndentedMenu = " 4. Hodnota \n\n Vase volba: ";

// Has to stay below the prompt constants it copies, because objects in one source file are
// initialised from top to bottom. Refused answers are included too: inputguard gets "abc" and must
// show the same prompt again before "0" leads on to the real number, and diskmover gets 1, below
// its range of 2 to 15, before 2.
const PromptCase kCases[] = {
    {"scanf_probe", SCANF_PROBE, {{"n = ", "7\n"}, {"n = ", "0\n"}, {"x = ", "1\n"}}},
    {"addpair", "addpair", {{"x = ", "1\n"}, {"y = ", "2\n"}}},
    {"rightangle", "rightangle", {{"trojuhelnika \n", "3\n"}, {"", "4\n"}}},
    {"rightanglewide", "rightanglewide", {{"trojuhelnika \n", "3\n"}, {"", "4\n"}}},
    {"circumference", "circumference", {{"Zadejte polomer kruhu \n", "1\n"}}},
    {"leapcheck", "leapcheck", {{"Zadejte rok = ", "2000\n"}}},
    {"nfactloop", "nfactloop", {{"(max 12) n = ", "5\n"}}},
    {"sumfive", "sumfive",
     {{"Zadejte 5 cisel \n", "1\n"}, {"", "2\n"}, {"", "3\n"}, {"", "4\n"}, {"", "5\n"}}},
    {"sumcount", "sumcount",
     {{"Zadejte pocet cisel = ", "2\n"}, {"Zadejte 2 cisel \n", "1\n"}, {"", "2\n"}}},
    {"sumtozero", "sumtozero", {{"zakoncenou nulou \n", "4\n"}, {"", "0\n"}}},
    {"inputguard", "inputguard",
     {{" Zadejte cele cislo (0=konec) n = ", "abc\n"},
      {" Zadejte cele cislo (0=konec) n = ", "0\n"},
      {" Zadejte realne cislo (0=konec) d = ", "0\n"}}},
    {"nfactfunc", "nfactfunc", {{"(max 12) n = ", "3\n"}, {"(max 12) n = ", "4\n"}}},
    {"commondivisor", "commondivisor",
     {{"Zadejte kladne cele cislo n = ", "12\n"}, {"Zadejte kladne cele cislo n = ", "18\n"}}},
    {"matchgame", "matchgame",
     {{"(od 15 do 35) = ", "15\n"}, {"Kolik odeberete (1..3) ? ", "2\n"},
      {"Kolik odeberete (1..3) ? ", "3\n"}, {"Kolik odeberete (1..3) ? ", "3\n"},
      {"Kolik odeberete (1..3) ? ", "3\n"}}},
    {"diskmover", "diskmover",
     {{"(od 2 do 15) = ", "1\n"}, {"(od 2 do 15) = ", "2\n"}}},
    {"tallyplain", "tallyplain", {{"Vase volba: ", "1\n"}, {"Vase volba: ", "0\n"}}},
    {"tally1", "tally1", {{kMenu, "1\n"}, {kMenu, "0\n"}}},
    {"tally2", "tally2", {{kMenu, "2\n"}, {kMenu, "0\n"}}},
    {"tally3", "tally3", {{kIndentedMenu, "x\n"}, {kIndentedMenu, "0\n"}}},
    {"tally4", "tally4", {{kIndentedMenu, "1\n"}, {kIndentedMenu, "0\n"}}},
    {"tally5", "tally5", {{kIndentedMenu, "3\n"}, {kIndentedMenu, "0\n"}}},
    {"reversal", "reversal", {{kAskCount, "2\n"}, {kAskNumbers, "1\n"}, {"", "2\n"}}},
    {"funcreverse", "funcreverse", {{kAskCount, "2\n"}, {kAskNumbers, "1\n"}, {"", "2\n"}}},
    {"heapreverse", "heapreverse", {{kAskCount, "2\n"}, {kAskNumbers, "1\n"}, {"", "2\n"}}},
    {"heapreverseout", "heapreverseout",
     {{kAskCount, "2\n"}, {kAskNumbers, "1\n"}, {"", "2\n"}}},
    {"splitreverse", "splitreverse", {{kAskCount, "2\n"}, {kAskNumbers, "1\n"}, {"", "2\n"}}},
    {"freqcount", "freqcount", {{"<1, 100> \n\n", "7\n"}, {"", "0\n"}}},
    {"primesieve", "primesieve", {{"<2, 100> = ", "30\n"}}},
    {"mirrorline", "mirrorline", {{" String = ", "Kobyla ma maly bok\n"}}},
    {"radixprint", "radixprint", {{"<-1000000,1000000> = ", "255\n"}}},
    {"rootfinder", "rootfinder",
     {{"Zadejte koeficienty a, b, c \n\n", "1\n"}, {"", "-3\n"}, {"", "2\n"}}},
    {"rootfinder1", "rootfinder1",
     {{"Zadejte koeficienty a, b, c \n\n", "1\n"}, {"", "-3\n"}, {"", "2\n"}}},
    {"rootfinder2", "rootfinder2",
     {{"Zadejte koeficienty a, b, c \n\n", "1\n"}, {"", "-3\n"}, {"", "2\n"}}},
};

INSTANTIATE_TEST_SUITE_P(Pipes, PromptsBeforeReads, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PromptCase>& c) { return c.param.name; });

}  // namespace prompts_test
