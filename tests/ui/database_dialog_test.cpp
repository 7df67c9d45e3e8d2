// The database dialog and the statistics screen on a console: prompt texts,
// the failure message and where it lands, colours, the boxes.
#include "ui/database_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "support/edb_writer.h"
#include "support/piped_input.h"
#include "support/run_korva.h"
#include "support/screen_rows.h"
#include "ui/console.h"
#include "ui/database_statistics.h"

namespace {

// Runs `step`, which must end the program, and returns how it ended.
ProgramEnd EndOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the program did not end";
  return ProgramEnd{-1, "", 0, {}};
}

EdbDatabase TwoPersonsAndAMarriage() {
  EdbDatabase description;
  description.persons.resize(2);
  description.persons[0].name_parts = {"Ann"};
  description.persons[1].poke = {{74, 0xB2}};
  description.place_count = 2;
  description.marriages.resize(2);
  description.marriages[0].husband = 2;
  return description;
}

std::string Row(const Console& console, int y) { return WholeScreenRow(console.screen, y); }

uint8_t TextColorAt(const Console& console, int x, int y) {
  return CellAt(console.screen, x, y).attr & 0x8F;
}

TEST(OpenDatabaseTest, ConfiguredNameThatOpensAsksNothing) {
  const std::string dir = MakeTempDir("open");
  WriteEdb(dir + "/Family.Edb", TwoPersonsAndAMarriage());
  ConsoleWithInput in("");
  Database db;
  GedcomSource source;
  std::string name = dir + "/FAMILY.EDB";
  OpenDatabase(in.console, db, source, name);
  EXPECT_EQ(name, dir + "/FAMILY.EDB");  // as given; only the opening resolves it
  EXPECT_EQ(db.path, dir + "/Family.Edb");
  EXPECT_EQ(db.header.SubjectCount, 2);
  struct stat info;
  ASSERT_EQ(stat(db.path.c_str(), &info), 0);
  EXPECT_EQ(db.device, static_cast<uint64_t>(info.st_dev));
  EXPECT_EQ(db.inode, static_cast<uint64_t>(info.st_ino));
  EXPECT_EQ(in.console.screen.bells, 0);
}

TEST(OpenDatabaseTest, PromptTextsForBothScreenWidths) {
  struct Case {
    int video_mode;
    int column;
    std::vector<std::string> lines;
    int answer_color_80;  // text colour while the answer is typed; -1: left unchanged
  };
  const std::vector<Case> cases = {
      {3, 21,
       {" Please enter path\\filename of your Roots", " data base.  Example: ",
        "        C:\\ROOTS3\\JONES\\JONES ", "   or a GEDCOM file:  family/jones.ged "},
       14},
      {1, 1,
       {" Please enter path\\filename of your", " ROOTS data base.  Example: ",
        "        C:\\ROOTS3\\JONES\\JONES ", "   or a GEDCOM file:  jones.ged "},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.video_mode);
    ConsoleWithInput in("", c.video_mode);
    Database db;
    GedcomSource source;
    std::string name;
    ProgramEnd end = EndOf([&] { OpenDatabase(in.console, db, source, name); });
    EXPECT_EQ(end.status, 1);  // the input ended at the prompt
    const size_t indents[] = {1, 1, 8, 3};
    for (int line = 0; line < 4; ++line) {
      std::string row = Row(in.console, 13 + line);
      EXPECT_EQ(row.substr(c.column - 1, c.lines[line].size()), c.lines[line]);
      EXPECT_EQ(row.find_first_not_of(' '), c.column - 1 + indents[line]);
    }
    EXPECT_EQ(in.console.screen.cursor_y, 18);  // line 6 of the prompt window
    const int expected_color = c.answer_color_80 >= 0 ? c.answer_color_80
                                                      : in.console.palette.NormalColor;
    EXPECT_EQ(TextColorOf(in.console.screen), expected_color);
  }
}

TEST(OpenDatabaseTest, ConfiguredNameThatFailsReportsOnRowsNineAndTen) {
  ConsoleWithInput in("");
  // Something already on the screen where the prompt window lies: the prompt
  // after a failure does not clear its window.
  GotoXY(in.console.screen, 1, 23);
  WriteText(in.console.screen, "left standing");
  Database db;
  GedcomSource source;
  std::string name = "/nonexistent-korva-dir/MISSING";
  ProgramEnd end = EndOf([&] { OpenDatabase(in.console, db, source, name); });
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(Row(in.console, 9).substr(0, 47), " Can't open /nonexistent-korva-dir/MISSING.EDB ");
  EXPECT_EQ(Row(in.console, 10).substr(0, 44), " Try again -- To give up use Control-Break. ");
  EXPECT_EQ(Row(in.console, 23).substr(0, 13), "left standing");
  const Palette& palette = in.console.palette;
  EXPECT_EQ(TextColorAt(in.console, 2, 9), palette.ErrorColor);    // "Can't open "
  EXPECT_EQ(TextColorAt(in.console, 13, 9), palette.HighlightColor);  // the name
  EXPECT_EQ(TextColorAt(in.console, 2, 10), palette.HighlightColor);
  EXPECT_EQ(CellAt(in.console.screen, 2, 9).attr >> 4 & 7, palette.BackgroundColor & 7);
}

