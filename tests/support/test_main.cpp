// The main of every test program. Run by hand it is GoogleTest's usual
// main. CTest runs it with options of its own:
//
//   --results=<file>   writes how each test went to that file, for
//                      course_test_result to report test by test: CTest
//                      starts a test program a few times for all its tests
//                      instead of once for each test, for each start of a
//                      test program costs as much as most of its tests.
//   --claims=<folder>  shares the tests with every other run given the same
//                      folder: a run takes the next test that no run has
//                      taken (by making <folder>/<its number>, which only
//                      one run can) until none is left. The runs that CTest
//                      starts side by side thus share the work, however
//                      many it starts at once. The folder is made where it
//                      is missing and must be empty at the start.
//   --limit=<seconds>  each test must end within that time. A test that
//                      runs past it fails, and the run stops there: what a
//                      test that hangs holds cannot be freed, and the
//                      other runs take the tests that remain.
//
// The results file holds one record for each test that has ended, four
// parts, each but the last on a line of its own:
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

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string fullName(const testing::TestInfo& test)
{
    return std::string(test.test_suite_name()) + "." + test.name();
}

// The results file. Records are written whole, one write each, on an
// unbuffered stream, under a lock: the time limit's watch writes one too.
class ResultFile {
public:
    explicit ResultFile(std::FILE* file) : file_(file) {}

    void write(const std::string& test, const char* status, const std::string& text)
    {
        const std::string record =
            test + "\n" + status + "\n" + std::to_string(text.size()) + "\n" + text;
        const std::lock_guard<std::mutex> lock(mutex_);
        good_ = std::fwrite(record.data(), 1, record.size(), file_) == record.size() && good_;
    }

    bool good() const { return good_; }

private:
    std::FILE* file_;
    std::mutex mutex_;
    bool good_ = true;
};

// The failures and skip messages of a test that has ended, as GoogleTest
// prints them.
std::string failuresOf(const testing::TestResult& result)
{
    std::string text;
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (part.type() == testing::TestPartResult::kSuccess)
            continue;
        text += std::string(part.file_name() != nullptr ? part.file_name() : "unknown file")
            + ":" + std::to_string(part.line_number())
            + (part.skipped() ? ": Skipped\n" : ": Failure\n") + part.message() + "\n";
    }
    return text;
}

// Watches the test that runs: one past the limit is written down as
// failed, and the run ends at once. A test that ends past the limit (it
// did not hang, it was slow) fails too.
class TimeLimit {
public:
    TimeLimit(ResultFile& results, int seconds) : results_(results), seconds_(seconds)
    {
        watch_ = std::thread([this] { watch(); });
    }

    ~TimeLimit()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = true;
        }
        changed_.notify_one();
        watch_.join();
    }

    void started(const std::string& test)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            test_ = test;
            deadline_ = Clock::now() + std::chrono::seconds(seconds_);
        }
        changed_.notify_one();
    }

    // Ends the watch of the test; true when it ended within the limit.
    bool ended()
    {
        bool inTime;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            inTime = Clock::now() <= deadline_;
            test_.clear();
        }
        changed_.notify_one();
        return inTime;
    }

    std::string pastLimit() const
    {
        return "the test ran past its limit of " + std::to_string(seconds_) + " s\n";
    }

private:
    void watch()
    {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return done_ || !test_.empty(); });
            if (done_)
                return;
            const std::string test = test_;
            const Clock::time_point deadline = deadline_;
            if (changed_.wait_until(lock, deadline, [&] { return done_ || test_ != test; }))
                continue;
            results_.write(test, "failed", pastLimit() + "and was stopped, and its run with it\n");
            std::fprintf(stderr, "%s ran past its limit of %d s: the run stops here\n",
                         test.c_str(), seconds_);
            std::_Exit(1);
        }
    }

    ResultFile& results_;
    const int seconds_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string test_;  // the test that runs, or empty
    Clock::time_point deadline_;
    bool done_ = false;
    std::thread watch_;
};

