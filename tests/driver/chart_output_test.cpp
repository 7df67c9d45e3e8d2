// Nothing of the user's is lost to a chart: a run that writes no chart
// leaves no new file and an existing one as it was; a chart reaches the
// file a link names, the link and the file's other names kept; a picture
// that does not fit its file system leaves the old picture whole; no
// temporary file outlives a run. And the chart on standard output, down a
// pipe: the screen then goes to standard error, and a reader that goes away
// ends the program quietly, as SIGPIPE ends any program in a pipeline.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "settings/small_family.h"
#include "support/chart_in_progress.h"
#include "support/chart_lines.h"
#include "support/collapse_family.h"
#include "support/edb_writer.h"
#include "support/file_state.h"
#include "support/pedigree_databases.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

const std::string kHeading = "  KORVA 1.2    DB.EDB    Starting with Root COLLAPSE";

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The output of a shell command line run in `dir` (korva is $KORVA there),
// and the status it wrote to the file `status`.
struct ShellRun {
  std::string status;
};

ShellRun RunShell(const std::string& dir, const std::string& command) {
  const std::string line = "cd '" + dir + "' && KORVA='" KORVA_BINARY "' && " + command;
  const int result = std::system(("/bin/sh -c \"" + line + "\" </dev/null").c_str());
  EXPECT_NE(result, -1);
  std::string status = ReadFile(dir + "/status");
  while (!status.empty() && (status.back() == '\n' || status.back() == ' ')) status.pop_back();
  return {status};
}

TEST(NothingLeftBehindTest, ARunThatWritesNoChartLeavesNoNewFileAndAnOldOneAsItWas) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases = {
      {"a chart beyond l=", {"d=DB", "o=chart.txt", "f=1", "s=2000", "l=100"}, 1},
      {"input ended at the record number", {"d=DB", "o=chart.txt", "s=2000"}, 1},
      {"a wrong f=", {"d=DB", "o=chart.txt", "f=77", "s=2000"}, 1},
      {"input ended at the start year", {"d=DB", "o=chart.txt", "f=1"}, 1},
      {"a picture beyond l=", {"d=DB", "o=chart.svg", "f=1", "s=2000", "l=100"}, 1},
  };
  for (const Case& c : cases) {
    for (const bool old_file : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (old_file ? ", an old file" : ", no file"));
      const std::string dir = MakeTempDir("left-behind");
      WriteEdb(dir + "/DB.EDB", CollapseFamily(10));
      const std::string name = c.args[1].substr(2);
      // Whichever case the file is created in, it is looked for in both.
      std::string upper = name;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (old_file) WriteFile(dir + "/" + name, "the old chart\r\n");
      const FileState before = StateOf(dir + "/" + name);
      const KorvaRun run = RunIn(dir, c.args);
      EXPECT_EQ(run.exit_status, c.status) << Shown(run);
      if (old_file) {
        ExpectUnchanged(before, dir + "/" + name);
      } else {
        EXPECT_FALSE(Exists(dir + "/" + name)) << Shown(run);
      }
      if (upper != name || !old_file) {
        EXPECT_FALSE(Exists(dir + "/" + upper)) << Shown(run);
      }
      EXPECT_FALSE(HasNamedTemporaryFile(dir));
    }
  }
}