TEST(OpenDatabaseTest, TypedNameThatFailsReportsUnderTheInputLineAndAsksAgain) {
  const std::string dir = MakeTempDir("typed");
  WriteEdb(dir + "/good.edb", TwoPersonsAndAMarriage());
  ConsoleWithInput in("/nonexistent-korva-dir/first\n" + dir + "/good.edb\n");
  Database db;
  GedcomSource source;
  std::string name;
  OpenDatabase(in.console, db, source, name);
  EXPECT_EQ(name, dir + "/good.edb");
  EXPECT_EQ(db.header.SubjectCount, 2);
  // Lines 9 and 10 of the prompt window: rows 21 and 22, left standing.
  EXPECT_EQ(Row(in.console, 21).substr(0, 45), " Can't open /nonexistent-korva-dir/first.EDB ");
  EXPECT_EQ(Row(in.console, 22).substr(0, 44), " Try again -- To give up use Control-Break. ");
  EXPECT_EQ(TextColorOf(in.console.screen), in.console.palette.HighlightColor);
}

// The statistics come from the header read on opening: the file is not
// opened again, so one gone since then changes nothing on the screen.
TEST(ShowDatabaseInfoTest, CountsComeFromTheHeaderHeldNotTheFileAgain) {
  const std::string dir = MakeTempDir("vanish");
  const std::string path = dir + "/gone.edb";
  WriteEdb(path, TwoPersonsAndAMarriage());
  ConsoleWithInput in("");
  Database db;
  GedcomSource source;
  std::string name = path;
  OpenDatabase(in.console, db, source, name);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  ShowDatabaseInfo(in.console, db, source, name);
  EXPECT_EQ(Row(in.console, 13).substr(24, 30), "Subject count   :     2  65533");
  EXPECT_EQ(Row(in.console, 15).substr(24, 30), "Place count     :     2  65533");
}

// A GEDCOM file not read whole says how many lines were passed over in its
// box; the row below the box says nothing.
TEST(ShowDatabaseInfoTest, LinesPassedOverAreCountedInTheBox) {
  const std::string dir = MakeTempDir("passed-over");
  WriteFile(dir + "/whole.ged", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Berg/\n0 TRLR\n");
  WriteFile(dir + "/torn.ged",
            "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Berg/\nnot a line\n3 below it\n"
            "0 @I2@ INDI\n1 NAME Bo /Berg/\n0 TRLR\n");
  struct Case {
    std::string file;
    std::string individuals, passed_over;
  };
  for (const Case& c : {Case{"whole.ged", "      1", "      0"}, Case{"torn.ged", "      2", "      2"}}) {
    SCOPED_TRACE(c.file);
    ConsoleWithInput in("");
    Database db;
    GedcomSource source;
    std::string name = dir + "/" + c.file;
    OpenDatabase(in.console, db, source, name);
    ShowDatabaseInfo(in.console, db, source, name);
    EXPECT_EQ(Row(in.console, 20), std::string(80, ' '));
    EXPECT_EQ(Row(in.console, 15).substr(24, 26), "Individuals      : " + c.individuals);
    EXPECT_EQ(Row(in.console, 18).substr(24, 26), "Lines passed over: " + c.passed_over);
  }
}

TEST(ShowDatabaseInfoTest, ColoursOfTheStatisticsBox) {
  const std::string dir = MakeTempDir("colours");
  WriteEdb(dir + "/C.EDB", TwoPersonsAndAMarriage());
  ConsoleWithInput in("");
  Database db;
  GedcomSource source;
  std::string name = dir + "/C.EDB";
  OpenDatabase(in.console, db, source, name);
  ShowDatabaseInfo(in.console, db, source, name);
  const Palette& palette = in.console.palette;
  // The title at column 16 - 5 div 2 of the inner box, which starts at 25.
  EXPECT_EQ(Row(in.console, 10).substr(24, 32), std::string(13, ' ') + "C.EDB:" + std::string(13, ' '));
  EXPECT_EQ(TextColorAt(in.console, 38, 10), palette.HighlightColor);
  EXPECT_EQ(TextColorAt(in.console, 43, 10), palette.HighlightColor);  // the ":"
  EXPECT_EQ(TextColorAt(in.console, 25, 13), palette.NormalColor);     // a label
  EXPECT_EQ(TextColorAt(in.console, 50, 12), palette.HighlightColor);  // "Spares"
  EXPECT_EQ(TextColorAt(in.console, 54, 13), palette.HighlightColor);  // a spare
  for (int y : {9, 14, 19}) EXPECT_EQ(CellAt(in.console.screen, 24, y).attr >> 4, palette.BackgroundColor & 7);
  EXPECT_EQ(CellAt(in.console.screen, 23, 14).attr >> 4, 0);  // around the box: black
  EXPECT_EQ(CellAt(in.console.screen, 58, 14).attr >> 4, 0);
}

// The program box is 50 wide; on a 40-column screen it takes the whole
// width, and the statistics box below it stays.
TEST(ShowDatabaseInfoTest, FortyColumnScreenKeepsBothBoxes) {
  const std::string dir = MakeTempDir("narrow");
  WriteEdb(dir + "/N.EDB", TwoPersonsAndAMarriage());
  ConsoleWithInput in("", 1);
  Database db;
  GedcomSource source;
  std::string name = dir + "/N.EDB";
  OpenDatabase(in.console, db, source, name);
  ShowDatabaseInfo(in.console, db, source, name);
  EXPECT_EQ(Row(in.console, 4), std::string(12, ' ') + "Program KORVA Version 1.2   ");
  // The inner box spans columns 5 to 36 at 40 columns.
  EXPECT_EQ(Row(in.console, 13).substr(4, 30), "Subject count   :     2  65533");
}

}  // namespace
