// The arguments as Linux programs take them: the database named alone,
// -h for --help, and the manual page, read through man -l as a user reads
// it and installed by cmake --install.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "support/chart_lines.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

// The directory is the one in which the run resolves relative names, so "family.ged" is looked for
// there and "o=c.txt" leaves its chart there.
KorvaRun RunIn(const std::string& dir, std::vector<std::string> args) {
  KorvaOptions options;
  options.directory = dir;
  options.args = std::move(args);
  return RunKorva(options);
}

// Streamed into expectations, so that a failed one shows the exit status, screen and error text of
// the run together.
std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + "\n" + run.screen + run.errors;
}

// What a shell command writes on standard output, and how it ended.
struct CommandOutput {
  // Stays -1 when the command could not be started or did not exit by itself; an exit status is 0
  // to 255, so the two never mix.
  int status = -1;
  std::string text;
};

CommandOutput RunCommand(const std::string& command) {
  CommandOutput result;
  // The shell interprets the command, so quotes and redirections work in it. Only standard output
  // comes through the pipe: callers add 2>&1 to catch messages as well.
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.text.append(buffer, n);
  // Reading to the end comes first, as a command still writing to a closed pipe would be killed by
  // SIGPIPE. The value is a wait status, not the exit status: on Linux an exit with 2 arrives as
  // 512, hence the macros.
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool HaveCommand(const std::string& name) {
  // The name goes into the shell command unquoted, so it must be a plain word.
  return RunCommand("command -v " + name + " >/dev/null 2>&1").status == 0;
}

std::string ManualPagePath() { return std::string(KORVA_SOURCE_DIR) + "/docs/korva.1"; }

TEST(LoneArgumentTest, AnExistingFileIsTheDatabase) {
  const std::string dir = MakeTempDir("lone-argument");
  EdbDatabase db;
  db.persons = {NamedPerson("John", "SMITH", false, 0, 0, 1950)};
  WriteEdb(dir + "/FAMILY.EDB", db);
  WriteFile(dir + "/family.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /BERG/\n1 BIRT\n2 DATE 1950\n0 TRLR\n");
  mkdir((dir + "/folder").c_str(), 0755);
  struct Case {
    std::string argument;
    std::string heading;  // the database as the chart heading names it; "" when refused
  };
  const std::vector<Case> cases = {
      {"family.ged", "family.ged    Starting with Anna BERG"},
      {"FAMILY.EDB", "FAMILY.EDB    Starting with John SMITH"},
      {"family.edb", "FAMILY.EDB    Starting with John SMITH"},  // found ignoring case
      {"nosuch.ged", ""},
      {"folder", ""},  // a folder is no database
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const KorvaRun run = RunIn(dir, {c.argument, "o=c.txt", "f=1", "s=2000"});
    if (c.heading.empty()) {
      EXPECT_EQ(run.exit_status, 2) << Shown(run);
      // A lone argument that names no file is taken for a parameter lacking its equals sign, and
      // the message quotes it in capitals: "nosuch.ged" as NOSUCH.GED.
      EXPECT_NE(run.screen.find("unrecognizable parameter; no equals sign: " +
                                AsciiUpperCased(c.argument)),
                std::string::npos)
          << Shown(run);
      continue;
    }
    // Asserted before the chart is read, because c.txt may still stand from an earlier case.
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ChartLines(ReadFile(dir + "/c.txt")).at(0), "  KORVA 1.2    " + c.heading);
  }
}

TEST(LoneArgumentTest, FindTakesTheDatabaseNamedAlone) {
  const std::string dir = MakeTempDir("lone-find");
  WriteFile(dir + "/family.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Anna /BERG/\n1 BIRT\n2 DATE 1950\n0 TRLR\n");
  const KorvaRun run = RunIn(dir, {"--find", "berg", "family.ged"});
  EXPECT_EQ(run.exit_status, 0) << Shown(run);
  // The whole screen is compared, so a heading or a second match would fail too.
  EXPECT_EQ(run.screen, "1\tI1\tAnna BERG\t1950\n");
}

TEST(HelpOptionTest, DashHIsDashDashHelp) {
  KorvaOptions options;
  options.args = {"--help"};
  const KorvaRun help = RunKorva(options);
  options.args = {"-h"};
  const KorvaRun h = RunKorva(options);
  EXPECT_EQ(h.exit_status, 0);
  EXPECT_EQ(h.screen, help.screen);
  EXPECT_NE(h.screen.find("-h"), std::string::npos);
}

