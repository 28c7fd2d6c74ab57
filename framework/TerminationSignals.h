#pragma once
// What SIGINT, SIGTERM, SIGHUP and SIGQUIT do to this process. Once any part
// asks (a clean-up added, or quitting asked for), one handler takes them:
// - by default each ends the program at once, after the clean-ups have run;
// - after quitOnTerminationSignals(), the first SIGINT, SIGTERM or SIGHUP only
//   asks the program to quit, which its frame loop polls; a second one, or
//   SIGQUIT, still ends it at once after the clean-ups.
// A handler installed before ours keeps its say: it is called instead, and the
// program goes on. An ignored signal (nohup's SIGHUP) stays ignored.

namespace reef {

// Runs inside the signal handler, so it may make async-signal-safe calls only
// (unlink, close). At most eight.
using SignalCleanup = void (*)();
void addSignalCleanup(SignalCleanup cleanup);

// From now on SIGINT, SIGTERM and SIGHUP ask to quit, once each program run.
void quitOnTerminationSignals();

// The signal that asked to quit ("SIGTERM"), or null while none has.
const char* quitSignalName();

}  // namespace reef
