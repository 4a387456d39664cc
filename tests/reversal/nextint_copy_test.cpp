// splitreverse carries its own copy of nextInt in its unit C11a_io. The
// same probe, built once with that unit and once with the shared input
// library, must judge every line alike.

#include <string>
#include <vector>

#include "dialogue.h"

namespace {

using course::kInputEnded;

struct Lines {
    std::string name;
    std::string input;
    std::string verdicts;  // a line for each line of input judged
};

std::string refused(int lines)
{
    std::string verdicts;
    for (int i = 0; i < lines; ++i)
        verdicts += "-\n";
    return verdicts;
}

const Lines kLines[] = {
    {"Accepted", "42\n   42\n\t42\n0x1F\n010\n-0x10\n+7\n-0\n2147483647\n-2147483648\n0x7fffffff\n",
     "= 42\n= 42\n= 42\n= 31\n= 8\n= -16\n= 7\n= 0\n= 2147483647\n= -2147483648\n= 2147483647\n"},
    {"Refused",
     "42 \n\n   \nabc\n12 13\n3.5\n08\n- 5\n0x\n0xg\n2147483648\n-2147483649\n0x80000000\n"
     "99999999999999999999\n",
     refused(14)},
    {"ZeroCharacterInsideALine", std::string("42\0abc\n42\0\n7\n", 13), "-\n-\n= 7\n"},
    {"LastLineWithoutLineFeed", "42", "= 42\n"},
    {"LineOf79Characters", std::string(78, ' ') + "7\n8\n", "= 7\n-\n= 8\n"},
    {"LongerLineInPieces", std::string(79, ' ') + "5\n", "-\n= 5\n"},
    {"NoInput", "", ""},
};

std::vector<course::DialogueCase> probeCases()
{
    return course::forEachProgram(
        {NEXTINT_PROBE_SPLIT, NEXTINT_PROBE_SHARED}, kLines,
        [](const char* probe, const Lines& l) -> course::DialogueCase {
            return {l.name, probe, l.input, l.verdicts + "-\n" + kInputEnded, 1};
        });
}

INSTANTIATE_TEST_SUITE_P(NextIntCopy, Dialogue, testing::ValuesIn(probeCases()),
                         course::caseName);

}  // namespace
