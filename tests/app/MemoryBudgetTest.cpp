// Work whose size grows with its length, run in a process of its own and its
// peak memory read from the kernel's account of the child (ru_maxrss): an
// animated export and a live recording hold about the same however long they
// are, no more than kLengthBudgetMB above the same work kept short, where
// holding their samples took several times the file's size.

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = boost::filesystem;

// What the README states: a 16 MB block of poses and the file's buffers,
// with room for the allocator's rounding.
constexpr long kLengthBudgetMB = 32;
constexpr long kMarginMB = 32;

struct ChildRun {
    int exitCode = -1;
    long peakMB = 0;
    std::string output;
};

ChildRun run(std::vector<std::string> words, const fs::path& log) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ChildRun result;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        return result;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid) {
        return result;
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakMB = usage.ru_maxrss / 1024;  // kilobytes on Linux
    std::ifstream in(log.string());
    std::stringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

class MemoryBudget : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine: the budget is "
                        "the plain build's";
#endif
        dir_ = fs::temp_directory_path() / fs::unique_path("thalorin-memory-%%%%%%%%");
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) {
            fs::remove_all(dir_);
        }
    }
    fs::path dir_;
};

// 2501 samples of the defaults' 52 tentacles: a 109 MB .gltf and an 82 MB
// .glb, which took 505 MB and 354 MB more than a file of 4 samples when the
// samples and the file were held whole.
TEST_F(MemoryBudget, AnAnimatedExportHoldsTheSameHoweverLong) {
    for (const char* extension : {"gltf", "glb"}) {
        SCOPED_TRACE(extension);
        const fs::path shortFile = dir_ / (std::string("short.") + extension);
        const fs::path longFile = dir_ / (std::string("long.") + extension);
        const ChildRun brief = run(
            {THALORIN_PROGRAM, "--export", shortFile.string(), "--duration", "0.1", "--fps", "30"},
            dir_ / "short.log");
        ASSERT_EQ(brief.exitCode, 0) << brief.output;
        const ChildRun lengthy = run(
            {THALORIN_PROGRAM, "--export", longFile.string(), "--duration", "10", "--fps", "250"},
            dir_ / "long.log");
        ASSERT_EQ(lengthy.exitCode, 0) << lengthy.output;
        EXPECT_NE(lengthy.output.find("2501 samples over 10 s"), std::string::npos)
            << lengthy.output;
        EXPECT_GT(fs::file_size(longFile), 75u << 20);
        EXPECT_LE(lengthy.peakMB, brief.peakMB + kLengthBudgetMB + kMarginMB)
            << "a file of " << (fs::file_size(longFile) >> 20) << " MB";
        fs::remove(longFile);
    }
}

// 3000 frames of the defaults' 52 tentacles, 50 s at 60 frames a second: a
// 98 MB glb, whose samples were held while recording and copied several
// times while saving. The video keeps 30 of them a second.
TEST_F(MemoryBudget, ARecordingHoldsTheSameHoweverLong) {
    for (const fs::path& folder : {dir_ / "short", dir_ / "long"}) {
        fs::create_directories(folder);
    }
    const ChildRun brief =
        run({RECORDING_MEMORY_PROBE, (dir_ / "short").string(), "30"}, dir_ / "short.log");
    const ChildRun lengthy =
        run({RECORDING_MEMORY_PROBE, (dir_ / "long").string(), "3000"}, dir_ / "long.log");
    ASSERT_EQ(brief.exitCode, 0) << brief.output;
    ASSERT_EQ(lengthy.exitCode, 0) << lengthy.output;
    EXPECT_NE(lengthy.output.find("(1501 frames, 49.98 s)"), std::string::npos) << lengthy.output;
    EXPECT_LE(lengthy.peakMB, brief.peakMB + kLengthBudgetMB + kMarginMB);
}

}  // namespace
