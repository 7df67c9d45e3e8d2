// Runs the built korva program the way a user would: in a directory of its
// own, with arguments, standard input from a text and standard output to a
// pipe (so that the final screen comes back as text), and reports how it
// ended.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct KorvaRun {
  int exit_status = -1;  // when it exited
  int signal = 0;        // when a signal ended it
  std::string screen;    // standard output: the final screen, 25 lines
  std::string errors;    // standard error
  std::vector<std::string> lines;  // screen split into its lines
};

struct KorvaOptions {
  std::string directory;                 // working directory ("" = current)
  std::vector<std::string> args;         // after the program name
  std::string input;                     // standard input
  bool close_input = false;              // start with standard input closed
  std::vector<std::pair<std::string, std::string>> env;  // added or replaced
  int timeout_seconds = 60;
};

KorvaRun RunKorva(const KorvaOptions& options);

// Runs korva in `directory` with `args` and standard input closed, as a
// script with no terminal would.
KorvaRun RunScripted(const std::string& directory, std::vector<std::string> args);

// A fresh empty directory below the test temporary directory, removed when
// the test program ends (unless KORVA_KEEP_TEST_DIRS is set).
std::string MakeTempDir(const std::string& tag);

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
