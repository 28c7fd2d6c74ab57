// Each case runs in a child process of its own: the handlers are the
// process's, installed once.
#include "framework/TerminationSignals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

char gMarker[256];

// The clean-up removes a marker file, so the parent can tell whether it ran.
void removeMarker() {
    unlink(gMarker);
}

volatile sig_atomic_t gEarlierHandlerCalls = 0;
void earlierHandler(int) {
    gEarlierHandlerCalls = gEarlierHandlerCalls + 1;
}

enum class Arrangement { EndAtOnce, QuitFirst, QuitWithHupIgnored, EarlierHandler };

struct Outcome {
    int endedBy = 0;   // the signal that ended the child, or 0
    int exitCode = -1; // its exit code when it ended by itself
    bool cleanedUp = false;
};

// In a child: sets up, raises `signals` in turn, then exits with 10 + what
// quitSignalName() says (0 none, 1 SIGINT, 2 SIGTERM, 3 SIGHUP), or 40 + the
// calls of an earlier handler.
Outcome run(Arrangement setup, const std::vector<int>& signals) {
    std::snprintf(gMarker, sizeof gMarker, "%s/thalorin-signal-marker-%d",
                  ::testing::TempDir().c_str(), int(getpid()));
    std::FILE* marker = std::fopen(gMarker, "w");
    EXPECT_NE(marker, nullptr);
    std::fclose(marker);
    const pid_t child = fork();
    if (child == 0) {
        if (setup == Arrangement::QuitWithHupIgnored) {
            signal(SIGHUP, SIG_IGN);
        }
        if (setup == Arrangement::EarlierHandler) {
            signal(SIGTERM, earlierHandler);
        }
        reef::addSignalCleanup(removeMarker);
        if (setup != Arrangement::EndAtOnce) {
            reef::quitOnTerminationSignals();
        }
        for (const int s : signals) {
            raise(s);
        }
        if (setup == Arrangement::EarlierHandler) {
            _exit(40 + gEarlierHandlerCalls);
        }
        const char* name = reef::quitSignalName();
        const std::string said = name ? name : "";
        _exit(10 + (said == "SIGINT" ? 1 : said == "SIGTERM" ? 2 : said == "SIGHUP" ? 3 : 0));
    }
    int status = 0;
    waitpid(child, &status, 0);
    Outcome outcome;
    if (WIFSIGNALED(status)) {
        outcome.endedBy = WTERMSIG(status);
    } else {
        outcome.exitCode = WEXITSTATUS(status);
    }
    outcome.cleanedUp = access(gMarker, F_OK) != 0;
    unlink(gMarker);
    return outcome;
}

}  // namespace

TEST(TerminationSignals, EachSignalEndsOrAsksToQuitAsSetUp) {
    const struct {
        const char* name;
        Arrangement setup;
        std::vector<int> signals;
        Outcome expected;
    } cases[] = {
        {"a signal ends at once, after the clean-up", Arrangement::EndAtOnce, {SIGTERM}, {SIGTERM, -1, true}},
        {"SIGHUP too", Arrangement::EndAtOnce, {SIGHUP}, {SIGHUP, -1, true}},
        {"SIGQUIT too", Arrangement::EndAtOnce, {SIGQUIT}, {SIGQUIT, -1, true}},
        {"asked to quit, SIGINT only asks", Arrangement::QuitFirst, {SIGINT}, {0, 11, false}},
        {"asked to quit, SIGTERM only asks", Arrangement::QuitFirst, {SIGTERM}, {0, 12, false}},
        {"asked to quit, SIGHUP only asks", Arrangement::QuitFirst, {SIGHUP}, {0, 13, false}},
        {"a second signal ends at once", Arrangement::QuitFirst, {SIGTERM, SIGINT}, {SIGINT, -1, true}},
        {"SIGQUIT ends at once even when asked to quit", Arrangement::QuitFirst, {SIGQUIT},
         {SIGQUIT, -1, true}},
        {"an ignored SIGHUP stays ignored", Arrangement::QuitWithHupIgnored, {SIGHUP}, {0, 10, false}},
        {"a handler installed before ours has the say", Arrangement::EarlierHandler, {SIGTERM, SIGTERM},
         {0, 42, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome got = run(c.setup, c.signals);
        EXPECT_EQ(got.endedBy, c.expected.endedBy);
        EXPECT_EQ(got.exitCode, c.expected.exitCode);
        EXPECT_EQ(got.cleanedUp, c.expected.cleanedUp);
    }
}
