// The prompts for the root person and the start year, end to end: what is
// asked, the messages, the result boxes, the root search and the rounding of
// the start year. (The output destination prompt is in
// output_destination_test.cpp.)
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/small_family.h"

namespace {

constexpr int kPromptRow = 22;
constexpr int kPromptColumn = 15;
constexpr int kBoxColumn = 60;

const std::string kInvalidNumber = "Invalid number - Press any key to try again";

TEST(PromptsTest, NothingIsAskedWhenEverythingIsConfigured) {
  const std::string dir = DirectoryWithDatabase("configured");
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=1", "s=1960"});
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow), "") << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow + 1), "");
  EXPECT_EQ(ScreenText(run, 9, kBoxColumn), "Output to out.txt");
  EXPECT_EQ(ScreenText(run, 12, kBoxColumn), "Mode: Normal");
  EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "First Person: 1");
  EXPECT_EQ(ScreenText(run, 16, kBoxColumn), "Start Year: 1960");
}

TEST(PromptsTest, ModeBoxShowsReverse) {
  const std::string dir = DirectoryWithDatabase("reverse");
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=1", "s=1850", "m=r"});
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, 12, kBoxColumn), "Mode: Reverse");
}

// A configured record number is searched for too, with its status text, and
// one that no record carries is reported and asked for.
TEST(PromptsTest, ConfiguredRecordNumberNotFoundIsReported) {
  const std::string dir = DirectoryWithDatabase("notfound");
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=99", "s=1850"});
  EXPECT_EQ(run.exit_status, 1) << Shown(run);  // the input ended at the key
  EXPECT_EQ(ScreenText(run, 1).rfind("KORVA searching for record * "
                                     "Waiting for input of initial person's number * ",
                                     0),
            0u)
      << Shown(run);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "No such record number 99 - Press any key to try again");
}

TEST(PromptsTest, RecordNumberEntries) {
  const std::string dir = DirectoryWithDatabase("record");
  struct Case {
    std::string input;
    int exit_status;
    std::string prompt_line;   // row 22 from column 15 at the end
    std::string box;           // row 14 from column 60 at the end
  };
  const std::vector<Case> cases = {
      {"2\n", 0, "", "First Person: 2"},
      {"0003\n", 0, "", "First Person: 3"},
      {" 1\n", 1, kInvalidNumber, ""},
      {"1 \n", 1, kInvalidNumber, ""},
      {"+1\n", 1, kInvalidNumber, ""},
      {"-1\n", 1, kInvalidNumber, ""},
      {"1a\n", 1, kInvalidNumber, ""},
      {"65536\n", 1, kInvalidNumber, ""},
      {"65537\n", 1, kInvalidNumber, ""},  // not taken as 1
      {"99999999999999999999\n", 1, kInvalidNumber, ""},
      // An empty line searches for record number 0.
      {"\n", 1, "No such record number 0 - Press any key to try again", ""},
      // After the message and a key the question comes again.
      {"+1\n\n2\n", 0, "", "First Person: 2"},
      {"7\n\n3\n", 0, "", "First Person: 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "s=1850"}, c.input);
    EXPECT_EQ(run.exit_status, c.exit_status) << Shown(run);
    if (!c.prompt_line.empty()) {
      EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), c.prompt_line) << Shown(run);
    }
    EXPECT_EQ(ScreenText(run, 14, kBoxColumn), c.box) << Shown(run);
  }
}

TEST(PromptsTest, RecordNumberPromptAndFieldColours) {
  const std::string dir = DirectoryWithDatabase("record-prompt");
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "s=1850"}, "");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "Please enter record number of initial individual:")
      << Shown(run);
}

TEST(PromptsTest, EmptyLineFindsRecordNumberZero) {
  EdbDatabase db = SmallFamily();
  db.persons[1].record_number = 0;  // William carries record number 0
  const std::string dir = DirectoryWithDatabase("zero", db);
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "s=1850"}, "\n");
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "First Person: 0");
  EXPECT_EQ(ChartLines(ReadFile(dir + "/out.txt")).at(0),
            "  KORVA 1.2    FAM.EDB    Starting with William SMITH");
}

// Every subject carrying the number is a root; the heading names the last.
TEST(PromptsTest, TwoSubjectsWithTheSameRecordNumber) {
  EdbDatabase db;
  db.persons.push_back(FamilyPerson("Anna", "BERG", 5, 1900, true));
  db.persons.push_back(FamilyPerson("Karl", "LUND", 6, 1890));
  db.persons.push_back(FamilyPerson("Berta", "HOLM", 5, 1905, true));
  const std::string dir = DirectoryWithDatabase("twins", db);
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=5", "s=1960"});
  ASSERT_EQ(run.exit_status, 0) << Shown(run);
  const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/out.txt"));
  ASSERT_EQ(lines.size(), 11u);  // heading, scale, two chart lines, scale
  EXPECT_EQ(lines[0], "  KORVA 1.2    FAM.EDB    Starting with Berta HOLM");
  // The last pushed comes off first.
  EXPECT_EQ(lines[5].rfind("HOLM", 0), 0u) << lines[5];
  EXPECT_EQ(lines[6].rfind("BERG", 0), 0u) << lines[6];
  for (const std::string& line : lines) EXPECT_EQ(line.find("Karl"), std::string::npos);
}

