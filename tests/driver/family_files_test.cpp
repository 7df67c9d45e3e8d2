// Family-history files are never lost to a chart: a GEDCOM file or a database,
// under its own name or any other, is refused as the chart output before
// anything is opened for writing, and a file that cannot be a database (a
// chart, a text) is refused as the database before the output is opened. Each
// refused file is left byte for byte as it was, its time of change too.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/chart_lines.h"
#include "support/collapse_family.h"
#include "support/edb_writer.h"
#include "support/file_state.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 15;

const std::string kGedcom =
    "0 HEAD\r\n1 CHAR UTF-8\r\n0 @I1@ INDI\r\n1 NAME John /Kennedy/\r\n1 BIRT\r\n2 DATE 1917\r\n"
    "0 TRLR\r\n";

// `ascii` as UTF-16 of either byte order, with a byte-order mark or without.
std::string Utf16(const std::string& ascii, bool little, bool mark) {
  std::string out;
  if (mark) out = little ? "\xFF\xFE" : "\xFE\xFF";
  for (char c : ascii) {
    out += little ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return out;
}

EdbDatabase Family() {
  EdbDatabase db;
  db.persons = {NamedPerson("John", "SMITH", false, 0, 0, 1950)};
  return db;
}

KorvaRun RunIn(const std::string& dir, std::vector<std::string> args, std::string input = {}) {
  KorvaOptions options;
  options.directory = dir;
  options.args = std::move(args);
  options.input = std::move(input);
  options.timeout_seconds = 30;
  return RunKorva(options);
}

std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + "\n" + run.screen + run.errors;
}

// Where the areas that the header at the start of `bytes` lays out end.
uint64_t LaidOutEnd(const std::string& bytes) {
  const auto word = [&](size_t at) {
    return uint64_t{static_cast<uint8_t>(bytes[at])} |
           uint64_t{static_cast<uint8_t>(bytes[at + 1])} << 8;
  };
  return 272 + word(8) * 75 + word(10) * 8 + word(12) * 16 + word(14) * 33 + word(16) * 8;
}

TEST(FamilyFileOutputTest, GedcomFilesAndDatabasesAreRefusedAsTheOutputUnderAnyName) {
  struct Case {
    const char* what;
    std::string file;      // in the run's directory
    std::string contents;  // "" for a database of the .EDB kind
    std::string given;     // on the command line ("o=..."), or typed when it has no "="
    std::string shown;     // the name in the message
    std::string reason;
  };
  const std::string gedcom = "it is a GEDCOM file", database = "it is a database";
  const std::vector<Case> cases = {
      {"GEDCOM by its name", "kennedy.ged", kGedcom, "o=kennedy.ged", "kennedy.ged", gedcom},
      {"GEDCOM typed", "kennedy.ged", kGedcom, "kennedy.ged", "kennedy.ged", gedcom},
      {"GEDCOM under another name", "kennedy.txt", kGedcom, "o=kennedy.txt", "kennedy.txt", gedcom},
      {"GEDCOM with a byte-order mark", "bom.txt", "\xEF\xBB\xBF" + kGedcom, "o=bom.txt", "bom.txt",
       gedcom},
      {"GEDCOM in UTF-16, little-endian", "wide.txt", Utf16(kGedcom, true, true), "o=wide.txt",
       "wide.txt", gedcom},
      {"GEDCOM in UTF-16, big-endian, no mark", "wide2.txt", Utf16(kGedcom, false, false),
       "o=wide2.txt", "wide2.txt", gedcom},
      {"a .GED name, whatever it holds", "notes.Ged", "some notes\r\n", "o=notes.Ged", "notes.Ged",
       gedcom},
      {"another database", "OTHER.EDB", "", "o=OTHER.EDB", "OTHER.EDB", database},
      {"another database typed", "OTHER.EDB", "", "OTHER.EDB", "OTHER.EDB", database},
      {"a database under another name", "family.dat", "", "o=family.dat", "family.dat", database},
      {"a .EDB name, whatever it holds", "old.edb", "x", "o=old.edb", "old.edb", database},
      {"in a folder found ignoring case", "Sub/kennedy.ged", kGedcom, "o=SUB/kennedy.ged",
       "SUB/kennedy.ged", gedcom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir("family-output");
    WriteEdb(dir + "/DB.EDB", Family());
    const std::string path = dir + "/" + c.file;
    if (c.file.find('/') != std::string::npos) mkdir((dir + "/Sub").c_str(), 0755);
    if (c.contents.empty()) {
      WriteEdb(path, CollapseFamily(3));
    } else {
      WriteFile(path, c.contents);
    }
    const FileState before = StateOf(path);
    std::vector<std::string> args = {"d=DB", "f=1", "s=2000"};
    std::string input;
    if (c.given.find('=') != std::string::npos) {
      args.push_back(c.given);
    } else {
      input = c.given + "\n";
    }

    // The input ends at the key asked for after the message.
    const KorvaRun run = RunIn(dir, args, input);
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
              "Cannot write to " + c.shown + " as called for.")
        << Shown(run);
    EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), c.reason) << Shown(run);
    ExpectUnchanged(before, path);

    // A key, and another destination is taken.
    const KorvaRun again = RunIn(dir, args, input + "\nCHART.TXT\n");
    EXPECT_EQ(again.exit_status, 0) << Shown(again);
    EXPECT_EQ(ChartLines(ReadFile(dir + "/CHART.TXT")).at(0),
              "  KORVA 1.2    DB.EDB    Starting with John SMITH");
    ExpectUnchanged(before, path);
  }
}

