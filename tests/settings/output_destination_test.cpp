// Where the chart goes, end to end: files found as DOS names are, the print
// spooler for PRN and LPT1-3 (a stand-in `lp` on PATH records its arguments
// and what it receives), NUL, the devices that cannot take a chart, and the
// destinations that cannot be written, among them the database itself (also
// in the program's own process: a file refused by its identity alone).
#include "settings/output_destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "settings/small_family.h"
#include "support/pedigree_databases.h"

namespace {

constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 15;
constexpr int kBoxColumn = 60;

const std::string kHeading = "  KORVA 1.2    FAM.EDB    Starting with John SMITH";

// The arguments the chart's settings need besides the destination.
std::vector<std::string> With(std::vector<std::string> args) {
  args.insert(args.begin(), {"d=fam", "f=1", "s=1960"});
  return args;
}

// The destination refused: the message, the reason on the line below it;
// the input then ends at the key asked for on row 24, whose message takes
// that row: what was wrong and the setting that gives the output, also on
// standard error.
void ExpectRefused(const KorvaRun& run, const std::string& name, const std::string& reason) {
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), "Cannot write to " + name + " as called for.")
      << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), reason) << Shown(run);
  const std::string ended = "Cannot write to " + name + ": " + reason + " (o=)";
  EXPECT_EQ(ScreenText(run, kPromptRow + 2, 1), ended.substr(0, 79));
  EXPECT_EQ(run.errors, "korva: " + ended + "\n");
}

const std::string kNoSuchFile = "No such file or directory";

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

TEST(OutputDestinationTest, FileIsCreatedUnderItsNameAsHeld) {
  const std::string dir = DirectoryWithDatabase("new-file");
  KorvaRun run = RunIn(dir, With({}), "Chart.Txt\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to Chart.Txt");
  EXPECT_EQ(ChartLines(ReadFile(dir + "/Chart.Txt")).at(0), kHeading);
}

TEST(OutputDestinationTest, ExistingFileIsFoundInAFolderOfAnyCaseAndEmptied) {
  const std::string dir = DirectoryWithDatabase("overwrite");
  mkdir((dir + "/Charts").c_str(), 0755);
  WriteFile(dir + "/Charts/chart.txt", std::string(100000, 'x'));
  KorvaRun run = RunIn(dir, With({"o=charts\\chart.txt"}));
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  // The box is 20 columns wide: the name goes on in its second row.
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to charts\\cha");
  EXPECT_EQ(ScreenText(run, 10, kBoxColumn), "rt.txt");
  const std::string chart = ReadFile(dir + "/Charts/chart.txt");
  EXPECT_EQ(chart.rfind(kHeading + "\r\n", 0), 0u);
  EXPECT_EQ(chart.find('x'), std::string::npos);  // nothing left of the old contents
  EXPECT_FALSE(Exists(dir + "/CHARTS"));
  EXPECT_FALSE(Exists(dir + "/Charts/CHART.TXT"));
}

TEST(OutputDestinationTest, ConfiguredDestinationInAMissingDirectory) {
  const std::string dir = DirectoryWithDatabase("missing-dir");
  KorvaRun run = RunIn(dir, With({"o=nodir\\chart.txt"}));
  ExpectRefused(run, "nodir\\chart.txt", kNoSuchFile);
  EXPECT_FALSE(Exists(dir + "/NODIR"));
}

TEST(OutputDestinationTest, TypedDestinationThatFailsToo) {
  const std::string dir = DirectoryWithDatabase("typed-fails");
  KorvaRun run = RunIn(dir, With({"o=nodir\\chart.txt"}), "\ngone/chart.txt\n");
  ExpectRefused(run, "gone/chart.txt", kNoSuchFile);  // the typed name, as typed
}

TEST(OutputDestinationTest, AfterAFailureTheTypedDestinationIsUsed) {
  const std::string dir = DirectoryWithDatabase("retry");
  KorvaRun run = RunIn(dir, With({"o=nodir\\chart.txt"}), "\nchart.txt\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to chart.txt");
  EXPECT_EQ(ScreenText(run, kPromptRow + 1), "");  // the second message line was cleared
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "Please enter output destination:(PRN or file name) chart.txt");
  EXPECT_EQ(ChartLines(ReadFile(dir + "/chart.txt")).at(0), kHeading);
}

TEST(OutputDestinationTest, EmptyLineAsksAgainWithoutAMessage) {
  const std::string dir = DirectoryWithDatabase("empty-line");
  KorvaRun run = RunIn(dir, With({}), "\n\nchart.txt\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(run.screen.find("Cannot write"), std::string::npos) << Shown(run);
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to chart.txt");
  EXPECT_TRUE(Exists(dir + "/chart.txt"));

  // Only empty lines: asked until the input ends.
  run = RunIn(dir, With({}), "\n\n\n");
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "Please enter output destination:(PRN or file name)");
}

