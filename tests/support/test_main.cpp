// The main of every test program. Run by hand it is GoogleTest's usual
// main. With --results=<file> it also writes how each test went to that
// file, for course_test_result to report test by test: CTest runs a test
// program once for a share of its tests (GoogleTest's sharding) instead of
// once for each test, for each start of a test program costs as much as
// most of its tests.
//
// The file holds one record for each test that has ended, four parts, each
// but the last on a line of its own:
//
//   <test name>             the suite, a dot, the test: as CTest names it
//   passed | failed | skipped
//   <length>                bytes of the text that follows, in decimal
//   <text>                  the failures and skip messages, as GoogleTest
//                           prints them
//
// A run that stops during a test (a crash) fails itself; its output ends
// with that test's "[ RUN      ]" line.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

class ResultFile : public testing::EmptyTestEventListener {
public:
    explicit ResultFile(std::FILE* file) : file_(file) {}

    void OnTestEnd(const testing::TestInfo& test) override
    {
        const testing::TestResult& result = *test.result();
        std::string text;
        for (int i = 0; i < result.total_part_count(); ++i) {
            const testing::TestPartResult& part = result.GetTestPartResult(i);
            if (part.type() == testing::TestPartResult::kSuccess)
                continue;
            text += std::string(part.file_name() != nullptr ? part.file_name() : "unknown file")
                + ":" + std::to_string(part.line_number())
                + (part.skipped() ? ": Skipped\n" : ": Failure\n") + part.message() + "\n";
        }
        write(test, result.Skipped() ? "skipped" : result.Failed() ? "failed" : "passed", text);
    }

    bool good() const { return good_; }

private:
    // One write for each record, on an unbuffered stream: a record is in
    // the file whole as soon as its test has ended.
    void write(const testing::TestInfo& test, const char* status, const std::string& text)
    {
        const std::string record = std::string(test.test_suite_name()) + "." + test.name() + "\n"
            + status + "\n" + std::to_string(text.size()) + "\n" + text;
        good_ = std::fwrite(record.data(), 1, record.size(), file_) == record.size() && good_;
    }

    std::FILE* file_;
    bool good_ = true;
};

// A failure outside every test (in a suite's set-up, for example) has no
// test to report it: the run itself fails then.
bool failedOutsideTests(const testing::UnitTest& unit)
{
    if (unit.ad_hoc_test_result().Failed())
        return true;
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
        if (unit.GetTestSuite(i)->ad_hoc_test_result().Failed())
            return true;
    return false;
}

constexpr char kResults[] = "--results=";

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc == 1)
        return RUN_ALL_TESTS();
    if (argc != 2 || std::strncmp(argv[1], kResults, sizeof kResults - 1) != 0) {
        std::fprintf(stderr, "usage: %s [GoogleTest's options] [%s<file>]\n", argv[0], kResults);
        return 2;
    }
    const char* path = argv[1] + sizeof kResults - 1;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::perror(path);
        return 2;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    // GoogleTest owns the listeners it is given.
    auto* results = new ResultFile(file);
    testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    unit.listeners().Append(results);
    // A failed test is reported by its own entry, from the file: the run
    // fails only where that cannot say all.
    const bool allPassed = RUN_ALL_TESTS() == 0;
    const bool written = results->good() && std::fclose(file) == 0;
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", path);
    return written && (allPassed || !failedOutsideTests(unit)) ? 0 : 1;
}