// Every first line a GEDCOM file may begin with, in a file whose name says
// nothing of GEDCOM, reached by a symbolic link and by a hard link named
// like a chart: refused, the file untouched. The same files are read as
// the GEDCOM files they are, by their content alone.
TEST(FamilyFileOutputTest, EveryGedcomFirstLineBehindALinkIsRefusedAndRead) {
  const std::string body = kGedcom.substr(std::string("0 HEAD").size());
  struct Form {
    const char* what;
    std::string contents;
  };
  const std::vector<Form> forms = {
      {"0 HEAD", kGedcom},
      {"a byte-order mark", "\xEF\xBB\xBF" + kGedcom},
      {"UTF-16 with its mark", Utf16(kGedcom, true, true)},
      {"a blank first line", "\r\n" + kGedcom},
      {"a byte-order mark and a blank line", "\xEF\xBB\xBF\r\n" + kGedcom},
      {"blanks before the 0", "  0 HEAD" + body},
      {"0 head", "0 head" + body},
      {"two blanks", "0  HEAD" + body},
      {"a tab", "0\tHEAD" + body},
      {"00 HEAD", "00 HEAD" + body},
      {"UTF-16 without a mark after a blank line", Utf16("\r\n" + kGedcom, true, false)},
  };
  for (const Form& form : forms) {
    for (const bool hard : {false, true}) {
      SCOPED_TRACE(std::string(form.what) + (hard ? ", hard link" : ", symbolic link"));
      const std::string dir = MakeTempDir("linked-gedcom");
      WriteEdb(dir + "/DB.EDB", Family());
      const std::string target = dir + "/tree.txt";
      WriteFile(target, form.contents);
      const std::string link_path = dir + "/chart.txt";
      ASSERT_EQ(hard ? link(target.c_str(), link_path.c_str())
                     : symlink("tree.txt", link_path.c_str()), 0);
      const FileState before = StateOf(target);
      const KorvaRun run = RunIn(dir, {"d=DB", "f=1", "s=2000"}, "chart.txt\n");
      EXPECT_EQ(run.exit_status, 1) << Shown(run);
      EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), "Cannot write to chart.txt as called for.")
          << Shown(run);
      EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), "it is a GEDCOM file") << Shown(run);
      ExpectUnchanged(before, target);
    }
  }
  // Read as GEDCOM by its first line alone. (UTF-16 without a mark is not
  // read past its blank first line; it is kept from being written over all
  // the same.)
  for (size_t k = 0; k + 1 < forms.size(); ++k) {
    SCOPED_TRACE(std::string(forms[k].what) + ", read");
    const std::string dir = MakeTempDir("read-gedcom");
    WriteFile(dir + "/tree.txt", forms[k].contents);
    const KorvaRun run = RunIn(dir, {"d=tree.txt", "o=OUT.TXT", "f=1", "s=2000"});
    EXPECT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_NE(ReadFile(dir + "/OUT.TXT").find("Starting with John Kennedy"), std::string::npos)
        << Shown(run);
  }
}