// Writes each test's record as it ends, through its time limit where it has
// one.
class Recorder : public testing::EmptyTestEventListener {
public:
    Recorder(ResultFile& results, TimeLimit* limit) : results_(results), limit_(limit) {}

    void OnTestStart(const testing::TestInfo& test) override
    {
        if (limit_ != nullptr)
            limit_->started(fullName(test));
    }

    void OnTestEnd(const testing::TestInfo& test) override
    {
        const testing::TestResult& result = *test.result();
        std::string text = failuresOf(result);
        const char* status = result.Skipped() ? "skipped" : result.Failed() ? "failed" : "passed";
        if (limit_ != nullptr && !limit_->ended()) {
            text += limit_->pastLimit();
            status = "failed";
        }
        results_.write(fullName(test), status, text);
    }

private:
    ResultFile& results_;
    TimeLimit* limit_;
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

// Every test of the program, parameterised ones included (InitGoogleTest
// has registered them), in GoogleTest's order.
std::vector<std::string> allTests(const testing::UnitTest& unit)
{
    std::vector<std::string> tests;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
            tests.push_back(fullName(*suite.GetTestInfo(j)));
    }
    return tests;
}

// Runs the tests this run takes, one at a time, each by GoogleTest's filter
// (a test's full name holds no character the filter reads otherwise:
// GoogleTest's names are identifiers, its parameter names letters, digits
// and underscores). False when one failed.
bool runClaimed(const std::filesystem::path& claims, const std::vector<std::string>& tests)
{
    bool passed = true;
    for (std::size_t i = 0; i < tests.size(); ++i) {
        std::error_code error;
        if (!std::filesystem::create_directory(claims / std::to_string(i), error))
            continue;  // another run took it, or the folder is gone
        GTEST_FLAG_SET(filter, tests[i]);
        passed = RUN_ALL_TESTS() == 0 && passed;
    }
    return passed;
}

struct Options {
    const char* results = nullptr;
    const char* claims = nullptr;
    int limit = 0;  // seconds, or 0: none
};

// The value of argument if it is option=<value>, or null.
const char* valueOf(const char* argument, std::string_view option)
{
    if (std::strncmp(argument, option.data(), option.size()) != 0
        || argument[option.size()] != '=')
        return nullptr;
    return argument + option.size() + 1;
}

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const char* value;
        if ((value = valueOf(argv[i], "--results")) != nullptr)
            options.results = value;
        else if ((value = valueOf(argv[i], "--claims")) != nullptr)
            options.claims = value;
        else if ((value = valueOf(argv[i], "--limit")) != nullptr)
            options.limit = std::atoi(value);
        else
            return false;
    }
    return options.results != nullptr && (options.claims == nullptr || *options.claims != '\0')
        && options.limit >= 0;
}

}  // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (argc == 1)
        return RUN_ALL_TESTS();
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [GoogleTest's options] [--results=<file> [--claims=<folder>] "
                     "[--limit=<seconds>]]\n",
                     argv[0]);
        return 2;
    }
    std::FILE* file = std::fopen(options.results, "wb");
    if (file == nullptr) {
        std::perror(options.results);
        return 2;
    }
    std::setvbuf(file, nullptr, _IONBF, 0);
    ResultFile results(file);
    bool allPassed;
    {
        std::unique_ptr<TimeLimit> limit;
        if (options.limit > 0)
            limit = std::make_unique<TimeLimit>(results, options.limit);
        // GoogleTest owns the listeners it is given.
        testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        unit.listeners().Append(new Recorder(results, limit.get()));
        if (options.claims != nullptr) {
            std::error_code error;
            std::filesystem::create_directories(options.claims, error);
            allPassed = runClaimed(options.claims, allTests(unit));
        } else {
            allPassed = RUN_ALL_TESTS() == 0;
        }
    }
    // A failed test is reported by its own entry, from the file: the run
    // fails only where that cannot say all.
    const bool written = results.good() && std::fclose(file) == 0;
    if (!written)
        std::fprintf(stderr, "cannot write %s\n", options.results);
    return written && (allPassed || !failedOutsideTests(*testing::UnitTest::GetInstance())) ? 0 : 1;
}
