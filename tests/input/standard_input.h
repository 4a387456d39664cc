// Standard input for the in-process tests of the input routines.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

// Replaces standard input with a file that holds the given text. The file
// is this process's own (tests may run side by side) and is gone once read.
inline void feedStdin(std::string_view text)
{
    const std::string path = testing::TempDir() + "input_test_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_NE(std::freopen(path.c_str(), "r", stdin), nullptr) << "cannot reopen stdin";
    std::remove(path.c_str());
}