TEST(PromptsTest, MoreRootsThanTheStackHoldsIsACatastrophe) {
  EdbDatabase db;
  for (int i = 0; i < 256; ++i) db.persons.push_back(FamilyPerson("Eve", "ROOT", 7, 1900, true));
  const std::string dir = DirectoryWithDatabase("catastrophe", db);
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=7", "s=1960"});
  EXPECT_EQ(run.exit_status, 1) << Shown(run);
  EXPECT_NE(run.screen.find("catastrophic error!"), std::string::npos) << Shown(run);
  EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "");  // no first person shown

  // 255 of them still fit (the chart loop then finds no room for their
  // parents, which is its own affair).
  db.persons.pop_back();
  const std::string fits = DirectoryWithDatabase("fits", db);
  run = RunIn(fits, {"d=fam", "o=out.txt", "f=7", "s=1960"});
  EXPECT_EQ(run.screen.find("catastrophic error!"), std::string::npos) << Shown(run);
  EXPECT_EQ(ScreenText(run, 14, kBoxColumn), "First Person: 7") << Shown(run);
}

TEST(PromptsTest, StartYearEntries) {
  const std::string dir = DirectoryWithDatabase("year");
  struct Case {
    std::string input;
    int exit_status;
    std::string box;  // row 16 from column 60
  };
  const std::vector<Case> cases = {
      {"1850\n", 0, "Start Year: 1850"},
      {"1850 and more\n", 0, "Start Year: 1850"},
      {"   \n1850\n", 0, "Start Year: 1850"},  // a line of blanks is passed over
      {"   \n\n  1850\n", 0, "Start Year: 1850"},
      // An empty line first takes the year offered: John's 1950.
      {"\n\n  1850\n", 0, "Start Year: 1950"},
      {"-1801\n", 0, "Start Year: -1801"},
      {"$10\n", 0, "Start Year: 16"},
      {"0\n", 0, "Start Year: 0"},  // a typed 0 is a year like any other
      {"-32768\n", 0, "Start Year: -32768"},
      {"18x\n", 1, ""},
      {"32768\n", 1, ""},
      {"-32769\n", 1, ""},
      {"18x\n\n1860\n", 0, "Start Year: 1860"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=1"}, c.input);
    EXPECT_EQ(run.exit_status, c.exit_status) << Shown(run);
    EXPECT_EQ(ScreenText(run, 16, kBoxColumn), c.box) << Shown(run);
    if (c.exit_status == 1) {
      EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn), kInvalidNumber) << Shown(run);
    }
  }
}

TEST(PromptsTest, StartYearPrompt) {
  const std::string dir = DirectoryWithDatabase("year-prompt");
  KorvaRun run = RunIn(dir, {"d=fam", "o=out.txt", "f=1"}, "");
  EXPECT_EQ(run.exit_status, 1);
  // John's year, 1950, is offered in the field.
  EXPECT_EQ(ScreenText(run, kPromptRow, kPromptColumn),
            "Please enter year for left edge of chart: 1950")
      << Shown(run);
}

// The box shows the year as given; the chart starts at the year rounded
// toward zero to a whole number of columns, as its first scale column shows.
TEST(PromptsTest, StartYearIsRoundedTowardZero) {
  const std::string dir = DirectoryWithDatabase("rounding");
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::string box;
    std::string first_column;  // the four scale digits of column 12
  };
  const std::vector<Case> cases = {
      {{"s=1801"}, "", "Start Year: 1801", "1800"},
      {{"s=-1801"}, "", "Start Year: -1801", "-180"},  // -1800, first four characters
      {{"y=5", "s=1803"}, "", "Start Year: 1803", "1800"},
      {{"y=5"}, "1803\n", "Start Year: 1803", "1800"},
      {{"m=r", "s=1801"}, "", "Start Year: 1801", "1800"},
      {{"s=1800"}, "", "Start Year: 1800", "1800"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"d=fam", "o=out.txt", "f=1"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    KorvaRun run = RunIn(dir, args, c.input);
    ASSERT_EQ(run.exit_status, 0) << Shown(run);
    EXPECT_EQ(ScreenText(run, 16, kBoxColumn), c.box);
    const std::vector<std::string> lines = ChartLines(ReadFile(dir + "/out.txt"));
    ASSERT_GE(lines.size(), 5u);
    std::string digits;
    for (int d = 1; d <= 4; ++d) digits += lines[d].at(11);
    EXPECT_EQ(digits, c.first_column);
  }
}

}  // namespace
