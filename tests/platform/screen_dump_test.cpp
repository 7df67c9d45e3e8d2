// The built program with standard output on a pipe: the final screen comes
// out as 25 lines of UTF-8 text, typed lines come from standard input (UTF-8
// or CP437 bytes, every code shown as its glyph), the end of input ends a
// wait, and closed standard streams are stood in for by the null device.
#include <gtest/gtest.h>

#include <dirent.h>

#include <string>
#include <vector>

#include "support/run_korva.h"
#include "support/sample_family.h"

namespace {

std::vector<std::string> FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

TEST(ScreenDumpTest, FinalScreenAfterTheInputEndsAtThePrompt) {
  KorvaOptions options;
  options.directory = MakeTempDir("dump");
  KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 1);
  ASSERT_EQ(run.lines.size(), 25u) << run.screen;
  EXPECT_EQ(run.lines[1], std::string(10, ' ') + "   This is program KORVA Version 1.2");
  EXPECT_EQ(run.lines[12], std::string(20, ' ') + " Please enter path\\filename of your Roots");
  EXPECT_EQ(run.lines[23], "No database given (d=)");
  for (const std::string& line : run.lines) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.empty() || line.back() != ' ');  // trailing blanks removed
  }
}

TEST(ScreenDumpTest, TypedLinesAsUtf8OrCp437AndShownAsGlyphs) {
  struct Case {
    const char* what;
    std::string input;
    std::string message;  // row 21
  };
  const std::vector<Case> cases = {
      {"plain", "NOSUCH\n", " Can't open NOSUCH.EDB"},
      {"a DOS line end", "NOSUCH\r\n", " Can't open NOSUCH.EDB"},
      {"UTF-8", "\xC3\x85sa\n", " Can't open \xC3\x85sa.EDB"},
      {"CP437 bytes", "\x8Fsa \x94\n", " Can't open \xC3\x85sa \xC3\xB6.EDB"},
      {"control bytes as glyphs", "a\x01" "b\x1b[2J\n", " Can't open a\xE2\x98\xBA" "b\xE2\x86\x90[2J.EDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KorvaOptions options;
    options.directory = MakeTempDir("typed");
    options.input = c.input;
    KorvaRun run = RunKorva(options);
    EXPECT_EQ(run.exit_status, 1);
    ASSERT_EQ(run.lines.size(), 25u) << run.screen;
    EXPECT_EQ(run.lines[20], c.message);
    EXPECT_EQ(run.lines[21], " Try again -- To give up use Control-Break.");
  }
}

TEST(ScreenDumpTest, ClosedStandardInputIsTheNullDeviceNotTheDatabase) {
  // Were standard input left closed, the database would be opened as
  // descriptor 0 and read as the answer to the output prompt.
  const std::string dir = MakeTempDir("closed");
  WriteFile(dir + "/FAMILY.EDB", ReadFile(SampleFamilyPath()));
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=FAMILY"};
  options.close_input = true;
  KorvaRun run = RunKorva(options);
  EXPECT_EQ(run.exit_status, 1);
  ASSERT_EQ(run.lines.size(), 25u) << run.screen;
  EXPECT_EQ(run.lines[23], "No output given (o=)");
  EXPECT_EQ(FilesIn(dir), std::vector<std::string>{"FAMILY.EDB"});
}

}  // namespace