TEST(OutputDestinationTest, DirectoriesCannotBeWritten) {
  const std::string dir = DirectoryWithDatabase("directory");
  mkdir((dir + "/charts").c_str(), 0755);
  for (const std::string name : {"charts", ".", ".."}) {
    SCOPED_TRACE(name);
    ExpectRefused(RunIn(dir, With({}), name + "\n"), name, "Is a directory");
  }
}

// A pipe that nobody reads is refused at once instead of waited for.
TEST(OutputDestinationTest, PipeWithoutAReaderCannotBeWritten) {
  const std::string dir = DirectoryWithDatabase("fifo");
  ASSERT_EQ(mkfifo((dir + "/pipe").c_str(), 0644), 0);
  ExpectRefused(RunIn(dir, With({}), "pipe\n"), "pipe", "No such device or address");
}

// A device file is written like a file; a full one is run-time error 101.
TEST(OutputDestinationTest, FullDeviceIsAFailedWrite) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no writable /dev/full";
  const std::string dir = DirectoryWithDatabase("full");
  KorvaRun run = RunIn(dir, With({}), "/dev/full\n");
  EXPECT_EQ(run.exit_status, 101) << Shown(run);
  EXPECT_NE(run.screen.find("Runtime error 101"), std::string::npos) << Shown(run);
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to /dev/full");
}

// The chart loop ends the program with "Stack Full!" when 255 roots leave
// no room for the parents of the first: the heading and the top scale had
// been written by then, and are in the file although they were still in the
// writer's buffer.
TEST(OutputDestinationTest, AnAbnormalEndLeavesWhatWasWritten) {
  EdbDatabase db;
  for (int i = 0; i < 255; ++i) db.persons.push_back(FamilyPerson("Eve", "ROOT", 7, 1900, true));
  const std::string dir = DirectoryWithDatabase("salvage", db);
  KorvaRun run = RunIn(dir, {"d=fam", "f=7", "s=1960", "o=chart.txt"});
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/chart.txt"));
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "  KORVA 1.2    FAM.EDB    Starting with Eve ROOT");
  EXPECT_EQ(lines[1].size(), 170u);
}

TEST(OutputDestinationTest, FileWithoutWriteAccessCannotBeWritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write to any file";
  const std::string dir = DirectoryWithDatabase("read-only");
  WriteFile(dir + "/chart.txt", "keep me");
  chmod((dir + "/chart.txt").c_str(), 0444);
  ExpectRefused(RunIn(dir, With({}), "chart.txt\n"), "chart.txt", "Permission denied");
  EXPECT_EQ(ReadFile(dir + "/chart.txt"), "keep me");
}

// The open database under any name: refused, and left as it was.
TEST(OutputDestinationTest, TheDatabaseItselfIsRefused) {
  const std::string dir = DirectoryWithDatabase("database");
  const std::string before = ReadFile(dir + "/FAM.EDB");
  ASSERT_EQ(symlink("FAM.EDB", (dir + "/link.txt").c_str()), 0);
  ASSERT_EQ(link((dir + "/FAM.EDB").c_str(), (dir + "/hard.txt").c_str()), 0);
  for (const std::string& name : {std::string("FAM.EDB"), std::string("./FAM.EDB"),
                                  std::string(".\\FAM.EDB"), std::string("link.txt"),
                                  std::string("hard.txt")}) {
    SCOPED_TRACE(name);
    ExpectRefused(RunIn(dir, With({}), name + "\n"), name, "it is a database");
    EXPECT_EQ(ReadFile(dir + "/FAM.EDB"), before);
  }
  // Configured on the command line as well.
  ExpectRefused(RunIn(dir, With({"o=FAM.EDB"})), "FAM.EDB", "it is a database");
  EXPECT_EQ(ReadFile(dir + "/FAM.EDB"), before);
}

TEST(OutputDestinationTest, NulDiscardsTheChart) {
  const std::string dir = DirectoryWithDatabase("nul");
  for (const std::string& name : {std::string("nul"), std::string("NUL:")}) {
    SCOPED_TRACE(name);
    KorvaRun run = RunIn(dir, With({}), name + "\n");
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to " + name);
    EXPECT_FALSE(Exists(dir + "/" + name));
  }
}

