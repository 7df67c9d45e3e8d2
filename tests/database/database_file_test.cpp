// The database file in the program's own process: area starts from the
// header, record offsets, reads past the end, and opening either kind of
// database by name.
#include "database/database_file.h"
#include "database/open_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
  return ProgramEnd{-1, "", 0, {}};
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

// Only the bytes a read can reach are kept: a huge file costs no more memory
// than the largest database, and its last reachable record still reads.
TEST(OpenDatabaseTest, HugeFileKeepsOnlyWhatReadsCanReach) {
  const std::string dir = MakeTempDir("huge");
  const std::string path = dir + "/HUGE.EDB";
  std::vector<uint8_t> header = HeaderWithCounts(65535, 65535, 65535, 65535, 0);
  WriteFile(path, std::string(header.begin(), header.end()));
  ASSERT_EQ(truncate(path.c_str(), 256L << 20), 0);  // sparse: 256 MB of zeros
  Database db;
  GedcomSource source;
  ASSERT_TRUE(OpenDatabaseFile(path, db, source).opened);
  EXPECT_LT(db.contents.size(), 9u << 20);
  MarriageRecord marriage;
  ReadMarriage(db, marriage, 65535);  // ends at 6,488,237 + 65,536 x 33
  SubjectRecord subject;
  ReadSubject(db, subject, SubjectIndex{65535});
}

TEST(DatabaseNameTest, DefaultExtensionOnlyWithoutADot) {
  const std::string long_name(300, 'x');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"FAM", "FAM.EDB"},
      {"fam", "fam.EDB"},
      {"FAM.EDB", "FAM.EDB"},
      {"fam.ged", "fam.ged"},
      {"FAM.", "FAM."},
      {"..\\ROOTS\\FAM", "..\\ROOTS\\FAM"},  // a dot anywhere counts
      {"", ".EDB"},
      // Never cut: a name too long is refused when opened (below).
      {std::string(253, 'x'), std::string(253, 'x') + ".EDB"},
      {long_name, long_name + ".EDB"},
  };
  for (const auto& [given, expected] : cases) {
    SCOPED_TRACE(given);
    EXPECT_EQ(WithDefaultExtension(given), expected);
  }
}

// A name that the extension makes longer than the file system takes for one
// name, or that holds a NUL character, is refused rather than cut short: the
// name cut would be another file's, which exists here.
TEST(DatabaseNameTest, NamesTooLongOrHoldingNulAreRefusedNotCut) {
  const std::string dir = MakeTempDir("long-names");
  const std::string name251 = std::string(251, 'x');
  EdbDatabase one;
  one.persons = {NamedPerson("John", "SMITH", false, 0, 0, 1950)};
  WriteEdb(dir + "/" + name251 + ".EDB", one);
  WriteEdb(dir + "/" + std::string(252, 'y') + ".ED", one);  // 255 characters
  WriteEdb(dir + "/CUT", one);
  struct Case {
    std::string name;  // without the directory
    std::string problem;
  };
  const std::vector<Case> cases = {
      {std::string(252, 'y'),
       "a part of the name is longer than the 255 characters allowed"},
      {std::string("CUT\0.EDB", 8), "the name holds a NUL character"},
      {name251, ""},  // 255 characters with the extension
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database db;
    GedcomSource source;
    // The directory is reached as the current one, so that the name's own
    // length counts.
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    const DatabaseOpening opening = OpenDatabaseFile(WithDefaultExtension(c.name), db, source);
    std::filesystem::current_path(previous);
    EXPECT_EQ(opening.opened, c.problem.empty());
    EXPECT_EQ(opening.problem, c.problem);
  }
}

// Opening by name, either kind of file: what opens and what is returned
// for what cannot.
TEST(OpenDatabaseFileTest, EitherKindOrTheFailure) {
  const std::string dir = MakeTempDir("either");
  WriteEdb(dir + "/Fam.Edb", TwoPersonsAndAMarriage());
  WriteFile(dir + "/tree.ged",
            "0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Berg/\n"
            "0 @I2@ INDI\n1 NAME Bo /Berg/\n0 @I3@ INDI\n1 NAME Cy /Berg/\n0 TRLR\n");
  WriteFile(dir + "/HEADED.TXT", "0 HEAD\n0 @I1@ INDI\n1 NAME Ann /Berg/\n0 TRLR\n");
  WriteFile(dir + "/broken.ged", "not a line\nnor this\n");
  WriteFile(dir + "/empty.ged", "0 HEAD\n0 TRLR\n");
  mkdir((dir + "/folder.edb").c_str(), 0755);
  struct Case {
    std::string name;
    bool opened;
    bool gedcom;
    int subjects;         // when opened
    std::string problem;  // when not
  };
  const std::vector<Case> cases = {
      {dir + "/FAM.EDB", true, false, 2, ""},
      {dir + "/tree.ged", true, true, 3, ""},
      {dir + "/headed.txt", true, true, 1, ""},  // its first line makes it GEDCOM
      {dir + "/missing.edb", false, false, 0, ""},
      {dir + "/folder.edb", false, false, 0, ""},
      {"/nonexistent-korva-dir/FAM.EDB", false, false, 0, ""},
      {dir + "/broken.ged", false, false, 0, "line 1 is not a GEDCOM line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Database db;
    GedcomSource source;
    const DatabaseOpening opening = OpenDatabaseFile(c.name, db, source);
    EXPECT_EQ(opening.opened, c.opened);
    EXPECT_EQ(opening.problem, c.problem);
    if (!c.opened) continue;
    EXPECT_EQ(source.gedcom, c.gedcom);
    EXPECT_EQ(db.header.SubjectCount, c.subjects);
    struct stat info;
    ASSERT_EQ(stat(db.path.c_str(), &info), 0);
    EXPECT_EQ(db.device, static_cast<uint64_t>(info.st_dev));
    EXPECT_EQ(db.inode, static_cast<uint64_t>(info.st_ino));
  }
  Database db;
  GedcomSource source;
  const DatabaseOpening empty = OpenDatabaseFile(dir + "/empty.ged", db, source);
  EXPECT_FALSE(empty.opened);
  EXPECT_FALSE(empty.problem.empty());  // no individuals: said after the name
}

}  // namespace
