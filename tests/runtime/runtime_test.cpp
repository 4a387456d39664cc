// The programs use only the C library of the C++ standard library, so they
// must not load the C++ runtime when they start.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "program_runner.h"

namespace runtime_test {

// What the platform's tool (LIBRARY_LISTER: ldd, otool -L) says the
// program loads.
std::string loadedLibraries(const std::string& path)
{
    std::string out;
    FILE* lister = popen((std::string(LIBRARY_LISTER) + " '" + path + "' 2>&1").c_str(), "r");
    if (lister == nullptr)
        return out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), lister)) > 0;)
        out.append(buffer.data(), n);
    pclose(lister);
    return out;
}

class ProgramRuntime : public testing::TestWithParam<std::string> {};

TEST_P(ProgramRuntime, LoadsNoCppRuntime)
{
    if (COURSE_SANITIZE)
        GTEST_SKIP() << "the sanitizer runtimes bring the C++ runtime with them";
    if (std::string_view(LIBRARY_LISTER).empty())
        GTEST_SKIP() << "no tool here lists the libraries a program loads";
    const std::string libraries = loadedLibraries(course::programPath(GetParam()));
    ASSERT_NE(libraries.find(C_LIBRARY), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libstdc++"), std::string::npos) << libraries;
    EXPECT_EQ(libraries.find("libc++"), std::string::npos) << libraries;
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ProgramRuntime, testing::ValuesIn(course::allPrograms()),
                         [](const testing::TestParamInfo<std::string>& program) {
                             return program.param;
                         });

}  // namespace runtime_test
