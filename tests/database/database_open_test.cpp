// Opening the database through the built program: names with and without a
// dot, DOS names on the Linux file system, the drive variable, the failure
// message and the prompt, the statistics screen, and a file too short to be
// a database.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

EdbDatabase SmallDatabase() {
  EdbDatabase description;
  description.data_version = 3;
  description.double_date_year = 1752;
  description.persons.resize(3);
  description.persons[0].name_parts = {"Anna", "Berg"};
  description.place_count = 4;
  description.text_count = 2;
  description.footnote_count = 1;
  description.marriages.resize(5);
  return description;
}

void MakeDirs(const std::string& base, const std::string& relative) {
  std::string path = base;
  size_t start = 0;
  while (start < relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string::npos) slash = relative.size();
    path += "/" + relative.substr(start, slash - start);
    mkdir(path.c_str(), 0755);
    start = slash + 1;
  }
}

// `relative` below `base`, its directories made first.
void WriteDatabaseAt(const std::string& base, const std::string& relative,
                     const EdbDatabase& description = SmallDatabase()) {
  size_t slash = relative.rfind('/');
  if (slash != std::string::npos) MakeDirs(base, relative.substr(0, slash));
  WriteEdb(base + "/" + relative, description);
}

KorvaRun RunIn(const std::string& directory, std::vector<std::string> args,
             const std::string& input = "",
             std::vector<std::pair<std::string, std::string>> env = {}) {
  KorvaOptions options;
  options.directory = directory;
  options.args = std::move(args);
  options.input = input;
  options.env = std::move(env);
  return RunKorva(options);
}

std::string Line(const KorvaRun& run, int row) { return ScreenLine(run, row); }

// The text at `column` (1-based) of screen row `row`, `length` characters.
std::string At(const KorvaRun& run, int row, int column, size_t length) {
  return ScreenCells(run, row, column, length);
}

// The statistics box shows the database as opened: its title on row 10.
std::string TitleRow(const KorvaRun& run) { return At(run, 10, 25, 32); }

std::string CenteredTitle(const std::string& title) {
  std::string row(32, ' ');
  row.replace(15 - title.size() / 2, title.size() + 1, title + ":");
  return row;
}

bool Opened(const KorvaRun& run) {
  return At(run, 13, 25, 18) == "Subject count   : " && run.screen.find("Can't open") == std::string::npos;
}

TEST(StatisticsScreenTest, ShowsEveryCountAndTheSpares) {
  const std::string dir = MakeTempDir("stats");
  WriteDatabaseAt(dir, "FAMILY.EDB");
  const std::string before = ReadFile(dir + "/FAMILY.EDB");
  KorvaRun run = RunIn(dir, {"d=family"});
  EXPECT_EQ(At(run, 4, 28, 25), "Program KORVA Version 1.2");
  EXPECT_EQ(TitleRow(run), CenteredTitle("family.EDB"));
  const std::vector<std::string> rows = {
      "Data version    :     3",
      "Double date year:  1752  Spares",
      "Subject count   :     3  65532",
      "Name count      :     2  65533",
      "Place count     :     4  65531",
      "Marriage count  :     5  65530",
      "Text count      :     2  65533",
      "Footnote count  :     1  65534",
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i]);
    EXPECT_EQ(At(run, 11 + static_cast<int>(i), 24, 34), " " + rows[i] + std::string(33 - rows[i].size(), ' '));
  }
  EXPECT_EQ(Line(run, 11).substr(0, 13), "  To quit use");
  EXPECT_EQ(Line(run, 12).substr(0, 14), " Control-Break");
  EXPECT_EQ(ReadFile(dir + "/FAMILY.EDB"), before);  // only ever read
}

TEST(StatisticsScreenTest, AllCountsZeroLeaveEverySpare) {
  const std::string dir = MakeTempDir("zero");
  WriteDatabaseAt(dir, "EMPTY.EDB", EdbDatabase{});
  KorvaRun run = RunIn(dir, {"d=EMPTY"});
  for (int row = 13; row <= 18; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(At(run, row, 43, 12), "    0  65535");
  }
}

