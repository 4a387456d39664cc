// copyvariants: four texts copied into one array by four functions.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "dialogue.h"

void copyArray1(char *dst, const char *src);
void copyArray2(char *dst, const char *src);
void copyArray3(char *dst, const char *src);
void copyArray4(char *dst, const char *src);

namespace copyvariants_test {

// Each text is printed before its copy and after it.
std::string copied(const std::string& text) { return text + " \n\n" + text + " \n\n"; }

const course::DialogueCase kCases[] = {
    {"EachTextTwice", "copyvariants", "",
     " === C06j ===\n\n Pole a ukazatele \n\n"
     " Syntaxe pole a[i] je ekvivaletni syntaxi ukazatelu *(a_ptr+i) \n\n"
         + copied(" Test 1") + copied(" Test 2") + copied(" Test 3") + copied(" Test 4"),
     0},
};

INSTANTIATE_TEST_SUITE_P(Copyvariants, Dialogue, testing::ValuesIn(kCases),
                         course::caseName);

// The program copies only texts of one length, so its output cannot show
// a copy that leaves out the closing zero or writes past it. Called
// directly, each function copies into an array that already holds a
// longer text.
struct CopyFunction {
    const char *name;
    void (*copy)(char *dst, const char *src);
};

const CopyFunction kFunctions[] = {
    {"copyArray1", copyArray1},
    {"copyArray2", copyArray2},
    {"copyArray3", copyArray3},
    {"copyArray4", copyArray4},
};

TEST(CopyFunctions, CopyTheTextAndItsZeroAndNothingMore)
{
    for (const CopyFunction& function : kFunctions) {
        for (const char *text : {"", "a", " Test 1", " Syntaxe pole a[i]"}) {
            char dst[32];
            std::memset(dst, '#', sizeof dst);
            dst[sizeof dst - 1] = '\0';
            function.copy(dst, text);

            const std::size_t length = std::strlen(text);
            EXPECT_STREQ(dst, text) << function.name << " with \"" << text << '"';
            EXPECT_EQ(dst[length + 1], '#') << function.name << " wrote past the zero of \""
                                            << text << '"';
        }
    }
}

}  // namespace copyvariants_test
