// What a GEDCOM file is charted with when nobody says otherwise: every
// mother's line joined to her child's, a repeated ancestor drawn once. An
// .EDB database keeps its own defaults, and a u= or r= given on the command
// line or in KORVA.INS wins over the kind of file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_korva.h"
#include "support/run_screen.h"

namespace {

// John (1950), son of the cousins William (1920) and Mary (1925), whose
// fathers George (1890) and Henry (1895) are sons of Adam (1860); no
// marriage has a date, one has no MARR line at all.
constexpr char kCousins[] =
    "0 HEAD\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1950\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME William /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1920\n1 FAMC @F2@\n"
    "0 @I3@ INDI\n1 NAME Mary /Jones/\n1 SEX F\n1 BIRT\n2 DATE 1925\n1 FAMC @F3@\n"
    "0 @I4@ INDI\n1 NAME George /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1890\n1 FAMC @F4@\n"
    "0 @I5@ INDI\n1 NAME Anna /Berg/\n1 SEX F\n1 BIRT\n2 DATE 1893\n"
    "0 @I6@ INDI\n1 NAME Henry /Jones/\n1 SEX M\n1 BIRT\n2 DATE 1895\n1 FAMC @F4@\n"
    "0 @I7@ INDI\n1 NAME Adam /Smith/\n1 SEX M\n1 BIRT\n2 DATE 1860\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 MARR\n"
    "0 @F2@ FAM\n1 HUSB @I4@\n1 WIFE @I5@\n1 CHIL @I2@\n"
    "0 @F3@ FAM\n1 HUSB @I6@\n1 CHIL @I3@\n"
    "0 @F4@ FAM\n1 HUSB @I7@\n1 CHIL @I4@\n1 CHIL @I6@\n"
    "0 TRLR\n";

struct Charted {
  KorvaRun run;
  std::vector<std::string> body;  // the chart lines between the scales, UTF-8
};

Charted Chart(const std::vector<std::string>& args, const std::string& installation = "") {
  const std::string dir = MakeTempDir("gedcom-defaults");
  WriteFile(dir + "/COUSINS.GED", kCousins);
  if (!installation.empty()) WriteFile(dir + "/KORVA.INS", installation);
  KorvaOptions options;
  options.directory = dir;
  options.args = {"d=COUSINS.GED", "o=CHART.TXT", "f=1", "s=1960", "p=80", "c=UTF8"};
  options.args.insert(options.args.end(), args.begin(), args.end());
  Charted charted;
  charted.run = RunKorva(options);
  const std::string chart = ReadFile(dir + "/CHART.TXT");
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = chart.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(chart.substr(start, end - start));
  if (lines.size() >= 9) charted.body.assign(lines.begin() + 5, lines.end() - 4);
  return charted;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& line : lines)
    for (size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++n;
  return n;
}

TEST(GedcomDefaults, MothersJoinedAndRepeatsOnceUnlessSetOtherwise) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string installation;
    bool joined, once;
  };
  const std::vector<Case> cases = {
      {"the GEDCOM defaults", {}, "", true, true},
      {"u=N r=A, as an .EDB database", {"u=N", "r=A"}, "", false, false},
      {"u=N alone", {"u=N"}, "", false, true},
      {"r=A alone", {"r=A"}, "", true, false},
      {"KORVA.INS", {}, "UNDATED=N\r\nREPEATS=A\r\n", false, false},
      {"the command line over KORVA.INS", {"u=C", "r=O"}, "UNDATED=N\r\nREPEATS=A\r\n", true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Charted charted = Chart(c.args, c.installation);
    ASSERT_EQ(charted.run.exit_status, 0) << charted.run.screen;
    // Mary's line and Anna's, each met at a marriage without a year.
    EXPECT_EQ(Count(charted.body, "\u2514"), c.joined ? 2 : 0) << testing::PrintToString(charted.body);
    const std::string said = ScreenLine(charted.run, 24);
    if (c.joined) {
      EXPECT_EQ(said.find("stand"), std::string::npos) << charted.run.screen;
    } else {
      EXPECT_EQ(said.rfind("2 mothers' lines stand apart: their marriages have no year; "
                           "u=C joins them.", 0), 0u)
          << charted.run.screen;
    }
    // Adam, reached through George and through Henry.
    EXPECT_EQ(Count(charted.body, "Adam"), 2);
    EXPECT_EQ(Count(charted.body, "Adam=1"), c.once ? 1 : 0);
  }
}

}  // namespace
