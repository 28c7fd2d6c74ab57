#include "io/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/filesystem.hpp>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "tests/support/TestImages.h"

namespace {

namespace fs = boost::filesystem;
using thalorin::io::FileWriteExc;
using thalorin::io::readWholeFile;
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
    // Names in the folder in order, so that a left-over temporary file shows.
    std::string listing() const {
        std::set<std::string> sorted;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            sorted.insert(entry.path().filename().string());
        }
        std::string names;
        for (const std::string& name : sorted) {
            names += name + " ";
        }
        return names;
    }

    mode_t modeOf(const std::string& name) const {
        struct stat status {};
        stat(path(name).c_str(), &status);
        return status.st_mode & 07777;
    }

    reef::test::TempDir temp_;
    fs::path dir_{temp_.path()};
};

// A pid that no process has: a child's, once it has ended and been reaped.
pid_t deadPid() {
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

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
        EXPECT_EQ(listing().find(".thalorin-"), std::string::npos) << listing();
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

// Replacing a file changes its bytes and nothing else about it: a link stays
// a link and the file it names is replaced in its own folder, the mode stays,
// and a name as long as the system allows still fits its temporary file.
TEST_F(AtomicFile, ReplacingKeepsLinksModesAndLongNames) {
    fs::create_directories(path("real"));
    writeFileAtomically(path("real/look.json"), "old");
    fs::create_symlink("real/look.json", path("look.json"));
    fs::create_symlink("look.json", path("again.json"));
    writeFileAtomically(path("again.json"), "new");
    EXPECT_TRUE(fs::is_symlink(path("again.json")));
    EXPECT_TRUE(fs::is_symlink(path("look.json")));
    EXPECT_EQ(contents("real/look.json"), "new");
    EXPECT_EQ(listing(), "again.json look.json real ");

    // A link to a file not there yet makes the file.
    fs::create_symlink("real/later.json", path("later.json"));
    writeFileAtomically(path("later.json"), "made");
    EXPECT_TRUE(fs::is_symlink(path("later.json")));
    EXPECT_EQ(contents("real/later.json"), "made");

    for (const mode_t mode : {0600, 0640, 0755}) {
        SCOPED_TRACE(mode);
        chmod(path("real/look.json").c_str(), mode);
        writeFileAtomically(path("look.json"), "private");
        EXPECT_EQ(modeOf("real/look.json"), mode);
    }

    for (const size_t length : {254, 255}) {
        const std::string name(length, 'n');
        writeFileAtomically(path(name), "long");
        writeFileAtomically(path(name), "long again");
        EXPECT_EQ(contents(name), "long again");
    }

    fs::create_symlink("loop.json", path("loop.json"));
    EXPECT_THROW(writeFileAtomically(path("loop.json"), "x"), FileWriteExc);
}

// A new file is written only where nothing is: what is there stays.
TEST_F(AtomicFile, ANewFileNeverReplacesAnother) {
    EXPECT_TRUE(thalorin::io::writeNewFileAtomically(path("shot.png"), "first"));
    EXPECT_FALSE(thalorin::io::writeNewFileAtomically(path("shot.png"), "second"));
    fs::create_symlink("gone.png", path("dangling.png"));
    EXPECT_TRUE(thalorin::io::writeNewFileAtomically(path("dangling.png"), "through"));
    EXPECT_FALSE(thalorin::io::writeNewFileAtomically(path("dangling.png"), "again"));
    EXPECT_EQ(contents("shot.png"), "first");
    EXPECT_EQ(contents("gone.png"), "through");
    EXPECT_EQ(listing(), "dangling.png gone.png shot.png ");
}

// Files written in pieces: several at once (one being finished while the
// next starts), each named when complete, never over another file; a
// dropped one leaves nothing, and SIGTERM removes every one still pending.
TEST_F(AtomicFile, PendingFilesSeveralAtOnceNamedWithoutReplacing) {
    using thalorin::io::PendingFile;
    std::ofstream(path("taken.mp4")) << "older";
    {
        PendingFile first(path("first.mp4"));
        PendingFile second(path("second.mp4"));
        PendingFile dropped(path("dropped.mp4"));
        std::ofstream(first.temporaryPath()) << "one";
        std::ofstream(second.temporaryPath()) << "two";
        EXPECT_FALSE(first.commitNew(path("taken.mp4")));
        EXPECT_TRUE(first.commitNew(path("clip.mp4")));
        second.commit();
    }
    EXPECT_EQ(contents("taken.mp4"), "older");
    EXPECT_EQ(contents("clip.mp4"), "one");
    EXPECT_EQ(contents("second.mp4"), "two");
    EXPECT_EQ(listing(), "clip.mp4 second.mp4 taken.mp4 ");

    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) {
        std::cout << "SIGTERM is ignored here, and stays so: not tried\n";
        return;
    }
    const pid_t child = fork();
    if (child == 0) {
        PendingFile a(path("a.mp4"));
        PendingFile b(path("b.mp4"));
        raise(SIGTERM);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_EQ(listing(), "clip.mp4 second.mp4 taken.mp4 ");
}

// Whatever is not a regular file is neither replaced nor read, and reading a
// FIFO that no one writes returns at once.
TEST_F(AtomicFile, NonRegularFilesAreRefused) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0644), 0);
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("socket");
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    fs::create_symlink("/dev/null", path("null"));
    fs::create_symlink("fifo", path("to-fifo"));
    alarm(60);  // guards against a read that waits for a writer
    for (const char* name : {"fifo", "socket", "null", "to-fifo"}) {
        SCOPED_TRACE(name);
        try {
            writeFileAtomically(path(name), "new");
            ADD_FAILURE() << "no exception";
        } catch (const FileWriteExc& e) {
            EXPECT_EQ(std::string(e.what()), path(name) + ": not a regular file");
        }
        std::string bytes;
        EXPECT_EQ(readWholeFile(path(name), bytes, 1000), path(name) + ": not a regular file");
    }
    alarm(0);
    close(s);
    EXPECT_EQ(fs::status(path("fifo")).type(), fs::fifo_file);
    EXPECT_EQ(fs::status("/dev/null").type(), fs::character_file);
    EXPECT_EQ(listing().find(".thalorin-"), std::string::npos) << listing();
}

