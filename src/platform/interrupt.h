// Control-Break is Ctrl-C here: SIGINT (and SIGTERM, SIGHUP, SIGQUIT) only
// note the signal in one flag, the program's only global. Waits for input are
// interrupted by it and long steps look at it; either then ends the program
// through ProgramEnd, and main re-raises the signal with its default action.
#pragma once

#include <signal.h>

// Installs the handlers for the ending signals (without SA_RESTART, so that a
// blocking read returns EINTR), and ignores SIGPIPE, so that a pipe whose
// reader has gone is a failed write, not a silent end.
void InstallInterruptHandlers();

// Adds the signals that end the program to `set`: SIGINT, SIGTERM, SIGHUP
// (the terminal hung up) and SIGQUIT (Ctrl-\).
void AddEndingSignals(sigset_t& set);

// The signal that was caught, or 0.
int PendingInterrupt();

// Ends the program (ProgramEnd with status 128 + the signal's number, and the
// signal) when a signal was caught; returns otherwise. Cheap enough for every
// pass of a loop.
void CheckInterrupt();

// For tests: forget a caught signal.
void ClearInterrupt();