// The letters of the parameters that `korva --help` names ("     m=...").
std::set<char> HelpParameterLetters() {
  KorvaOptions options;
  options.args = {"--help"};
  const KorvaRun help = RunKorva(options);
  std::set<char> letters;
  for (const std::string& line : help.lines) {
    const size_t at = line.find_first_not_of(' ');
    // In "     m=..." the letter is at 5 and the equals sign at 6. A blank line gives npos and
    // fails the first test, before any character is read.
    if (at == 5 && at + 1 < line.size() && line[at + 1] == '=' && line[at] >= 'a' &&
        line[at] <= 'z')
      letters.insert(line[at]);
  }
  return letters;
}

TEST(ManualPageTest, NamesEveryParameterAndStatusThroughMan) {
  if (!HaveCommand("man")) GTEST_SKIP() << "man is not installed (.ci/run installs man-db)";
  // A fixed width and locale keep the layout the searches below rely on, whatever the user's
  // terminal. Standard error is joined in so that formatter warnings land in the text.
  const CommandOutput page =
      RunCommand("MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l '" + ManualPagePath() + "' 2>&1");
  ASSERT_EQ(page.status, 0) << page.text;
  // Rendered without a warning of the formatter.
  EXPECT_EQ(page.text.find("warning"), std::string::npos) << page.text;
  // Searching backwards from position 0 can match only at the very start.
  EXPECT_EQ(page.text.rfind("KORVA(1)", 0), 0u) << page.text.substr(0, 200);

  const std::set<char> letters = HelpParameterLetters();
  // Without this an empty set would let the loop below pass with nothing checked.
  ASSERT_GE(letters.size(), 13u);
  for (char letter : letters) {
    SCOPED_TRACE(std::string(1, letter) + "=");
    // Each parameter begins an entry of its own: "       m=mode ...".
    EXPECT_NE(page.text.find("\n       " + std::string(1, letter) + "="), std::string::npos);
  }
  // The words of the page, each run of blanks and line ends one blank.
  std::string flat;
  for (char c : page.text) {
    const bool blank = c == ' ' || c == '\n';
    if (!blank || (!flat.empty() && flat.back() != ' ')) flat += blank ? ' ' : c;
  }
  for (const std::string option : {"--find", "--help", "-h", "--version", "/?", "FILE"}) {
    SCOPED_TRACE(option);
    bool named = false;
    for (size_t at = flat.find(" " + option); at != std::string::npos && !named;
         at = flat.find(" " + option, at + 1)) {
      // The option starts one past the blank found at `at`. Should it end the text, the index
      // equals the size and yields a null character, which counts as no match.
      const char after = flat[at + 1 + option.size()];
      named = after == ' ' || after == ',';
    }
    EXPECT_TRUE(named);
  }
  const size_t statuses = page.text.find("\nEXIT STATUS\n");
  ASSERT_NE(statuses, std::string::npos);
  for (const std::string status : {"0", "1", "2", "100", "101", "203"}) {
    SCOPED_TRACE(status);
    // The blank after the number keeps "1" from matching the entry of 100 or 101.
    EXPECT_NE(page.text.find("\n       " + status + " ", statuses), std::string::npos);
  }
  // And the signals, by the statuses a shell sees.
  EXPECT_NE(page.text.find("130", statuses), std::string::npos);
  // Nothing is hyphenated: a message quoted stands whole.
  EXPECT_NE(flat.find("\"Runtime error 100: Disk read error\""), std::string::npos);
}

TEST(ManualPageTest, InstalledByCmakeInstall) {
  if (!HaveCommand("cmake")) GTEST_SKIP() << "cmake is not on the PATH";
  const std::string binary = KORVA_BINARY;
  // Installing needs the build directory, taken here as the folder that holds the binary:
  // "/b/korva" gives "/b".
  const std::string build_dir = binary.substr(0, binary.rfind('/'));
  const std::string prefix = MakeTempDir("install");
  const CommandOutput install =
      RunCommand("cmake --install '" + build_dir + "' --prefix '" + prefix + "' 2>&1");
  ASSERT_EQ(install.status, 0) << install.text;
  EXPECT_EQ(ReadFile(prefix + "/share/man/man1/korva.1"), ReadFile(ManualPagePath()));
  struct stat info;
  EXPECT_EQ(stat((prefix + "/bin/korva").c_str(), &info), 0);
}

}  // namespace
