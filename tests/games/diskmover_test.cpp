// diskmover: the moves that carry a tower from peg 1 to peg 2, peg 3
// being the spare.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue.h"
#include "program_runner.h"

namespace diskmover_test {

const std::string kStart = "=== C05b ===\n\nHanojske veze \n\n";
const std::string kAsk = "Zadejte pocet disku (od 2 do 15) = ";
using course::kNotANumber;
using course::kInputEnded;

std::string moveLine(int from, int to)
{
    return "Prenes disk z " + std::to_string(from) + " na " + std::to_string(to) + " \n";
}

// The move lines and the empty line that ends the run.
std::string moves(const std::vector<std::pair<int, int>>& fromTo)
{
    std::string lines;
    for (const auto& [from, to] : fromTo)
        lines += moveLine(from, to);
    return lines + "\n";
}

const std::string kTwoDisks = moves({{1, 3}, {1, 2}, {3, 2}});

const course::DialogueCase kCases[] = {
    {"TwoDisks", "diskmover", "2\n", kStart + kAsk + kTwoDisks, 0},
    {"ThreeDisks", "diskmover", "3\n",
     kStart + kAsk + moves({{1, 2}, {1, 3}, {2, 3}, {1, 2}, {3, 1}, {3, 2}, {1, 2}}), 0},
    {"CountsOutsideTheRangeAskAgain", "diskmover", "1\n16\n0\n-2\n2\n",
     kStart + kAsk + kAsk + kAsk + kAsk + kAsk + kTwoDisks, 0},
    // 2^32 + 2: taken modulo 2^32 it would be a valid count
    {"CountBeyondInt", "diskmover", "4294967298\n", kStart + kAsk + kNotANumber, 1,
     course::Guard::ScanfIntRange},
    {"InputEndsAfterARefusedCount", "diskmover", "16\n", kStart + kAsk + kAsk + kInputEnded, 1},
};

INSTANTIATE_TEST_SUITE_P(Diskmover, Dialogue,
                         testing::ValuesIn(course::withCases(
                             kCases, course::firstReadRefused("diskmover", kStart + kAsk))),
                         course::caseName);

// Plays the moves printed for 15 disks on three pegs: every move takes
// the top disk of a peg that has one and puts it on a larger disk or an
// empty peg, and at the end the whole tower stands on peg 2. With
// 2^15 - 1 moves that is the one shortest solution.
TEST(Diskmover, FifteenDisksMoveTheTowerLegallyInTheFewestMoves)
{
    constexpr int kDisks = 15;
    const course::RunResult run = course::runProgram("diskmover", "15\n");
    ASSERT_EQ(run.exitStatus, 0) << course::describeEnd(run);
    EXPECT_EQ(run.err, "");

    std::string_view out = run.out;
    ASSERT_TRUE(out.starts_with(kStart + kAsk)) << course::escaped(out.substr(0, 80));
    ASSERT_TRUE(out.ends_with(" \n\n"));
    out.remove_prefix(kStart.size() + kAsk.size());
    out.remove_suffix(1);

    std::array<std::vector<int>, 4> pegs;  // disk sizes from the bottom; peg 0 unused
    for (int disk = kDisks; disk >= 1; disk--)
        pegs[1].push_back(disk);

    int count = 0;
    while (!out.empty()) {
        const std::size_t end = out.find('\n');
        ASSERT_NE(end, std::string_view::npos);
        const std::string_view line = out.substr(0, end + 1);
        out.remove_prefix(end + 1);
        count++;

        // "Prenes disk z F na T \n" with one digit each
        ASSERT_EQ(line.size(), 22u) << "move " << count << ": " << course::escaped(line);
        const int from = line[14] - '0';
        const int to = line[19] - '0';
        ASSERT_TRUE(from >= 1 && from <= 3 && to >= 1 && to <= 3 && from != to)
            << "move " << count << ": " << course::escaped(line);
        ASSERT_EQ(line, moveLine(from, to)) << "move " << count;
        if (count == 1 || out.empty()) {
            EXPECT_EQ(line, moveLine(1, 2)) << "the first and the last move, " << count;
        }

        ASSERT_FALSE(pegs[from].empty()) << "move " << count << " from an empty peg";
        const int disk = pegs[from].back();
        ASSERT_TRUE(pegs[to].empty() || pegs[to].back() > disk)
            << "move " << count << " puts disk " << disk << " on disk " << pegs[to].back();
        pegs[from].pop_back();
        pegs[to].push_back(disk);
    }

    EXPECT_EQ(count, (1 << kDisks) - 1);
    EXPECT_EQ(pegs[2].size(), std::size_t{kDisks});
}

}  // namespace diskmover_test
