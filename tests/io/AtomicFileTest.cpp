#include "io/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <boost/filesystem.hpp>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TestImages.h"

namespace {

namespace fs = boost::filesystem;
using thalorin::io::FileWriteExc;
using thalorin::io::writeFileAtomically;

// A fresh folder per test, removed afterwards.
class AtomicFile : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string contents(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Names in the folder, so that a left-over temporary file shows.
    std::string listing() const {
        std::string names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names += entry.path().filename().string() + " ";
        }
        return names;
    }

    reef::test::TempDir temp_;
    fs::path dir_{temp_.path()};
};

TEST_F(AtomicFile, ReplacesTheFileWholeWithUsualPermissions) {
    writeFileAtomically(path("a.json"), "old");
    writeFileAtomically(path("a.json"), "new and longer");
    EXPECT_EQ(contents("a.json"), "new and longer");
    EXPECT_EQ(listing(), "a.json ");
    // Not mkstemp's private 0600: what the umask allows, like any saved file.
    const mode_t mask = umask(022);
    writeFileAtomically(path("b.json"), "x");
    umask(mask);
    EXPECT_EQ(fs::status(path("b.json")).permissions(), fs::perms(0644));
}

// A failed write names the path and the reason, leaves an existing file as
// it was and no temporary file behind.
TEST_F(AtomicFile, AFailedWriteKeepsTheOldFile) {
    writeFileAtomically(path("kept.json"), "the old preset");
    fs::create_directories(path("folder"));
    const struct {
        const char* name;
        std::string target;
        const char* reason;
    } cases[] = {
        {"missing folder", path("none/a.json"), "No such file or directory"},
        {"folder is a file", path("kept.json/a.json"), "Not a directory"},
        {"target is a folder", path("folder"), "Is a directory"},
        {"empty name", path("") + "/", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeFileAtomically(c.target, "new");
            ADD_FAILURE() << "no exception";
        } catch (const FileWriteExc& e) {
            EXPECT_EQ(std::string(e.what()), c.target + ": " + c.reason);
        }
        EXPECT_EQ(contents("kept.json"), "the old preset");
        EXPECT_EQ(listing().find(".tmp-"), std::string::npos) << listing();
    }
}

// The disk filling up half way through: the file-size limit makes write()
// fail the same way after the first bytes.
TEST_F(AtomicFile, ADiskThatFillsUpKeepsTheOldFile) {
    writeFileAtomically(path("kept.json"), "the old preset");
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 4096;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    std::string error;
    try {
        writeFileAtomically(path("kept.json"), std::string(100000, 'x'));
    } catch (const FileWriteExc& e) {
        error = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(error, path("kept.json") + ": File too large");
    EXPECT_EQ(contents("kept.json"), "the old preset");
    EXPECT_EQ(listing(), "kept.json ");
}

}  // namespace
