// The one way the program ends from anywhere below main: an exception that
// carries the exit status (and, for Ctrl-C or another signal, the signal) back to the
// driver, which turns it into the process's end. Nothing below main calls
// exit(), so tests and fuzz targets can observe every end.
#pragma once

#include <csignal>
#include <string>

// Exit statuses of platform failures, named by the run-time error they report.
constexpr int kStatusDiskReadError = 100;
constexpr int kStatusWriteError = 101;
constexpr int kStatusOutOfMemory = 203;
// Orderly ends that are not a finished chart.
constexpr int kStatusStopped = 1;     // input ended, "Stack Full!", "catastrophic error!"
constexpr int kStatusBadSetting = 2;  // a faulty parameter or installation-file line
// An output whose reader has gone: the status of an end by SIGPIPE.
constexpr int kStatusClosedPipe = 128 + SIGPIPE;

struct ProgramEnd {
  int status = 0;
  // Written by the driver in the full-screen window at column 1 of row 24,
  // in the current colours, followed by a line end; empty for none.
  std::string message;
  // SIGINT, SIGTERM, SIGHUP or SIGQUIT when a signal ended the program,
  // SIGPIPE when the output's reader went away, else 0.
  int signal = 0;
  // What standard error gets as the one line of this end, when it is not
  // `message` (a screen that said more in its own rows); CP437 text.
  std::string error_line;
};

// Ends the program with `status`; `message` as described above.
[[noreturn]] void EndProgram(int status, std::string message = {});

// Ends the program with `status` after a screen that said why in rows of
// its own; `error_line` says it on standard error in one line.
[[noreturn]] void EndProgramReporting(int status, std::string error_line);

// Ends the program with "Runtime error N: " followed by `words`.
[[noreturn]] void RuntimeError(int status, const std::string& words);

// Ends the program without a word, as SIGPIPE ends other programs, when the
// reader of its output has gone (a pipe into head).
[[noreturn]] void EndByClosedPipe();
