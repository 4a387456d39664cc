// The heap programs, built from their own sources with malloc replaced:
// by one that fails, and by one that reports each allocation and release.

#include <string>
#include <vector>

#include "dialogue.h"
#include "reversal_texts.h"

namespace allocation_test {

using namespace reversal;

// Checks how the three heap programs use malloc and free by comparing their whole output with
// expected texts. Each program has a build where allocation fails and one that prints a mark per
// allocation and release. The marks are composed in between the ordinary texts, so the comparison
// checks the size and the moment of each call as well.
std::string testBuild(const Program& program, const std::string& variant)
{
    return std::string(TEST_BUILDS) + "/" + program.name + "_" + variant;
}

// With a four-byte int, three numbers give "[malloc 12]".
std::string allocated(int count)
{
    return "[malloc " + std::to_string(count * sizeof(int)) + "]";
}

const std::string kReleased = "[free]";

// Fixes the order of events: the block is requested after the count is known and before the
// numbers are asked for, and released after the listing.
std::string tracedRun(const std::vector<int>& typed)
{
    return kAskCount + allocated(static_cast<int>(typed.size())) + kAskNumbers
        + reversedListing(typed) + kReleased;
}

std::vector<course::DialogueCase> allocationCases()
{
    std::vector<course::DialogueCase> cases;
    for (const Program& program : {kHeapreverse, kHeapreverseout, kSplitreverse}) {
        const std::string& p = program.name;
        const std::string nomem = testBuild(program, "nomem");
        const std::string traced = testBuild(program, "traced");
        const std::string& opening = program.opening;
        // Without memory the dialogue stops before the numbers are asked for, with status 1.
        // Counts 0 and 21 lie just outside the range, and their expected output has no malloc
        // mark, so an allocation made before the range check would fail the case.
        cases.insert(cases.end(), {
            {p + "_AllocationFails", nomem, answers({1, 2, 3}),
             opening + kAskCount + kNoMemory, 1},
            {p + "_OneNumberOneElement", traced, answers({5}), opening + tracedRun({5}), 0},
            {p + "_TwentyNumbersTwentyElements", traced, answers(oneTo(20)),
             opening + tracedRun(oneTo(20)), 0},
            {p + "_CountZeroAllocatesNothing", traced, "0\n", opening + kAskCount + kCountRange, 1},
            {p + "_CountTwentyOneAllocatesNothing", traced, "21\n",
             opening + kAskCount + kCountRange, 1},
        });
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Allocation, Dialogue, testing::ValuesIn(allocationCases()),
                         course::caseName);

}  // namespace allocation_test
