// File names beyond ASCII and with blanks, end to end: a name typed at a
// prompt (UTF-8 on the keyboard) is created and found under its UTF-8 name,
// as one given on the command line is; either shows on the screen and in the
// chart heading as its code page 437 letters. Each argument of the command
// line is one parameter, blanks and all.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "support/chart_lines.h"
#include "support/edb_writer.h"
#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

constexpr int kBoxColumn = 60;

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
  return RunKorva(options);
}

std::string Shown(const KorvaRun& run) {
  return "exit " + std::to_string(run.exit_status) + "\n" + run.screen + run.errors;
}

// Row `row` of the final screen from column `column` on, columns counted
// in glyphs (the screen is written as UTF-8).
std::string GlyphsFrom(const KorvaRun& run, int row, int column) {
  const std::string line = ScreenLine(run, row);
  int at_column = 1;
  for (size_t i = 0; i < line.size(); ++i) {
    if ((static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) continue;  // within a glyph
    if (at_column++ == column) return line.substr(i);
  }
  return {};
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The names in `dir`, "." and ".." left out.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  return names;
}

bool HasEntryWithByte(const std::string& dir, char byte) {
  for (const std::string& name : Entries(dir))
    if (name.find(byte) != std::string::npos) return true;
  return false;
}

TEST(TypedFileNameTest, TypedUtf8NamesAreCreatedAndFoundInUtf8) {
  const std::string dir = MakeTempDir("typed-names");
  WriteEdb(dir + "/Sl\xC3\xA4kt.EDB", Family());  // Släkt.EDB
  // The database typed without its extension, the output typed with a
  // blank in it.
  const KorvaRun run = RunIn(dir, {"f=1", "s=2000"}, "Sl\xC3\xA4kt\n\xC3\x96gon kart.txt\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);

  // On disk: Ögon kart.txt in UTF-8, nothing named with the CP437 byte of
  // Ö (0x99) or of ä (0x84).
  EXPECT_TRUE(Exists(dir + "/\xC3\x96gon kart.txt"));
  EXPECT_FALSE(HasEntryWithByte(dir, '\x99'));
  EXPECT_FALSE(HasEntryWithByte(dir, '\x84'));

  // On the screen: the letters (the final screen is UTF-8 glyphs). The box
  // is 20 columns wide.
  EXPECT_EQ(GlyphsFrom(run, 9, kBoxColumn), "Output to \xC3\x96gon kart.") << Shown(run);
  EXPECT_EQ(GlyphsFrom(run, 10, kBoxColumn), "txt");
  EXPECT_NE(ScreenText(run, 10).find("Sl\xC3\xA4kt.EDB:"), std::string::npos) << Shown(run);

  // In the chart heading: ä as its CP437 code.
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/\xC3\x96gon kart.txt"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "  KORVA 1.2    Sl\x84kt.EDB    Starting with John SMITH");
}

// Letters that code page 437 lacks are kept as typed: in the name of the
// file created, and in a cross-reference looked for, from a pipe as from
// the keyboard.
TEST(TypedFileNameTest, LettersBeyondCodePage437AreKeptAsTyped) {
  const std::string dir = MakeTempDir("typed-beyond");
  WriteFile(dir + "/tree.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME John /SMITH/\n"
            "0 @\xC5\x81X@ INDI\n1 NAME Anna /BERG/\n1 BIRT\n2 DATE 1950\n0 TRLR\n");
  const std::string name = "\xC5\x81\xC3\xB3" "d\xC5\xBA.txt";  // Łódź.txt
  const KorvaRun run = RunIn(dir, {"d=tree.ged", "s=2000"}, name + "\n\xC5\x81X\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/" + name));
  ASSERT_FALSE(lines.empty()) << "no file named as typed";
  EXPECT_EQ(lines[0], "  KORVA 1.2    tree.ged    Starting with Anna BERG");
  // The screen shows what code page 437 has of it.
  EXPECT_EQ(GlyphsFrom(run, 9, kBoxColumn), "Output to ?\xC3\xB3" "d?.txt") << Shown(run);
}

// A name that fails is reported as its letters too.
TEST(TypedFileNameTest, NameThatCannotBeOpenedShowsItsLetters) {
  const std::string dir = MakeTempDir("typed-missing");
  WriteEdb(dir + "/DB.EDB", Family());
  const KorvaRun run = RunIn(dir, {"f=1", "s=2000", "d=DB"}, "saknas/\xC3\x96gon.txt\n");
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_EQ(ScreenText(run, 22, 15), "Cannot write to saknas/\xC3\x96gon.txt as called for.") << Shown(run);
  const KorvaRun database = RunIn(dir, {}, "\xC3\x96gon\n");
  EXPECT_NE(database.screen.find("Can't open \xC3\x96gon.EDB"), std::string::npos) << Shown(database);
}

TEST(CommandLineNameTest, QuotedValuesHoldBlanksAndUtf8NamesShowTheirLetters) {
  const std::string dir = MakeTempDir("argument-names");
  WriteEdb(dir + "/My Family.EDB", Family());
  WriteEdb(dir + "/Sl\xC3\xA4kt.EDB", Family());
  struct Case {
    std::vector<std::string> args;
    std::string chart;    // the chart file as it lands on disk
    std::string heading;  // the database as the heading names it
  };
  const std::vector<Case> cases = {
      // One argument each, blanks inside; the file written as named, the
      // .EDB database named in capitals in the heading.
      {{"d=my family", "o=my chart.txt", "f=1", "s=2000"}, "my chart.txt", "MY FAMILY.EDB"},
      {{"d=Sl\xC3\xA4kt", "o=\xC3\x96gon.txt", "f=1", "s=2000"}, "\xC3\x96gon.txt", "SL\x84KT.EDB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chart);
    const KorvaRun run = RunIn(dir, c.args);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/" + c.chart));
    ASSERT_FALSE(lines.empty()) << "no chart at " << c.chart;
    EXPECT_EQ(lines[0], "  KORVA 1.2    " + c.heading + "    Starting with John SMITH");
  }
  EXPECT_FALSE(HasEntryWithByte(dir, '\x99'));
  EXPECT_FALSE(Exists(dir + "/MY"));
  EXPECT_FALSE(Exists(dir + "/CHART.TXT"));
}

// A GEDCOM file of one person, who tells which file was read.
std::string OnePersonGedcom(const std::string& name) {
  return "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME " + name + "\n1 BIRT\n2 DATE 1950\n0 TRLR\n";
}

// Two spellings of one name: the exact one is taken, one other spelling is
// found ignoring case, two others are named and refused. The file written
// is always the name as typed, in folders found the same way.
TEST(TwoSpellingsTest, WhichFileIsReadAndWhichIsWritten) {
  struct Case {
    const char* what;
    std::vector<std::string> on_disk;  // files; a name ending in "/" is a folder
    std::string database, output;
    std::string read;      // the person of the file read, "" when the run is refused
    std::string written;   // the path of the chart
    std::string message;   // when refused: the failure and its reason
  };
  const std::vector<Case> cases = {
      {"both files, the lower-case one", {"family.ged", "FAMILY.GED"}, "family.ged", "c.txt",
       "John SMITH", "c.txt", ""},
      {"both files, the upper-case one", {"family.ged", "FAMILY.GED"}, "FAMILY.GED", "c.txt",
       "Anna BERG", "c.txt", ""},
      {"both files, a third spelling", {"family.ged", "FAMILY.GED"}, "Family.ged", "c.txt", "", "",
       "Can't open Family.ged: Family.ged matches both FAMILY.GED and family.ged"},
      {"only the upper-case file", {"FAMILY.GED"}, "family.ged", "c.txt", "Anna BERG", "c.txt", ""},
      {"neither file", {}, "family.ged", "c.txt", "", "", "Can't open family.ged"},
      {"both folders, the lower-case one", {"data/", "DATA/"}, "FAMILY.GED", "data/chart.txt",
       "Anna BERG", "data/chart.txt", ""},
      {"both folders, the upper-case one", {"data/", "DATA/"}, "FAMILY.GED", "DATA/chart.txt",
       "Anna BERG", "DATA/chart.txt", ""},
      {"both folders, a third spelling", {"data/", "DATA/"}, "FAMILY.GED", "Data/chart.txt", "", "",
       "Cannot write to Data/chart.txt as called for.|Data matches both DATA and data"},
      {"only the upper-case folder", {"DATA/"}, "FAMILY.GED", "data/Chart.txt", "Anna BERG",
       "DATA/Chart.txt", ""},
      {"neither folder", {}, "FAMILY.GED", "data/chart.txt", "", "",
       "Cannot write to data/chart.txt as called for.|No such file or directory"},
      {"the output in another case than a file there", {"CHART.TXT"}, "FAMILY.GED", "chart.txt",
       "Anna BERG", "chart.txt", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = MakeTempDir("spellings");
    for (const std::string& entry : c.on_disk) {
      if (entry.back() == '/') {
        ASSERT_EQ(mkdir((dir + "/" + entry).c_str(), 0755), 0);
      } else if (entry == "CHART.TXT") {
        WriteFile(dir + "/" + entry, "an older chart\r\n");
      } else {
        WriteFile(dir + "/" + entry, OnePersonGedcom(entry == "family.ged" ? "John /SMITH/"
                                                                            : "Anna /BERG/"));
      }
    }
    // The database always has its upper-case file beside the folders.
    if (c.database == "FAMILY.GED") WriteFile(dir + "/FAMILY.GED", OnePersonGedcom("Anna /BERG/"));
    const std::vector<std::string> before = Entries(dir);
    const KorvaRun run = RunIn(dir, {"d=" + c.database, "o=" + c.output, "f=1", "s=2000"});
    if (c.read.empty()) {
      EXPECT_EQ(run.exit_status, 1) << Shown(run);
      const size_t bar = c.message.find('|');
      if (bar == std::string::npos) {
        EXPECT_EQ(ScreenText(run, 9, 2), c.message) << Shown(run);
      } else {
        EXPECT_EQ(ScreenText(run, 22, 15), c.message.substr(0, bar)) << Shown(run);
        EXPECT_EQ(ScreenText(run, 23, 15), c.message.substr(bar + 1)) << Shown(run);
      }
      EXPECT_EQ(Entries(dir).size(), before.size()) << "a file was made";
      continue;
    }
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/" + c.written));
    ASSERT_FALSE(lines.empty()) << "no chart at " << c.written;
    EXPECT_EQ(lines[0], "  KORVA 1.2    " + c.database + "    Starting with " + c.read);
    if (c.written == "chart.txt") {
      EXPECT_EQ(ReadFile(dir + "/CHART.TXT"), "an older chart\r\n");
    }
  }
}

// A name of more than 255 characters is used whole, through its folders;
// one name longer than the file system takes is refused, saying so.
TEST(LongFileNameTest, UsedWholeOrRefusedNeverCut) {
  const std::string dir = MakeTempDir("long-name");
  std::string folders;
  for (int i = 0; i < 5; ++i) {
    folders += std::string(60, static_cast<char>('a' + i)) + "/";
    ASSERT_EQ(mkdir((dir + "/" + folders).c_str(), 0755), 0);
  }
  WriteEdb(dir + "/" + folders + "family.edb", Family());
  const std::string database = folders + "family.edb";
  const std::string output = folders + "chart.txt";
  ASSERT_GT(output.size(), 300u);
  const KorvaRun run = RunIn(dir, {"d=" + database, "o=" + output, "f=1", "s=2000"});
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/" + output));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "  KORVA 1.2    " + AsciiUpperCased(database) + "    Starting with John SMITH");

  const std::string too_long = std::string(300, 'x') + ".txt";
  const KorvaRun refused = RunIn(dir, {"d=" + database, "o=" + too_long, "f=1", "s=2000"});
  EXPECT_EQ(refused.exit_status, 1) << Shown(refused);
  EXPECT_EQ(ScreenText(refused, 23, 15), "a part of the name is longer than the 255 characters allowed")
      << Shown(refused);
  for (const std::string& name : Entries(dir)) EXPECT_EQ(name, std::string(60, 'a')) << "cut";
}

// Control codes in the database's name reach no output as they are: the
// chart heading and the SVG title show '?' for them, the screen their
// glyphs.
TEST(ControlCodesInNamesTest, NoControlCodeReachesAnOutput) {
  const std::string dir = MakeTempDir("control-name");
  const std::string name = "x\x1b]0;PWNED\ay.ged";
  WriteFile(dir + "/" + name, OnePersonGedcom("John /SMITH/"));
  for (const std::string output : {"c.txt", "c.svg"}) {
    SCOPED_TRACE(output);
    const KorvaRun run = RunIn(dir, {"d=" + name, "o=" + output, "f=1", "s=2000"});
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    const std::string chart = ReadFile(dir + "/" + output);
    EXPECT_NE(chart.find("x?]0;PWNED?y.ged"), std::string::npos) << chart.substr(0, 300);
    for (const std::string& stream : {chart, run.screen, run.errors}) {
      EXPECT_EQ(stream.find('\x1b'), std::string::npos);
      EXPECT_EQ(stream.find('\a'), std::string::npos);
    }
  }
  // --find names a database it cannot open on standard error.
  const KorvaRun find = RunIn(dir, {"--find", "x", "d=" + name + "z"});
  EXPECT_EQ(find.exit_status, 2);
  EXPECT_EQ(find.errors, "Can't open x?]0;PWNED?y.gedz\n");
  // Nor a faulty line of KORVA.INS that holds them, by --find or a chart run.
  WriteFile(dir + "/KORVA.INS", "OUTFILE=\x1b]0;PWNED\a\r\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--find", "x", "d=" + name}, std::vector<std::string>{}}) {
    const KorvaRun faulty = RunIn(dir, args);
    EXPECT_EQ(faulty.exit_status, 2) << Shown(faulty);
    EXPECT_NE(faulty.errors.find("]0;PWNED"), std::string::npos) << faulty.errors;
    EXPECT_EQ(faulty.errors.find('\x1b'), std::string::npos) << faulty.errors;
    EXPECT_EQ(faulty.errors.find('\a'), std::string::npos) << faulty.errors;
  }
}

}  // namespace