// A link to a file named as a GEDCOM file or a database, whatever it holds,
// is refused by the name of the file it leads to; so is the installation
// file, which the next run would fail to read.
TEST(FamilyFileOutputTest, TheTargetsOwnNameAndTheInstallationFileAreRefused) {
  struct Case {
    const char* what;
    std::string target;  // in the run's directory
    std::string contents;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"a .GED name", "TREE.GED", "some notes\r\n", "it is a GEDCOM file"},
      {"a .EDB name", "OLD.EDB", "x", "it is a database"},
      {"the installation file", "KORVA.INS", "STARTYEAR=2000\r\n", "it is the installation file"},
  };
  for (const Case& c : cases) {
    for (const bool linked : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (linked ? ", by a link" : ""));
      const std::string dir = MakeTempDir("target-name");
      WriteEdb(dir + "/DB.EDB", Family());
      WriteFile(dir + "/" + c.target, c.contents);
      std::string given = c.target;
      if (linked) {
        ASSERT_EQ(symlink(c.target.c_str(), (dir + "/chart.txt").c_str()), 0);
        given = "chart.txt";
      }
      const FileState before = StateOf(dir + "/" + c.target);
      const KorvaRun run = RunIn(dir, {"d=DB", "f=1", "s=2000"}, given + "\n");
      EXPECT_EQ(run.exit_status, 1) << Shown(run);
      EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), "Cannot write to " + given + " as called for.")
          << Shown(run);
      EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), c.reason) << Shown(run);
      ExpectUnchanged(before, dir + "/" + c.target);
    }
  }
  // Configured in the installation file itself.
  const std::string dir = MakeTempDir("installation-output");
  WriteEdb(dir + "/DB.EDB", Family());
  WriteFile(dir + "/KORVA.INS", "OUTFILENAME=KORVA.INS\r\n");
  const FileState before = StateOf(dir + "/KORVA.INS");
  const KorvaRun run = RunIn(dir, {"d=DB", "f=1", "s=2000"});
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), "it is the installation file") << Shown(run);
  ExpectUnchanged(before, dir + "/KORVA.INS");
}

// A file that may be written but not read is known by its own name alone:
// one named as a GEDCOM file is refused behind a link all the same.
TEST(FamilyFileOutputTest, AFileWithoutReadAccessIsKnownByItsOwnName) {
  if (geteuid() == 0) GTEST_SKIP() << "root may read any file";
  const std::string dir = MakeTempDir("unreadable-target");
  WriteEdb(dir + "/DB.EDB", Family());
  WriteFile(dir + "/TREE.GED", kGedcom);
  ASSERT_EQ(symlink("TREE.GED", (dir + "/chart.txt").c_str()), 0);
  const FileState before = StateOf(dir + "/TREE.GED");
  ASSERT_EQ(chmod((dir + "/TREE.GED").c_str(), 0200), 0);
  const KorvaRun run = RunIn(dir, {"d=DB", "f=1", "s=2000"}, "chart.txt\n");
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow + 1, kPromptColumn), "it is a GEDCOM file") << Shown(run);
  chmod((dir + "/TREE.GED").c_str(), 0644);
  ExpectUnchanged(before, dir + "/TREE.GED");
}