// A writer killed outright leaves its temporary file: the next write into the
// folder removes it, and only it.
TEST_F(AtomicFile, AWriteRemovesTemporaryFilesOfWritersThatAreGone) {
    const std::string dead = ".thalorin-" + std::to_string(deadPid()) + "-a1B2c3";
    const std::string alive = ".thalorin-1-a1B2c3";
    const std::string mine = ".thalorin-" + std::to_string(getpid()) + "-a1B2c3";
    const std::string others = ".thalorin-" + std::to_string(deadPid()) + "-a1B2c3.keep";
    for (const std::string& name : {dead, alive, mine, others}) {
        std::ofstream(path(name)) << "half";
    }
    writeFileAtomically(path("a.json"), "whole");
    for (const std::string& name : {alive, mine, others}) {
        EXPECT_TRUE(fs::exists(path(name))) << name;
    }
    EXPECT_FALSE(fs::exists(path(dead)));
}

// SIGINT or SIGTERM in the middle of a write removes the temporary file
// before the program ends. The child writes until the parent sees its
// temporary file; a write that finishes first is tried again.
TEST_F(AtomicFile, SigIntAndSigTermRemoveTheTemporaryFile) {
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) {
            std::cout << strsignal(signal) << " is ignored here, and stays so: not tried\n";
            continue;
        }
        bool interrupted = false;
        for (int attempt = 0; attempt < 20 && !interrupted; ++attempt) {
            const pid_t child = fork();
            if (child == 0) {
                try {
                    writeFileAtomically(path("big.bin"), std::string(size_t(256) << 20, 'x'));
                } catch (...) {
                    _exit(3);
                }
                _exit(0);
            }
            bool seen = false;
            while (!seen && waitpid(child, nullptr, WNOHANG) == 0) {
                seen = listing().find(".thalorin-") != std::string::npos;
            }
            if (seen) {
                kill(child, signal);
            }
            int status = 0;
            waitpid(child, &status, 0);
            interrupted = WIFSIGNALED(status) && WTERMSIG(status) == signal;
            fs::remove(path("big.bin"));
            EXPECT_EQ(listing(), "") << "attempt " << attempt;
        }
        EXPECT_TRUE(interrupted) << "every write ended before the signal came";
    }
}

}  // namespace