TEST(StatisticsScreenTest, TitleLosesItsDirectoriesAndLongTitlesStartAtTheLeft) {
  struct Case {
    const char* on_disk;
    const char* argument;
    std::string expected_row;
  };
  const std::string long_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.EDB";  // 40 characters
  const std::vector<Case> cases = {
      {"sub/dir/JONES.EDB", "d=SUB\\DIR\\JONES", CenteredTitle("JONES.EDB")},
      {"sub/dir/SMITH.EDB", "d=sub/dir/smith", CenteredTitle("smith.EDB")},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ01234.EDB", "d=ABCDEFGHIJKLMNOPQRSTUVWXYZ01234",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234:"},  // 35: cut to 31 and the ":"
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678.EDB", "d=ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678.EDB",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234:"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ.EDB", "d=ABCDEFGHIJKLMNOPQRSTUVWXYZ.EDB",
       CenteredTitle("ABCDEFGHIJKLMNOPQRSTUVWXYZ.EDB")},  // 30: centred at column 1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::string dir = MakeTempDir("title");
    WriteDatabaseAt(dir, c.on_disk);
    KorvaRun run = RunIn(dir, {c.argument});
    ASSERT_TRUE(Opened(run)) << run.screen;
    EXPECT_EQ(TitleRow(run), c.expected_row);
    EXPECT_EQ(At(run, 11, 25, 18), "Data version    : ");  // line 2 untouched by the title
  }
}

// ".EDB" is added when the name has no dot anywhere, also none in a
// directory; every part of the path is found whatever its case, and the
// title shows the name as it was given.
TEST(DatabaseNameTest, DefaultExtensionAndCaseInsensitiveParts) {
  struct Case {
    const char* on_disk;
    const char* argument;
    const char* title;
  };
  const std::vector<Case> cases = {
      {"FAMILY.EDB", "d=family", "family.EDB"},
      {"family.edb", "d=FAMILY", "FAMILY.EDB"},
      {"Family.Edb", "d=Family.edb", "Family.edb"},
      {"JONES.XYZ", "d=jones.xyz", "jones.xyz"},
      {"roots3/jones/JONES.EDB", "d=ROOTS3\\JONES\\JONES", "JONES.EDB"},
      {"Roots.3/Jones/JONES", "d=ROOTS.3\\JONES\\JONES", "JONES"},  // no extension added
      {"C.EDB", "d=C:C", "C:C.EDB"},  // the drive is dropped; the title keeps it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    const std::string dir = MakeTempDir("names");
    WriteDatabaseAt(dir, c.on_disk);
    KorvaRun run = RunIn(dir, {c.argument});
    EXPECT_TRUE(Opened(run)) << run.screen;
    EXPECT_EQ(TitleRow(run), CenteredTitle(c.title));
  }
}

TEST(DatabaseNameTest, NameWithADotInADirectoryIsNotExtended) {
  const std::string dir = MakeTempDir("dotdir");
  WriteDatabaseAt(dir, "roots.3/jones/JONES.EDB");  // only the name with .EDB exists
  KorvaRun run = RunIn(dir, {"d=ROOTS.3\\JONES\\JONES"});
  EXPECT_EQ(Line(run, 9), " Can't open ROOTS.3\\JONES\\JONES");
}

TEST(DatabaseNameTest, DriveStandsForTheDirectoryOfTheDriveVariable) {
  const std::string dir = MakeTempDir("drive");
  WriteDatabaseAt(dir, "drive/roots3/fam/FAM.EDB");
  WriteDatabaseAt(dir, "drive/HERE.EDB");
  MakeDirs(dir, "work");
  const std::vector<std::pair<std::string, std::string>> drive = {{"KORVA_DRIVE_C", dir + "/drive"}};
  struct Case {
    const char* argument;
    bool with_variable;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"d=C:\\ROOTS3\\FAM\\FAM", true, true},
      {"d=c:\\roots3\\fam\\fam.edb", true, true},
      {"d=C:HERE", true, true},                // relative to the drive's directory
      {"d=C:\\ROOTS3\\FAM\\FAM", false, false},  // then it is /ROOTS3/FAM/FAM.EDB
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.argument) + (c.with_variable ? " with" : " without"));
    KorvaRun run = RunIn(dir + "/work", {c.argument}, "", c.with_variable ? drive : decltype(drive){});
    EXPECT_EQ(Opened(run), c.opens) << run.screen;
  }
}

// --- Names that cannot be opened --------------------------------------------------