// The names swapped: the chart given as the database, the GEDCOM file as the
// output. The chart is no database, and is refused before the output is
// looked at; a chart large enough for its heading to read as a header that
// fits is refused all the same. Drawn again into the same file, a chart
// replaces the one before.
TEST(FamilyFileOutputTest, ChartGivenAsTheDatabaseIsRefusedAndChartsCanBeDrawnAgain) {
  const std::string dir = MakeTempDir("swapped");
  WriteEdb(dir + "/DB.EDB", CollapseFamily(14));
  WriteFile(dir + "/kennedy.ged", kGedcom);
  const FileState gedcom = StateOf(dir + "/kennedy.ged");
  ASSERT_EQ(RunIn(dir, {"d=DB", "o=CHART.TXT", "f=1", "s=2000"}).exit_status, 0);
  const std::string chart = ReadFile(dir + "/CHART.TXT");
  ASSERT_GE(chart.size(), LaidOutEnd(chart))
      << "the chart's heading would not read as a header that fits";
  WriteFile(dir + "/SMALL.TXT", chart.substr(0, 2000));

  for (const std::string name : {"CHART.TXT", "SMALL.TXT"}) {
    SCOPED_TRACE(name);
    const FileState before = StateOf(dir + "/" + name);
    const KorvaRun run = RunIn(dir, {"d=" + name, "o=kennedy.ged", "f=104", "s=1930"});
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(ScreenText(run, 9, 2), "Can't open " + name + ": it is a chart, not a database") << Shown(run);
    EXPECT_EQ(ScreenText(run, 13).find("Please enter path\\filename"), 21u) << Shown(run);
    ExpectUnchanged(before, dir + "/" + name);
    ExpectUnchanged(gedcom, dir + "/kennedy.ged");
  }

  // The chart, drawn again from a later year, replaces itself.
  const KorvaRun again = RunIn(dir, {"d=DB", "o=CHART.TXT", "f=1", "s=2100"});
  ASSERT_EQ(again.exit_status, 0) << Shown(again);
  const std::string redrawn = ReadFile(dir + "/CHART.TXT");
  EXPECT_EQ(redrawn.size(), chart.size());
  EXPECT_FALSE(redrawn == chart);
}

// Texts and pictures are no databases: "Can't open" with what the header
// would need, and the question again.
TEST(FamilyFileDatabaseTest, OtherFilesAreRefusedWithTheSizes) {
  const std::string dir = MakeTempDir("not-a-database");
  // A text whose bytes 8 to 17 read as counts: "ABCDEFGHIJ" lays out
  // 272 + 0x4241 * 75 + 0x4443 * 8 + 0x4645 * 16 + 0x4847 * 33 + 0x4A49 * 8
  // bytes.
  const std::string text = "A text. ABCDEFGHIJ and more words that fill the rest of it. " + std::string(400, '.');
  WriteFile(dir + "/notes.txt", text);
  std::string picture = "\x89PNG\r\n\x1A\n" + std::string(500, '\0');
  picture[8] = '\x10';  // 16 subjects and nothing else: 1,472 bytes
  WriteFile(dir + "/photo.png", picture);
  struct Case {
    std::string name;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"NOTES.TXT", "the header needs 2,462,706 bytes and the file has 460"},
      {"PHOTO.PNG", "the header needs 1,472 bytes and the file has 508"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const KorvaRun run = RunIn(dir, {"d=" + c.name, "o=CHART.TXT", "f=1", "s=2000"});
    EXPECT_EQ(run.exit_status, 1) << Shown(run);
    EXPECT_EQ(ScreenText(run, 9, 2), "Can't open " + c.name + ": " + c.reason) << Shown(run);
    EXPECT_FALSE(ReadFile(dir + "/CHART.TXT").size() > 0);
  }
}

}  // namespace