// Drawn through a symbolic link, to a file that exists or not, and into a
// file with a second name: the chart is in the file, the link is still a
// link, both names still share one file, and its permissions are kept.
TEST(ChartThroughLinksTest, TheChartReachesTheFileTheLinkNamesAndTheLinksStay) {
  struct Case {
    const char* what;
    bool hard;
    bool target_exists;
  };
  const std::vector<Case> cases = {
      {"a symbolic link to a file", false, true},
      {"a symbolic link to no file yet", false, false},
      {"a hard link", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir("through-link");
    WriteEdb(dir + "/DB.EDB", CollapseFamily(3));
    ASSERT_EQ(mkdir((dir + "/charts").c_str(), 0755), 0);
    const std::string target = dir + "/charts/kept.txt";
    if (c.target_exists) {
      WriteFile(target, std::string(100000, 'x'));
      ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    }
    const std::string link_path = dir + "/LINK.TXT";
    ASSERT_EQ(c.hard ? link(target.c_str(), link_path.c_str())
                     : symlink("charts/kept.txt", link_path.c_str()), 0);
    const KorvaRun run = RunIn(dir, {"d=DB", "o=LINK.TXT", "f=1", "s=2000"});
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    const std::string chart = ReadFile(target);
    EXPECT_EQ(ChartLines(chart).at(0), kHeading);
    EXPECT_EQ(chart.find('x'), std::string::npos);
    struct stat link_info, target_info;
    ASSERT_EQ(lstat(link_path.c_str(), &link_info), 0);
    ASSERT_EQ(stat(target.c_str(), &target_info), 0);
    if (c.hard) {
      EXPECT_EQ(link_info.st_ino, target_info.st_ino);
      EXPECT_EQ(target_info.st_nlink, 2u);
    } else {
      EXPECT_TRUE(S_ISLNK(link_info.st_mode));
    }
    if (c.target_exists) {
      EXPECT_EQ(target_info.st_mode & 0777, 0640u);
    }
    EXPECT_FALSE(HasNamedTemporaryFile(dir));
    EXPECT_FALSE(HasNamedTemporaryFile(dir + "/charts"));
  }
}

// A file's extended attributes (access lists, labels, a user's notes) stay
// with it when a chart is written over it.
TEST(ChartThroughLinksTest, AFilesExtendedAttributesStay) {
  const std::string dir = MakeTempDir("attributes");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(3));
  const std::string path = dir + "/CHART.TXT";
  WriteFile(path, "the old chart\r\n");
  if (setxattr(path.c_str(), "user.korva-test", "kept", 4, 0) != 0)
    GTEST_SKIP() << "no extended attributes here: " << std::strerror(errno);
  const KorvaRun run = RunIn(dir, {"d=DB", "o=CHART.TXT", "f=1", "s=2000"});
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ChartLines(ReadFile(path)).at(0), kHeading);
  char value[16] = {};
  EXPECT_EQ(getxattr(path.c_str(), "user.korva-test", value, sizeof value), 4);
  EXPECT_EQ(std::string(value), "kept");
}

// A folder that takes no new file leaves no room for a temporary file: a
// file in it that may be written is written in place, as it always was.
TEST(ChartThroughLinksTest, AFileInAFolderWithoutWriteAccessIsWrittenInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "root may create files in any folder";
  const std::string dir = MakeTempDir("closed-folder");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(3));
  const std::string folder = dir + "/closed";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFile(folder + "/CHART.TXT", std::string(100000, 'x'));
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  const KorvaRun run = RunIn(dir, {"d=DB", "o=closed/CHART.TXT", "f=1", "s=2000"});
  chmod(folder.c_str(), 0755);
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  const std::string chart = ReadFile(folder + "/CHART.TXT");
  EXPECT_EQ(ChartLines(chart).at(0), kHeading);
  EXPECT_EQ(chart.find('x'), std::string::npos);
}