TEST(OpenFailureTest, ConfiguredNameReportsOnRowsNineAndTenThenPrompts) {
  const std::string dir = MakeTempDir("fail");
  MakeDirs(dir, "ADIR.EDB");
  ASSERT_EQ(mkfifo((dir + "/PIPE.EDB").c_str(), 0644), 0);
  struct Case {
    const char* argument;
    const char* shown;
  };
  const std::vector<Case> cases = {
      {"d=missing", "missing.EDB"},
      {"d=ADIR", "ADIR.EDB"},  // a directory is no database
      {"d=PIPE", "PIPE.EDB"},  // nor a pipe, whose opening would wait for a writer
      {"d=NODIR\\X.EDB", "NODIR\\X.EDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    KorvaRun run = RunIn(dir, {c.argument});
    EXPECT_EQ(Line(run, 9), std::string(" Can't open ") + c.shown);
    EXPECT_EQ(Line(run, 10), " Try again -- To give up use Control-Break.");
    EXPECT_EQ(At(run, 13, 21, 41), " Please enter path\\filename of your Roots");
    EXPECT_EQ(At(run, 14, 21, 22), " data base.  Example: ");
    EXPECT_EQ(At(run, 15, 21, 29), "        C:\\ROOTS3\\JONES\\JONES");
    EXPECT_EQ(run.exit_status, 1);  // the input ended at the prompt
  }
}

TEST(OpenFailureTest, FileWithoutReadAccessCannotBeOpened) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string dir = MakeTempDir("noaccess");
  WriteDatabaseAt(dir, "LOCKED.EDB");
  ASSERT_EQ(chmod((dir + "/LOCKED.EDB").c_str(), 0), 0);
  KorvaRun run = RunIn(dir, {"d=LOCKED"});
  EXPECT_EQ(Line(run, 9), " Can't open LOCKED.EDB");
}

TEST(OpenFailureTest, TypedNamesAreTriedUntilOneOpens) {
  const std::string dir = MakeTempDir("typed");
  WriteDatabaseAt(dir, "Good.edb");
  // A typed name that fails: the message under the input line, on rows 21
  // and 22, and the prompt again (here the input then ends).
  KorvaRun failed = RunIn(dir, {}, "nothere\n");
  EXPECT_EQ(Line(failed, 21), " Can't open nothere.EDB");
  EXPECT_EQ(Line(failed, 22), " Try again -- To give up use Control-Break.");
  EXPECT_EQ(At(failed, 13, 21, 41), " Please enter path\\filename of your Roots");
  // The next answer opens (the statistics screen then replaces the prompt).
  KorvaRun run = RunIn(dir, {}, "nothere\ngood\n");
  EXPECT_TRUE(Opened(run)) << run.screen;
  EXPECT_EQ(TitleRow(run), CenteredTitle("good.EDB"));
}

TEST(OpenFailureTest, EmptyAnswerIsTriedAsDotEdb) {
  const std::string dir = MakeTempDir("empty");
  WriteDatabaseAt(dir, ".EDB");
  KorvaRun run = RunIn(dir, {}, "\n");
  EXPECT_TRUE(Opened(run)) << run.screen;
  EXPECT_EQ(TitleRow(run), CenteredTitle(".EDB"));
}

// A file shorter than its header, or than the areas its header lays out, is
// no database: "Can't open" with what is missing, and the question again,
// under which another name is taken. The file is only read.
TEST(ShortFileTest, FileShorterThanItsHeaderSaysIsRefusedWithTheSizes) {
  const std::string dir = MakeTempDir("short");
  EdbDatabase short_header;
  short_header.truncate_to = 271;
  WriteDatabaseAt(dir, "short.edb", short_header);
  EdbDatabase counted;
  counted.subject_count = 40;  // 272 + 40 * 75 bytes laid out
  WriteDatabaseAt(dir, "counted.edb", counted);
  WriteDatabaseAt(dir, "good.edb");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string name;    // as the message shows it: as given
    std::string reason;  // after the name
  };
  const std::vector<Case> cases = {
      {{"d=short.edb"}, "", "short.edb", "the header needs 272 bytes and the file has 271"},
      {{}, "short.edb\n", "short.edb", "the header needs 272 bytes and the file has 271"},
      {{"d=counted.edb"}, "", "counted.edb",
       "the header needs 3,272 bytes and the file has " +
           std::to_string(BuildEdb(counted).size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.input);
    // The input ends at the question asked again, the message above it.
    KorvaRun refused = RunIn(dir, c.args, c.input);
    EXPECT_EQ(refused.exit_status, 1) << refused.screen;
    EXPECT_NE(refused.screen.find("Can't open " + c.name + ": " + c.reason), std::string::npos)
        << refused.screen;
    EXPECT_EQ(refused.screen.find("Runtime error"), std::string::npos);
    // Another name is taken.
    KorvaRun run = RunIn(dir, c.args, c.input + "good.edb\n");
    EXPECT_TRUE(Opened(run)) << run.screen;
    EXPECT_EQ(TitleRow(run), CenteredTitle("good.edb"));
  }
}

}  // namespace
