// Writing a whole buffer to a file descriptor, going on after partial writes
// and interruptions: the chart output's one way of passing bytes on.
#pragma once

#include <cstddef>
#include <string_view>

// Writes all of `data`. `written` tells how much went out, also on failure
// (errno then tells why). With `stop_on_interrupt`, a Ctrl-C stops it: a
// write that waits for a reader (a pipe, the spooler) returns early when the
// signal comes and must not be taken up again, or the program would wait on
// instead of ending.
bool WriteAll(int fd, std::string_view data, size_t& written, bool stop_on_interrupt);
