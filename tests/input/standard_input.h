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
// The old stream is closed and stdin set anew, as the console layer sets it
// (freopen cannot reopen the stream that replaced standard input there).
inline void feedStdin(std::string_view text)
{
    const std::string path = testing::TempDir() + "input_test_" + std::to_string(getpid());
    std::ofstream(path, std::ios::binary) << text;
    std::FILE* file = std::fopen(path.c_str(), "r");
    std::remove(path.c_str());
    ASSERT_NE(file, nullptr) << "cannot open " << path;
    std::fclose(stdin);
    stdin = file;
}
