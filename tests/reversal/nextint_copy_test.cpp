// splitreverse carries its own copy of nextInt in its unit C11a_io. The
// same probe, built once with that unit and once with the shared input
// library, must judge every line of the input routines' table as the
// table says.

#include <string>
#include <vector>

#include "dialogue.h"
#include "line_cases.h"

namespace nextint_copy_test {

using course::kInputEnded;

// A line of the shared table: the verdict on it, then the end of input,
// seen at once after a refused line that ends the input without a line
// feed, else at the next read, which is refused.
course::DialogueCase lineCase(const char* probe, const IntCase& row)
{
    const std::string verdict = row.accepted ? "= " + std::to_string(row.value) + "\n" : "-\n";
    const bool endSeen = !row.accepted && !row.line.ends_with('\n');
    return {row.name, probe, row.line, verdict + (endSeen ? "" : "-\n") + kInputEnded, 1};
}

// What the shared table cannot show: where a line of 79 characters or more
// ends, as the next read sees it.
struct Lines {
    std::string name;
    std::string input;
    std::string verdicts;  // a line for each line of input judged
};

const Lines kLongLines[] = {
    {"LineOf79Characters", std::string(78, ' ') + "7\n8\n", "= 7\n-\n= 8\n"},
    {"LongerLineInPieces", std::string(79, ' ') + "5\n", "-\n= 5\n"},
};

std::vector<course::DialogueCase> probeCases()
{
    const auto probes = {NEXTINT_PROBE_SPLIT, NEXTINT_PROBE_SHARED};
    auto cases = course::forEachProgram(probes, kIntLines, lineCase);
    for (const auto& c : course::forEachProgram(
             probes, kLongLines, [](const char* probe, const Lines& l) -> course::DialogueCase {
                 return {l.name, probe, l.input, l.verdicts + "-\n" + kInputEnded, 1};
             }))
        cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(NextIntCopy, Dialogue, testing::ValuesIn(probeCases()),
                         course::caseName);

}  // namespace nextint_copy_test
