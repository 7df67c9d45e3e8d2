// The database file in the program's own process: area starts from the
// header, record offsets, reads past the end, and the opening dialog on a
// console (prompt texts, the failure message and where it lands, colours).
#include "database/database_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "driver/console.h"
#include "platform/program_end.h"
#include "support/edb_writer.h"
#include "support/piped_input.h"
#include "support/run_korva.h"
#include "support/screen_rows.h"

namespace {

std::vector<uint8_t> HeaderWithCounts(uint16_t subjects, uint16_t names, uint16_t places,
                                      uint16_t marriages, uint16_t texts) {
  std::vector<uint8_t> bytes(272, 0);
  const uint16_t counts[] = {subjects, names, places, marriages, texts};
  for (int i = 0; i < 5; ++i) {
    bytes[8 + 2 * i] = static_cast<uint8_t>(counts[i] & 0xFF);
    bytes[9 + 2 * i] = static_cast<uint8_t>(counts[i] >> 8);
  }
  return bytes;
}

// Runs `step`, which must end the program, and returns how it ended.
ProgramEnd EndOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the program did not end";
  return ProgramEnd{-1, "", 0};
}

TEST(AreaStartsTest, FollowFromTheHeaderCounts) {
  struct Case {
    const char* name;
    std::vector<uint8_t> header;
    AreaStarts expected;
  };
  const std::vector<Case> cases = {
      {"worked example", HeaderWithCounts(1000, 3000, 200, 400, 50),
       {272, 75272, 99272, 102472, 115672, 116072}},
      {"all zero", HeaderWithCounts(0, 0, 0, 0, 0), {272, 272, 272, 272, 272, 272}},
      {"largest counts need 32 bits", HeaderWithCounts(65535, 65535, 65535, 65535, 65535),
       {272, 4915397, 5439677, 6488237, 8650892, 9175172}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database db;
    OpenDatabaseImage(db, c.header);
    EXPECT_EQ(db.areas.SubjectArea, c.expected.SubjectArea);
    EXPECT_EQ(db.areas.NameArea, c.expected.NameArea);
    EXPECT_EQ(db.areas.PlaceArea, c.expected.PlaceArea);
    EXPECT_EQ(db.areas.MarriageArea, c.expected.MarriageArea);
    EXPECT_EQ(db.areas.TextArea, c.expected.TextArea);
    EXPECT_EQ(db.areas.FootnoteArea, c.expected.FootnoteArea);
  }
}

TEST(HeaderTest, WordsAreLowByteFirst) {
  std::vector<uint8_t> bytes(272, 0);
  const uint8_t words[] = {0x01, 0x02, 0xEE, 0xEE, 0xDC, 0x06, 0x03, 0x00,
                           0x04, 0x01, 0x05, 0x00, 0x06, 0x00, 0x07, 0x00, 0xFF, 0xFF};
  std::copy(std::begin(words), std::end(words), bytes.begin() + 2);
  Database db;
  OpenDatabaseImage(db, bytes);
  EXPECT_EQ(db.header.DataVersion, 0x0201);
  EXPECT_EQ(db.header.DoubleDateYear, 1756);
  EXPECT_EQ(db.header.SubjectCount, 3);
  EXPECT_EQ(db.header.NameCount, 260);
  EXPECT_EQ(db.header.PlaceCount, 5);
  EXPECT_EQ(db.header.MarriageCount, 6);
  EXPECT_EQ(db.header.TextCount, 7);
  EXPECT_EQ(db.header.FootnoteCount, 65535);
}

TEST(HeaderTest, FileShorterThanTheHeaderIsTheDiskReadError) {
  ProgramEnd end = EndOf([] {
    Database db;
    OpenDatabaseImage(db, std::vector<uint8_t>(271, 0));
  });
  EXPECT_EQ(end.status, 100);
  EXPECT_EQ(end.message, "Runtime error 100: Disk read error");
  Database exact;
  OpenDatabaseImage(exact, std::vector<uint8_t>(272, 0));  // any 272 bytes will do
  EXPECT_EQ(exact.header.SubjectCount, 0);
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

TEST(RecordReadTest, RecordsLieAtTheirAreaOffsets) {
  Database db;
  OpenDatabaseImage(db, BuildEdb(TwoPersonsAndAMarriage()));
  const std::span<const uint8_t> file = db.contents;
  SubjectRecord subject;
  ReadSubject(db, subject, SubjectIndex{0});
  EXPECT_TRUE(std::equal(subject.bytes.begin(), subject.bytes.end(), file.begin() + 272));
  ReadSubject(db, subject, SubjectIndex{1});
  EXPECT_TRUE(std::equal(subject.bytes.begin(), subject.bytes.end(), file.begin() + 347));
  EXPECT_EQ(subject.bytes[74], 0xB2);

  EXPECT_EQ(db.areas.MarriageArea, 272u + 2 * 75 + 1 * 8 + 2 * 16);
  MarriageRecord marriage;
  ReadMarriage(db, marriage, 0);
  EXPECT_TRUE(std::equal(marriage.bytes.begin(), marriage.bytes.end(),
                         file.begin() + db.areas.MarriageArea));
  EXPECT_EQ(HusbandOf(marriage).value, 2);
}

TEST(RecordReadTest, ReadingPastTheEndIsTheDiskReadError) {
  // The last marriage ends with the file: it reads; the one after does not.
  Database db;
  OpenDatabaseImage(db, BuildEdb(TwoPersonsAndAMarriage()));
  MarriageRecord marriage;
  ReadMarriage(db, marriage, 1);
  EXPECT_EQ(EndOf([&] { ReadMarriage(db, marriage, 2); }).status, 100);

  // A subject count larger than the file: the records that are not there.
  EdbDatabase wrong = TwoPersonsAndAMarriage();
  wrong.marriages.clear();
  wrong.place_count = 0;
  wrong.subject_count = 9;
  Database short_db;
  OpenDatabaseImage(short_db, BuildEdb(wrong));
  SubjectRecord subject;
  ReadSubject(short_db, subject, SubjectIndex{1});
  EXPECT_EQ(EndOf([&] { ReadSubject(short_db, subject, SubjectIndex{2}); }).status, 100);
  EXPECT_EQ(EndOf([&] { ReadSubject(short_db, subject, SubjectIndex{65535}); }).status, 100);
  EXPECT_EQ(EndOf([&] { ReadByte(short_db, 0xFFFFFFFF); }).status, 100);
}

// --- The opening dialog on a console --------------------------------------------

std::string Row(const Console& console, int y) { return WholeScreenRow(console.screen, y); }

uint8_t TextColorAt(const Console& console, int x, int y) {
  return CellAt(console.screen, x, y).attr & 0x8F;
}

TEST(OpenDatabaseTest, ConfiguredNameThatOpensAsksNothing) {
  const std::string dir = MakeTempDir("open");
  WriteEdb(dir + "/Family.Edb", TwoPersonsAndAMarriage());
  ConsoleWithInput in("");
  Database db;
  std::string name = dir + "/FAMILY.EDB";
  OpenDatabase(in.console, db, name);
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
        "        C:\\ROOTS3\\JONES\\JONES "},
       14},
      {1, 1,
       {" Please enter path\\filename of your", " ROOTS data base.  Example: ",
        "        C:\\ROOTS3\\JONES\\JONES "},
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.video_mode);
    ConsoleWithInput in("", c.video_mode);
    Database db;
    std::string name;
    ProgramEnd end = EndOf([&] { OpenDatabase(in.console, db, name); });
    EXPECT_EQ(end.status, 1);  // the input ended at the prompt
    for (int line = 0; line < 3; ++line) {
      std::string row = Row(in.console, 13 + line);
      EXPECT_EQ(row.substr(c.column - 1, c.lines[line].size()), c.lines[line]);
      EXPECT_EQ(row.find_first_not_of(' '), static_cast<size_t>(c.column - 1 + (line == 2 ? 8 : 1)));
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
  std::string name = "/nonexistent-korva-dir/MISSING";
  ProgramEnd end = EndOf([&] { OpenDatabase(in.console, db, name); });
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
  std::string name;
  OpenDatabase(in.console, db, name);
  EXPECT_EQ(name, dir + "/good.edb");
  EXPECT_EQ(db.header.SubjectCount, 2);
  // Lines 9 and 10 of the prompt window: rows 21 and 22, left standing.
  EXPECT_EQ(Row(in.console, 21).substr(0, 45), " Can't open /nonexistent-korva-dir/first.EDB ");
  EXPECT_EQ(Row(in.console, 22).substr(0, 44), " Try again -- To give up use Control-Break. ");
  EXPECT_EQ(TextColorOf(in.console.screen), in.console.palette.HighlightColor);
}

TEST(ShowDatabaseInfoTest, FileGoneSinceOpeningIsTheDiskReadError) {
  const std::string dir = MakeTempDir("vanish");
  const std::string path = dir + "/gone.edb";
  WriteEdb(path, TwoPersonsAndAMarriage());
  ConsoleWithInput in("");
  Database db;
  std::string name = path;
  OpenDatabase(in.console, db, name);
  ASSERT_EQ(std::remove(path.c_str()), 0);
  ProgramEnd end = EndOf([&] { ShowDatabaseInfo(in.console, db, name); });
  EXPECT_EQ(end.status, 100);
  EXPECT_EQ(end.message, "Runtime error 100: Disk read error");
}

TEST(ShowDatabaseInfoTest, ColoursOfTheStatisticsBox) {
  const std::string dir = MakeTempDir("colours");
  WriteEdb(dir + "/C.EDB", TwoPersonsAndAMarriage());
  ConsoleWithInput in("");
  Database db;
  std::string name = dir + "/C.EDB";
  OpenDatabase(in.console, db, name);
  ShowDatabaseInfo(in.console, db, name);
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

// Only the bytes a read can reach are kept: a huge file costs no more memory
// than the largest database, and its last reachable record still reads.
TEST(OpenDatabaseTest, HugeFileKeepsOnlyWhatReadsCanReach) {
  const std::string dir = MakeTempDir("huge");
  const std::string path = dir + "/HUGE.EDB";
  std::vector<uint8_t> header = HeaderWithCounts(65535, 65535, 65535, 65535, 0);
  WriteFile(path, std::string(header.begin(), header.end()));
  ASSERT_EQ(truncate(path.c_str(), 256L << 20), 0);  // sparse: 256 MB of zeros
  ConsoleWithInput in("");
  Database db;
  std::string name = path;
  OpenDatabase(in.console, db, name);
  EXPECT_LT(db.contents.size(), 9u << 20);
  MarriageRecord marriage;
  ReadMarriage(db, marriage, 65535);  // ends at 6,488,237 + 65,536 x 33
  SubjectRecord subject;
  ReadSubject(db, subject, SubjectIndex{65535});
}

// The program box is 50 wide; on a 40-column screen it takes the whole
// width, and the statistics box below it stays.
TEST(ShowDatabaseInfoTest, FortyColumnScreenKeepsBothBoxes) {
  const std::string dir = MakeTempDir("narrow");
  WriteEdb(dir + "/N.EDB", TwoPersonsAndAMarriage());
  ConsoleWithInput in("", 1);
  Database db;
  std::string name = dir + "/N.EDB";
  OpenDatabase(in.console, db, name);
  ShowDatabaseInfo(in.console, db, name);
  EXPECT_EQ(Row(in.console, 4), std::string(12, ' ') + "Program KORVA Version 1.2   ");
  // The inner box spans columns 5 to 36 at 40 columns.
  EXPECT_EQ(Row(in.console, 13).substr(4, 30), "Subject count   :     2  65533");
}

}  // namespace