// A picture, a page or a UTF-8 chart larger than what its file system has
// free, but for which the text chart would have room, over an old file:
// the chart is reported too large for the room, nothing is written, the
// old file stays whole, and the room is free again.
TEST(FullFileSystemTest, AChartThatDoesNotFitInItsOwnBytesLeavesTheOldFileWhole) {
  const std::string dir = MakeTempDir("full-picture");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(12));
  ASSERT_EQ(RunIn(dir, {"d=DB", "o=WHOLE.TXT", "f=1", "s=2000"}).exit_status, 0);
  const size_t text = ReadFile(dir + "/WHOLE.TXT").size();
  struct Case {
    const char* what;
    std::string name;
    std::vector<std::string> more;
  };
  const std::vector<Case> cases = {
      {"a picture", "chart.svg", {}},
      {"a UTF-8 chart", "chart.txt", {"c=UTF8"}},
      {"a page", "chart.html", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args = {"d=DB", "o=WHOLE-" + c.name, "f=1", "s=2000"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    ASSERT_EQ(RunIn(dir, args).exit_status, 0);
    const size_t whole = ReadFile(dir + "/WHOLE-" + c.name).size();
    ASSERT_GT(whole, text + 40'000) << "the chart must take more bytes than the text chart";

    const std::string small = dir + "/small";
    ASSERT_EQ(mkdir(small.c_str(), 0755), 0);
    std::string old_file = "the old chart\n" + std::string(50'000, ' ');
    // Room for the old file and for more than the text chart, not for this
    // chart.
    const std::string options = "size=" + std::to_string(old_file.size() + (text + whole) / 2);
    if (mount("tmpfs", small.c_str(), "tmpfs", 0, options.c_str()) != 0)
      GTEST_SKIP() << "a tmpfs cannot be mounted here: " << std::strerror(errno);
    WriteFile(small + "/" + c.name, old_file);
    const FileState before = StateOf(small + "/" + c.name);

    args[1] = "o=small/" + c.name;
    const KorvaRun run = RunIn(dir, args);
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_NE(run.screen.find("The chart would need"), std::string::npos) << Shown(run);
    EXPECT_NE(run.screen.find(std::to_string(whole) + " bytes"), std::string::npos) << Shown(run);
    ExpectUnchanged(before, small + "/" + c.name);
    EXPECT_FALSE(HasNamedTemporaryFile(small));
    const std::string left = ReadFile(small + "/" + c.name);
    umount2(small.c_str(), MNT_DETACH);
    rmdir(small.c_str());
    EXPECT_EQ(left, old_file);
  }
}

// o=- sends the text chart down the pipe, in the characters c= chooses,
// and the screen that ends the run to standard error.
TEST(StandardOutputTest, TheChartGoesDownThePipeAndTheScreenToStandardError) {
  const std::string dir = MakeTempDir("stdout-chart");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(3));
  ASSERT_EQ(RunIn(dir, {"d=DB", "o=FILE.TXT", "f=1", "s=2000"}).exit_status, 0);
  const std::string file_chart = ReadFile(dir + "/FILE.TXT");
  struct Case {
    const char* charset;
    bool utf8;
  };
  for (const Case& c : {Case{"c=437", false}, Case{"c=UTF8", true}}) {
    SCOPED_TRACE(c.charset);
    const ShellRun run = RunShell(
        dir, std::string("{ \\$KORVA d=DB o=- f=1 s=2000 ") + c.charset +
                 " 2>screen; echo \\$? >status; } | cat >piped");
    EXPECT_EQ(run.status, "0");
    const std::string piped = ReadFile(dir + "/piped");
    if (c.utf8) {
      EXPECT_EQ(piped.rfind(kHeading + "\n", 0), 0u) << piped;
      EXPECT_EQ(piped.find('\r'), std::string::npos);
    } else {
      EXPECT_EQ(piped, file_chart);
    }
    const std::string screen = ReadFile(dir + "/screen");
    EXPECT_NE(screen.find("Output to -"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("Starting with"), std::string::npos) << "no chart on standard error";
    EXPECT_FALSE(Exists(dir + "/-"));
  }
}

// Standard output named as the device it is (o=/dev/stdout) is written as
// the pipe it is, as before: the chart, then the screen's record.
TEST(StandardOutputTest, DevStdoutIntoAPipeTakesTheChart) {
  const std::string dir = MakeTempDir("dev-stdout");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(3));
  const ShellRun run = RunShell(
      dir, "{ \\$KORVA d=DB o=/dev/stdout f=1 s=2000 2>/dev/null; echo \\$? >status; } | cat >piped");
  EXPECT_EQ(run.status, "0");
  const std::string piped = ReadFile(dir + "/piped");
  EXPECT_EQ(piped.rfind(kHeading + "\r\n", 0), 0u) << piped;
  EXPECT_NE(piped.find("Output to "), std::string::npos) << piped;
}

// A reader that goes away (head) ends the chart on standard output and
// the list of --find with status 141, as SIGPIPE would, and without a
// run-time error.
TEST(StandardOutputTest, AReaderThatGoesAwayEndsTheRunQuietly) {
  const std::string dir = MakeTempDir("closed-pipe");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(12));  // 700 kB of chart: more than a pipe holds
  WriteEdb(dir + "/MANY.EDB", FullPedigree(13));  // 8,191 persons: more than a pipe holds
  struct Case {
    const char* what;
    std::string command;
  };
  const std::vector<Case> cases = {
      {"the chart", "\\$KORVA d=DB o=- f=1 s=2000"},
      {"--find", "\\$KORVA --find '' d=MANY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShellRun run =
        RunShell(dir, "{ " + c.command + " 2>errors; echo \\$? >status; } | head -c 100 >/dev/null");
    EXPECT_EQ(run.status, "141");
    const std::string errors = ReadFile(dir + "/errors");
    EXPECT_EQ(errors.find("Runtime error"), std::string::npos) << errors;
    if (std::string(c.what) == "--find") {
      EXPECT_EQ(errors, "");
    }
  }
}

}  // namespace
