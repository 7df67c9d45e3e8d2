// Control-Break is Ctrl-C here: SIGINT (and SIGTERM) only note the signal in
// one flag, the program's only global. Waits for input are interrupted by it
// and long loops look at it; either then ends the program through ProgramEnd,
// and main re-raises the signal with its default action.
#pragma once

// Installs the handlers for SIGINT and SIGTERM (without SA_RESTART, so that a
// blocking read returns EINTR).
void InstallInterruptHandlers();

// The signal that was caught, or 0.
int PendingInterrupt();

// Ends the program (ProgramEnd with status 130 or 143 and the signal) when a
// signal was caught; returns otherwise. Cheap enough for every pass of a loop.
void CheckInterrupt();

// For tests: forget a caught signal.
void ClearInterrupt();
