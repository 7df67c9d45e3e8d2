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
      // One argument each, blanks inside; upper-cased as parameters are.
      {{"d=my family", "o=my chart.txt", "f=1", "s=2000"}, "MY CHART.TXT", "MY FAMILY.EDB"},
      {{"d=Sl\xC3\xA4kt", "o=\xC3\x96gon.txt", "f=1", "s=2000"}, "\xC3\x96GON.TXT", "SL\x84KT.EDB"},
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

}  // namespace
