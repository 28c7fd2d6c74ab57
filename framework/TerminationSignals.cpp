/*
 * Catches SIGINT, SIGTERM, SIGHUP and SIGQUIT so that registered clean-up functions run before one
 * of them ends the process. The handler is installed once, on the first call to addSignalCleanup
 * or quitOnTerminationSignals. A handler that was there before takes priority and is called
 * instead. In quit mode the first SIGINT, SIGTERM or SIGHUP is only recorded for quitSignalName.
 * SIGQUIT, or any later signal, runs the clean-ups in the order they were added, restores the
 * default action and raises the signal again.
 */
#include "framework/TerminationSignals.h"

#include <signal.h>

#include <cassert>
#include <cerrno>
#include <mutex>

namespace reef {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kSignalCount = sizeof kSignals / sizeof kSignals[0];
constexpr int kMaxCleanups = 8;

// The handler reads these at any point of the program: plain words only.
SignalCleanup gCleanups[kMaxCleanups] = {};
volatile sig_atomic_t gCleanupCount = 0;
volatile sig_atomic_t gQuitOnSignal = 0;
volatile sig_atomic_t gQuitSignal = 0;
struct sigaction gBefore[kSignalCount];

int slotOf(int signal) {
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) {
            return i;
        }
    }
    // Only reached for a signal outside kSignals, and handle is never installed for one.
    return 0;
}

bool asksToQuit(int signal) {
    return signal != SIGQUIT;
}

void handle(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const struct sigaction& before = gBefore[slotOf(signal)];
    if (before.sa_flags & SA_SIGINFO) {
        before.sa_sigaction(signal, info, context);
    } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN) {
        before.sa_handler(signal);
    } else if (gQuitOnSignal && asksToQuit(signal) && gQuitSignal == 0) {
        gQuitSignal = signal;
    } else {
        for (int i = 0; i < gCleanupCount; ++i) {
            gCleanups[i]();
        }
        // The signal is blocked while this runs: it ends the program on return.
        ::signal(signal, SIG_DFL);
        raise(signal);
    }
    errno = savedErrno;
}

void installOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int i = 0; i < kSignalCount; ++i) {
            struct sigaction& before = gBefore[i];
            // A signal whose disposition cannot be read, or that is already ignored, keeps its
            // current disposition.
            if (sigaction(kSignals[i], nullptr, &before) != 0 ||
                (!(before.sa_flags & SA_SIGINFO) && before.sa_handler == SIG_IGN)) {
                continue;
            }
            struct sigaction ours {};
            ours.sa_sigaction = handle;
            ours.sa_flags = SA_SIGINFO | SA_RESTART;
            sigemptyset(&ours.sa_mask);
            // One clean-up at a time, whichever signals come together.
            for (const int other : kSignals) {
                sigaddset(&ours.sa_mask, other);
            }
            sigaction(kSignals[i], &ours, nullptr);
        }
    });
}

std::mutex gAdding;

}  // namespace

void addSignalCleanup(SignalCleanup cleanup) {
    std::lock_guard<std::mutex> lock(gAdding);
    for (int i = 0; i < gCleanupCount; ++i) {
        // A function added twice runs only once.
        if (gCleanups[i] == cleanup) {
            return;
        }
    }
    assert(gCleanupCount < kMaxCleanups && "a fixed number of clean-ups");
    if (gCleanupCount < kMaxCleanups) {
        gCleanups[gCleanupCount] = cleanup;
        gCleanupCount = gCleanupCount + 1;
    }
    installOnce();
}

void quitOnTerminationSignals() {
    gQuitOnSignal = 1;
    installOnce();
}

const char* quitSignalName() {
    switch (gQuitSignal) {
        case 0:
            return nullptr;
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        default:
            // gQuitSignal is only ever set to SIGINT, SIGTERM or SIGHUP, so anything else here is
            // SIGHUP.
            return "SIGHUP";
    }
}

}  // namespace reef
