// Whatever way the program leaves, by its end or by an exception of any kind,
// what is left of the chart output is written out and the keyboard and the
// terminal are given back as they were before it started.
#pragma once

#include "platform/output_file.h"
#include "ui/console.h"

class TerminalGuard {
 public:
  TerminalGuard(Console& console, OutputFile& out) : console_(console), out_(out) {}
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

 private:
  Console& console_;
  OutputFile& out_;
};
