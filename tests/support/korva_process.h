// The built program started in the background, for tests that act on it
// while it runs (a signal in the middle of a chart): standard input from the
// null device, standard output (the final screen) and standard error to
// files of the run's directory.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct KorvaProcess {
  pid_t pid = -1;
  std::string screen_path;  // standard output
  std::string errors_path;  // standard error
};

// Starts korva in `directory` with `args`, TERM=dumb and no NO_COLOR.
KorvaProcess StartKorva(const std::string& directory, const std::vector<std::string>& args);

struct KorvaEnd {
  int exit_status = -1;  // when it exited
  int signal = 0;        // when a signal ended it
  bool core_dumped = false;  // when that signal left a core dump
  bool timed_out = false;  // killed after the deadline
};

// Waits for the end, at most `timeout_seconds` (then kills it).
KorvaEnd WaitForKorva(const KorvaProcess& process, int timeout_seconds = 60);
