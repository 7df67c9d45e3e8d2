// Names whole, through the built program: a GEDCOM file's names as the file
// writes them in the code page 437 chart (the letters the code page has as
// themselves, the others plain), in the UTF-8 chart (any script, composed,
// wide letters two columns), in the chart heading, the picture and --find,
// which matches the whole name in any script.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "support/run_korva.h"
#include "support/tmux_session.h"

namespace {

// One man born 1950, charted from 1960 at two years a column: his label
// at position 1 and his first given name at position 17.
const std::vector<std::string> kChartArgs = {"d=names.ged", "f=1", "s=1960", "y=2", "p=60"};
constexpr size_t kTextColumn = 16;  // 0-based
const std::string kHeading = "  KORVA 1.2    names.ged    Starting with ";

std::vector<std::string> LinesOf(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  for (size_t at = 0, next; (next = text.find(end, at)) != std::string::npos; at = next + end.size())
    lines.push_back(text.substr(at, next - at));
  return lines;
}

// The columns a terminal gives UTF-8 text: the Chinese letters (and the
// ideographs around them) two, combining marks none, the rest one.
int TerminalColumns(const std::string& utf8) {
  int columns = 0;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = size == 1 ? lead : lead & (0xFF >> (size + 1));
    for (size_t k = 1; k < size; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += size;
    if (c >= 0x300 && c <= 0x36F) continue;
    columns += (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) ? 2 : 1;
  }
  return columns;
}

// Where in `line` the text at terminal column `column` (0-based) starts.
size_t ByteAtColumn(const std::string& line, int column) {
  size_t at = 0;
  while (at < line.size() && TerminalColumns(line.substr(0, at)) < column) {
    ++at;
    while (at < line.size() && (static_cast<unsigned char>(line[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

TEST(WholeNamesTest, EveryOutputShowsTheNameAsTheFileWritesIt) {
  struct Case {
    std::string name_lines;  // the NAME line and those below it
    std::string charset;
    // The CP437 chart: the label, the first given name, the whole name.
    std::string cp437_label, cp437_given, cp437_whole;
    // The UTF-8 chart and --find.
    std::string label, given, whole;
    std::string find;  // a text --find finds him by
  };
  const Case cases[] = {
      {"1 NAME Hans /M\u00FCller/\n", "UTF-8", "M\x81ller", "Hans", "Hans M\x81ller",
       "M\u00FCller", "Hans", "Hans M\u00FCller", "MULLER"},
      {"1 NAME Grete /M\xFCller/\n", "ANSI", "M\x81ller", "Grete", "Grete M\x81ller",
       "M\u00FCller", "Grete", "Grete M\u00FCller", "m\u00FCller"},
      {"1 NAME \u00C5sa /\u00D6stlund/\n", "UTF-8", "\x99stlund", "\x8F" "sa",
       "\x8F" "sa \x99stlund", "\u00D6stlund", "\u00C5sa", "\u00C5sa \u00D6stlund", "ostlund"},
      {"1 NAME \u0141ucja /Wa\u0142\u0119sa/\n", "UTF-8", "Walesa", "Lucja", "Lucja Walesa",
       "Wa\u0142\u0119sa", "\u0141ucja", "\u0141ucja Wa\u0142\u0119sa", "walesa"},
      {"1 NAME \u0418\u0432\u0430\u043D /\u041F\u0435\u0442\u0440\u043E\u0432/\n", "UTF-8",
       "??????", "????", "???? ??????", "\u041F\u0435\u0442\u0440\u043E\u0432",
       "\u0418\u0432\u0430\u043D", "\u0418\u0432\u0430\u043D \u041F\u0435\u0442\u0440\u043E\u0432",
       "\u0438\u0432\u0430\u043D"},
      // Surname first, as the file writes it; GIVN says which words are
      // the given names.
      {"1 NAME /\u5218/ \u79C0\u82F1\n2 GIVN \u79C0\u82F1\n2 SURN \u5218\n", "UTF-8", "?", "??",
       "? ??", "\u5218", "\u79C0\u82F1", "\u5218 \u79C0\u82F1", "\u5218"},
      {"1 NAME /Kov\u00E1cs/ J\u00E1nos\n2 GIVN J\u00E1nos\n", "UTF-8", "Kov\xA0" "cs",
       "J\xA0nos", "Kov\xA0" "cs J\xA0nos", "Kov\u00E1cs", "J\u00E1nos", "Kov\u00E1cs J\u00E1nos",
       "kovacs janos"},
      // The underscore keeps "George III" one given name.
      {"1 NAME George_III /Hanover/\n", "UTF-8", "Hanover", "George\xFFIII",
       "George III Hanover", "Hanover", "George\u00A0III", "George III Hanover", "george iii"},
      {"1 NAME Mary /O@@Brien/\n", "UTF-8", "O@Brien", "Mary", "Mary O@Brien", "O@Brien",
       "Mary", "Mary O@Brien", "o@brien"},
      // An unknown surname: no label, no blanks in the whole name.
      {"1 NAME Abraham /_____/\n", "UTF-8", "", "Abraham", "Abraham", "", "Abraham", "Abraham",
       "abraham"},
      // Written decomposed, shown composed.
      {"1 NAME Rene\u0301 /Dupont/\n", "UTF-8", "Dupont", "Ren\x82", "Ren\x82 Dupont", "Dupont",
       "Ren\u00E9", "Ren\u00E9 Dupont", "rene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_lines);
    const std::string dir = MakeTempDir("whole-names");
    WriteFile(dir + "/names.ged",
              gedcom_test::Gedcom("0 @I1@ INDI\n" + c.name_lines + "1 SEX M\n1 BIRT\n2 DATE 1950\n",
                                  c.charset));

    std::vector<std::string> args = kChartArgs;
    args.push_back("o=CHART.TXT");
    KorvaRun run = RunScripted(dir, args);
    ASSERT_EQ(run.exit_status, 0) << run.screen;
    std::vector<std::string> lines = LinesOf(ReadFile(dir + "/CHART.TXT"), "\r\n");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], kHeading + c.cp437_whole);
    EXPECT_EQ(lines[5].substr(0, c.cp437_label.size() + 1), c.cp437_label + " ");
    EXPECT_EQ(lines[5].substr(kTextColumn, c.cp437_given.size()), c.cp437_given);
    // Nothing of the name follows (a decade's dot may).
    EXPECT_NE(std::string(" .").find(lines[5][kTextColumn + c.cp437_given.size()]),
              std::string::npos);
    EXPECT_EQ(lines[5].size(), 60u);
    // The screen's box of the first person names him whole too.
    EXPECT_NE(run.screen.find(c.whole), std::string::npos) << run.screen;

    args.back() = "o=CHART8.TXT";
    args.push_back("c=UTF8");
    run = RunScripted(dir, args);
    ASSERT_EQ(run.exit_status, 0) << run.screen;
    lines = LinesOf(ReadFile(dir + "/CHART8.TXT"), "\n");
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], kHeading + c.whole);
    const size_t at = ByteAtColumn(lines[5], kTextColumn);
    EXPECT_EQ(lines[5].substr(0, c.label.size()), c.label);
    EXPECT_EQ(TerminalColumns(lines[5].substr(0, at)), static_cast<int>(kTextColumn));
    EXPECT_EQ(lines[5].substr(at, c.given.size()), c.given);
    EXPECT_EQ(TerminalColumns(lines[5]), 60);

    // The picture: the whole name in its heading and his tooltip, the first
    // given name on his line.
    args = kChartArgs;
    args.push_back("o=CHART.SVG");
    run = RunScripted(dir, args);
    ASSERT_EQ(run.exit_status, 0) << run.screen;
    const std::string svg = ReadFile(dir + "/CHART.SVG");
    EXPECT_NE(svg.find("<title>" + kHeading + c.whole + "</title>"), std::string::npos) << svg;
    EXPECT_NE(svg.find(c.whole), std::string::npos) << svg;
    std::string given = c.given;
    if (given.find("\u00A0") != std::string::npos) given.replace(given.find("\u00A0"), 2, " ");
    EXPECT_NE(svg.find(">" + given + "<"), std::string::npos) << svg;

    run = RunScripted(dir, {"--find", c.find, "d=names.ged"});
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.screen, "1\tI1\t" + c.whole + "\t1950\n");
  }
}

// A wide name on one line and a mother's line below: in the UTF-8 chart
// every line takes the chart's 60 columns in a terminal, and her corner
// stands in the column of the branch on her son's line.
TEST(WholeNamesTest, WideLettersKeepTheColumnsOfAUtf8Chart) {
  const std::string dir = MakeTempDir("wide-names");
  WriteFile(dir + "/names.ged",
            gedcom_test::Gedcom(
                "0 @I1@ INDI\n1 NAME \u79C0\u82F1 /\u5218/\n1 SEX M\n1 BIRT\n2 DATE 1950\n"
                "1 FAMC @F1@\n"
                "0 @I2@ INDI\n1 NAME \u5FB7\u534E /\u5218/\n1 SEX M\n1 BIRT\n2 DATE 1920\n"
                "0 @I3@ INDI\n1 NAME \u7F8E\u7389 /\u674E\u5B50/\n1 SEX F\n1 BIRT\n"
                "2 DATE 1925\n"
                "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 MARR\n2 DATE 1940\n"));
  std::vector<std::string> args = kChartArgs;
  args.insert(args.end(), {"o=CHART8.TXT", "c=UTF8", "u=N", "r=A"});
  const KorvaRun run = RunScripted(dir, args);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  const std::vector<std::string> lines = LinesOf(ReadFile(dir + "/CHART8.TXT"), "\n");
  ASSERT_EQ(lines.size(), 11u);
  for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(TerminalColumns(lines[i]), 60) << lines[i];
  const std::string& son = lines[5];
  const std::string& mother = lines[6];
  EXPECT_EQ(son.substr(0, 3), "\u5218");
  EXPECT_EQ(mother.substr(0, 6), "\u674E\u5B50");
  const size_t branch = son.find("\u252C"), corner = mother.find("\u2514");
  ASSERT_NE(branch, std::string::npos) << son;
  ASSERT_NE(corner, std::string::npos) << mother;
  EXPECT_EQ(TerminalColumns(son.substr(0, branch)), TerminalColumns(mother.substr(0, corner)));
  EXPECT_NE(son.find("\u79C0\u82F1"), std::string::npos) << son;
  EXPECT_NE(son.find("\u5FB7\u534E"), std::string::npos) << son;
  EXPECT_NE(mother.find("\u7F8E\u7389"), std::string::npos) << mother;
}

// The screen names a person another's name covers by his first given name
// as the chart shows it: one name with its underscore, in its letters.
TEST(WholeNamesTest, CoveredPersonsAreNamedAsTheChartShowsThem) {
  const std::string dir = MakeTempDir("covered-names");
  WriteFile(dir + "/names.ged",
            gedcom_test::Gedcom(
                "0 @I1@ INDI\n1 NAME Rudolph_I /Habsburg/\n1 SEX M\n1 BIRT\n2 DATE 1950\n"
                "1 FAMC @F1@\n"
                "0 @I2@ INDI\n1 NAME Albert_IV /Habsburg/\n1 SEX M\n1 BIRT\n2 DATE 1960\n"
                "0 @F1@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"));
  std::vector<std::string> args = kChartArgs;
  args.push_back("o=CHART.TXT");
  const KorvaRun run = RunScripted(dir, args);
  ASSERT_EQ(run.exit_status, 0) << run.screen;
  EXPECT_NE(run.screen.find("Rudolph I under Albert IV, l"), std::string::npos)
      << run.screen;
}

// On a real terminal the first person's box shows his name in its own
// letters, a wide letter in two columns: what stands left of the box keeps
// its columns, and the year below starts in the name's column.
TEST(WholeNamesTest, TheFirstPersonsBoxOnATerminal) {
  if (!TmuxAvailable()) GTEST_SKIP() << "tmux is not installed: no real terminal to run in";
  const std::string dir = MakeTempDir("names-box");
  WriteFile(dir + "/names.ged",
            gedcom_test::Gedcom("0 @I1@ INDI\n1 NAME /\u5218/ \u79C0\u82F1\n2 GIVN \u79C0\u82F1\n"
                                "1 SEX M\n1 BIRT\n2 DATE 1950\n"));
  TmuxSession pane(dir, 80, 25, KorvaCommandLine("d=names.ged f=1 s=1960 o=c.txt"));
  ASSERT_EQ(pane.WaitForExit(), 0) << PaneText(pane.Capture());
  const PaneRows rows = pane.Capture();
  const std::string name = "\u5218 \u79C0\u82F1";
  int name_row = 0;
  for (int y = 1; y <= 25; ++y)
    if (PaneRowText(rows, y).find(name) != std::string::npos) name_row = y;
  ASSERT_NE(name_row, 0) << PaneText(rows);
  const std::string text = PaneRowText(rows, name_row);
  const size_t at = text.find(name);
  // Left of the name, plain text: as many columns as bytes.
  const std::string below = PaneRowText(rows, name_row + 1);
  EXPECT_EQ(below.find("Year: 1950"), at) << PaneText(rows);
  EXPECT_EQ(text.substr(at), name) << PaneText(rows);
}

}  // namespace
