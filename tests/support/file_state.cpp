/*
 * Takes a snapshot of a file and later compares a fresh one with it, field by field.
 */
#include "support/file_state.h"

#include <gtest/gtest.h>

#include "support/run_korva.h"

FileState StateOf(const std::string& path) {
  FileState state;
  struct stat info;
  if (stat(path.c_str(), &info) == 0) {
    state.modified = info.st_mtim;
    state.mode = info.st_mode;
  }
  state.bytes = ReadFile(path);
  return state;
}

void ExpectUnchanged(const FileState& before, const std::string& path) {
  const FileState after = StateOf(path);
  // EXPECT_TRUE keeps the file's bytes, which may be binary, out of the failure message.
  EXPECT_TRUE(after.bytes == before.bytes) << path << " was changed";
  EXPECT_EQ(after.modified.tv_sec, before.modified.tv_sec) << path;
  EXPECT_EQ(after.modified.tv_nsec, before.modified.tv_nsec) << path;
  EXPECT_EQ(after.mode, before.mode) << path;
}