TEST(OutputDestinationTest, DevicesThatAreNoPrinterCannotBeWritten) {
  const std::string dir = DirectoryWithDatabase("devices");
  for (const char* name : {"CON", "con:", "AUX", "com1", "COM2", "Com3:", "COM4"}) {
    SCOPED_TRACE(name);
    ExpectRefused(RunIn(dir, With({}), name + std::string("\n")), name, "it is a device that takes no chart");
    EXPECT_FALSE(Exists(dir + "/" + name));
  }
}

// A stand-in print spooler: it records its arguments, one in brackets each,
// and its standard input, and ends with the status in LP_STATUS.
std::string MakeStandInSpooler(const std::string& dir) {
  const std::string bin = dir + "/bin";
  mkdir(bin.c_str(), 0755);
  WriteFile(bin + "/lp",
            "#!/bin/sh\n"
            "for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$LP_RECORD/args\"\n"
            "cat > \"$LP_RECORD/stdin\"\n"
            "echo 'request id is lp-1 (1 file(s))'\n"
            "echo 'spooler chatter' >&2\n"
            "exit ${LP_STATUS:-0}\n");
  chmod((bin + "/lp").c_str(), 0755);
  return bin;
}

std::vector<std::pair<std::string, std::string>> SpoolerEnv(const std::string& dir,
                                                            const std::string& bin,
                                                            const std::string& status = "0") {
  const char* path = std::getenv("PATH");
  return {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")},
          {"LP_RECORD", dir},
          {"LP_STATUS", status}};
}

TEST(OutputDestinationTest, PrinterNamesGoToTheSpoolerAsUtf8) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const std::string dir = DirectoryWithDatabase("prn");
  const std::string bin = MakeStandInSpooler(dir);
  for (const std::string name : {"PRN", "prn:", "LPT1", "lpt2", "Lpt3:"}) {
    SCOPED_TRACE(name);
    unlink((dir + "/stdin").c_str());
    KorvaRun run = RunIn(dir, With({}), name + "\n", SpoolerEnv(dir, bin));
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to " + name);
    EXPECT_EQ(run.screen.find("request id"), std::string::npos);  // its output is not shown
    EXPECT_EQ(run.screen.find("chatter"), std::string::npos);
    EXPECT_EQ(ReadFile(dir + "/args"), "");
    const std::string printed = ReadFile(dir + "/stdin");
    EXPECT_EQ(printed.rfind(kHeading + "\r\n", 0), 0u) << printed;
    // Code page 437 became UTF-8: Å of ÅBERG and the box-drawing runs.
    EXPECT_NE(printed.find("\r\n\xC3\x85" "BERG"), std::string::npos) << printed;
    EXPECT_NE(printed.find("John\xE2\x94\x80"), std::string::npos);  // John─
    EXPECT_EQ(printed.find('\x8F'), std::string::npos);
    EXPECT_EQ(printed.find('\xC4'), std::string::npos);
    EXPECT_FALSE(Exists(dir + "/" + name));
  }
}

TEST(OutputDestinationTest, WithPrinterInitTheSpoolerGetsRawBytes) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const std::string dir = DirectoryWithDatabase("prn-raw");
  const std::string bin = MakeStandInSpooler(dir);
  WriteFile(dir + "/KORVA.INS", "PRINTERINIT=^[E\r\n");
  KorvaRun run = RunIn(dir, With({"o=prn"}), "", SpoolerEnv(dir, bin));
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ReadFile(dir + "/args"), "[-o][raw]");
  const std::string printed = ReadFile(dir + "/stdin");
  EXPECT_EQ(printed.rfind("\x1b" "E" + kHeading + "\r\n", 0), 0u) << printed;
  EXPECT_NE(printed.find("\r\n\x8F" "BERG"), std::string::npos);
  EXPECT_NE(printed.find("John\xC4"), std::string::npos);
}

TEST(OutputDestinationTest, SpoolerThatCannotBeStartedIsADestinationThatCannotBeWritten) {
  const std::string dir = DirectoryWithDatabase("no-lp");
  const std::string empty = dir + "/empty";
  mkdir(empty.c_str(), 0755);
  ExpectRefused(RunIn(dir, With({"o=prn"}), "", {{"PATH", empty}}), "prn",
                "lp cannot be started: No such file or directory");
}

// A chart too large for the printer is refused before the spooler is
// started: no empty job reaches it.
TEST(OutputDestinationTest, SpoolerIsNotStartedForAChartThatIsNotWritten) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const std::string dir = DirectoryWithDatabase("prn-too-large");
  const std::string bin = MakeStandInSpooler(dir);
  KorvaRun run = RunIn(dir, With({"o=prn", "l=3"}), "", SpoolerEnv(dir, bin));
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_FALSE(Exists(dir + "/args")) << "the spooler was started";
  EXPECT_FALSE(Exists(dir + "/stdin"));
}

