// Writing a whole buffer to a file descriptor, going on after partial writes
// and interruptions: the one way the program passes bytes to the chart
// output and to the terminal.
#pragma once

#include <cstddef>
#include <string_view>

// What a caller wants done where a write cannot simply go on.
struct WriteAllRules {
  // A Ctrl-C stops it: a write that waits for a reader (a pipe, the spooler)
  // returns early when the signal comes and must not be taken up again, or
  // the program would wait on instead of ending. Otherwise a signal is gone
  // past (and noticed later, by whoever checks for it).
  bool stop_on_interrupt = false;
  // A non-blocking descriptor that takes nothing more for now is waited on
  // until it does (the terminal). Otherwise that is a failure: a caller that
  // made the descriptor non-blocking did so in order not to wait.
  bool wait_when_blocked = false;
};

// Writes all of `data`. `written` tells how much went out, also on failure
// (errno then tells why).
bool WriteAll(int fd, std::string_view data, size_t& written, WriteAllRules rules);

// Whether `fd` is a pipe whose reader has gone: what was written to it
// failed with EPIPE, whatever errno says by now.
bool ReaderHasGone(int fd);
