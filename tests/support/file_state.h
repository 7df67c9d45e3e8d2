// What a test keeps of a file to show that a run left it as it was: its
// bytes, its modification time and its mode.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>

struct FileState {
  std::string bytes;
  timespec modified{};
  mode_t mode = 0;
};

FileState StateOf(const std::string& path);

// Fails the test when the file at `path` differs from `before` in any of them.
void ExpectUnchanged(const FileState& before, const std::string& path);