// A spooler that fails shows its own message (the first line it wrote on
// its standard error) after the run-time error.
TEST(OutputDestinationTest, SpoolerThatFailsIsAFailedCloseWithItsMessage) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const std::string dir = DirectoryWithDatabase("lp-fails");
  const std::string bin = MakeStandInSpooler(dir);
  KorvaRun run = RunIn(dir, With({"o=prn"}), "", SpoolerEnv(dir, bin, "1"));
  EXPECT_EQ(run.exit_status, 101) << Shown(run);
  EXPECT_EQ(ScreenText(run, 24), "Runtime error 101: the print spooler (lp) failed: spooler chatter")
      << Shown(run);
  // It was given the whole chart all the same.
  EXPECT_EQ(ReadFile(dir + "/stdin").rfind(kHeading, 0), 0u);
}

// A spooler that ends at once, before it has read the chart: the chart's
// writes find no reader, and the spooler's message says why, whether the
// chart fits in the pipe or not. A spooler that says nothing gets the
// words of the run-time error alone.
TEST(OutputDestinationTest, SpoolerThatEndsBeforeReadingShowsItsMessage) {
  if (access("/bin/sh", X_OK) != 0) GTEST_SKIP() << "no /bin/sh for the stand-in lp";
  const EdbDatabase large = FullPedigree(10);  // 512 chart lines: more than a pipe holds
  struct Case {
    const char* what;
    EdbDatabase db;
    std::string script;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"a short chart", SmallFamily(), "echo 'lp: Error - no default destination' >&2; exit 1",
       "Runtime error 101: the print spooler (lp) failed: lp: Error - no default destination"},
      {"a long chart", large, "printf '\\n  lp: Error - scheduler not responding  \\n' >&2; exit 1",
       "Runtime error 101: the print spooler (lp) failed: lp: Error - scheduler not responding"},
      {"no message", SmallFamily(), "exit 3", "Runtime error 101: the print spooler (lp) failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = DirectoryWithDatabase("lp-early", c.db);
    const std::string bin = dir + "/bin";
    mkdir(bin.c_str(), 0755);
    WriteFile(bin + "/lp", "#!/bin/sh\n" + c.script + "\n");
    chmod((bin + "/lp").c_str(), 0755);
    KorvaRun run = RunIn(dir, With({"o=prn"}), "", SpoolerEnv(dir, bin));
    EXPECT_EQ(run.exit_status, 101) << Shown(run);
    EXPECT_EQ(run.signal, 0);
    // Row 24 holds as much as fits it; standard error the whole message.
    EXPECT_EQ(ScreenText(run, 24), c.shown.substr(0, 79)) << Shown(run);
    EXPECT_EQ(run.errors, "korva: " + c.shown + "\n");
  }
}

// In the program's own process: the file refused is known by its identity
// alone, whatever name reaches it, and is left as it was.
TEST(OpenDestinationTest, RefusedIdentityUnderAnyNameIsLeftWhole) {
  const std::string dir = MakeTempDir("identity");
  WriteFile(dir + "/Kept.Txt", "contents");
  WriteFile(dir + "/other.txt", "old chart");
  struct stat info;
  ASSERT_EQ(stat((dir + "/Kept.Txt").c_str(), &info), 0);
  const std::vector<RefusedFile> kept = {
      {{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)}, "kept"}};
  Settings settings;
  LoadDefaults(settings);
  ASSERT_EQ(symlink("Kept.Txt", (dir + "/link.txt").c_str()), 0);
  for (const std::string& name : {dir + "/Kept.Txt", dir + "/./Kept.Txt", dir + "/link.txt"}) {
    SCOPED_TRACE(name);
    OutputFile out;
    EXPECT_FALSE(OpenDestination(name, settings, kept, out));
  }
  EXPECT_EQ(ReadFile(dir + "/Kept.Txt"), "contents");
  // Opened and closed with nothing written (a chart too large): as it was.
  OutputFile unused;
  ASSERT_TRUE(OpenDestination(dir + "/other.txt", settings, kept, unused));
  CloseOutput(unused);
  EXPECT_EQ(ReadFile(dir + "/other.txt"), "old chart");
  // Emptied before the first bytes go out.
  OutputFile out;
  ASSERT_TRUE(OpenDestination(dir + "/other.txt", settings, kept, out));
  WriteOutput(out, "new");
  CloseOutput(out);
  EXPECT_EQ(ReadFile(dir + "/other.txt"), "new");
}

}  // namespace

