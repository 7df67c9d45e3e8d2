// The GEDCOM converter as a whole, read back with the real reader:
// individuals in file order with their record numbers, sex, parents through
// FAMC, the families as marriages, pointers to nothing, each character set on
// one accented name, the header counts, and the files it refuses.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"

namespace gedcom_test {
namespace {

// John (1950), his parents William and Mary, married 1935; Mary's father Henry.
const char kSmithRecords[] =
    "0 @I1@ INDI\n1 NAME John Albert /SMITH/\n1 SEX M\n1 BIRT\n2 DATE 12 MAR 1950\n"
    "1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME William /SMITH/\n1 SEX M\n1 BIRT\n2 DATE 1910\n1 FAMS @F1@\n"
    "0 @I3@ INDI\n1 NAME Mary Ann /JONES/\n1 SEX F\n1 BIRT\n2 DATE ABT 1915\n1 FAMS @F1@\n"
    "1 FAMC @F2@\n"
    "0 @I5@ INDI\n1 NAME Henry /JONES/\n1 SEX M\n1 BIRT\n2 DATE 4 JUL 1885\n1 FAMS @F2@\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n1 MARR\n2 DATE 1935\n"
    "0 @F2@ FAM\n1 HUSB @I5@\n1 CHIL @I3@\n";

TEST(GedcomImport, IndividualsAndFamiliesBecomeSubjectsAndMarriages) {
  Database db = GedcomDatabase(Gedcom(kSmithRecords));
  EXPECT_EQ(db.header.SubjectCount, 4);
  EXPECT_EQ(db.header.MarriageCount, 2);
  EXPECT_EQ(db.header.PlaceCount, 0);
  EXPECT_EQ(db.header.TextCount, 0);
  EXPECT_EQ(db.header.FootnoteCount, 0);
  EXPECT_EQ(db.header.DoubleDateYear, 0);
  // John Albert SMITH William Mary Ann JONES Henry: one unit each.
  EXPECT_EQ(db.header.NameCount, 8);

  struct Expected {
    uint16_t record_number, father, mother;
    bool female;
    const char* name;
    const char* birth;
  };
  const std::vector<Expected> expected = {
      {1, 2, 3, false, "John Albert SMITH", "12 Mar 1950"},
      {2, 0, 0, false, "William SMITH", "1910"},
      {3, 4, 0, true, "Mary Ann JONES", "circa 1915"},
      {5, 0, 0, false, "Henry JONES", "4 Jul 1885"},
  };
  for (uint16_t n = 1; n <= expected.size(); ++n) {
    SCOPED_TRACE(n);
    const Expected& e = expected[n - 1];
    SubjectRecord subject = Subject(db, n);
    EXPECT_EQ(RecordNumberOf(subject).value, e.record_number);
    EXPECT_EQ(FatherOf(subject).value, e.father);
    EXPECT_EQ(MotherOf(subject).value, e.mother);
    EXPECT_EQ(IsFemale(subject), e.female);
    EXPECT_EQ(SubjectName(db, subject), e.name);
    EXPECT_EQ(EventDate(db, n, 0), e.birth);
  }
  EXPECT_EQ(HusbandOf(Marriage(db, 1)).value, 2);
  EXPECT_EQ(WifeOf(Marriage(db, 1)).value, 3);
  EXPECT_EQ(WeddingDate(db, 1), "1935");
  EXPECT_EQ(HusbandOf(Marriage(db, 2)).value, 4);
  EXPECT_EQ(WifeOf(Marriage(db, 2)).value, 0);
  EXPECT_EQ(WeddingDate(db, 2), "");
  // Each marriage has a key of its own, so the reader's slot cache tells
  // them apart, and none is the cache's starting key 0.
  EXPECT_NE(MarriageKeyOf(Marriage(db, 1)), MarriageKeyOf(Marriage(db, 2)));
  EXPECT_NE(MarriageKeyOf(Marriage(db, 1)), 0);
  EXPECT_NE(MarriageKeyOf(Marriage(db, 2)), 0);
  // The image ends with the marriage area.
  EXPECT_EQ(db.contents.size(), db.areas.MarriageArea + 2 * MarriageRecordSize);
}

TEST(GedcomImport, RecordNumbersFromCrossReferences) {
  struct Case {
    std::vector<std::string> xrefs;
    std::vector<uint16_t> numbers;
  };
  const std::vector<Case> cases = {
      {{"@I1@", "@I2@", "@I3@"}, {1, 2, 3}},
      {{"@I123@", "@P7@", "@42@", "@I0044X@"}, {123, 7, 42, 44}},
      // Not unique: both take their positions.
      {{"@I7@", "@P7@", "@I9@"}, {1, 2, 9}},
      // Out of range, no digits, two runs of digits, none at all.
      {{"@I65535@", "@I65536@", "@I0@", "@ABC@", "@I1X2@", ""}, {65535, 2, 3, 4, 5, 6}},
      // A position another individual's number holds: the next free number.
      {{"@X@", "@I1@", "@I2@", "@Y@"}, {3, 1, 2, 4}},
      {{"@I2@", "@X@"}, {2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.xrefs));
    std::string records;
    for (const std::string& xref : c.xrefs)
      records += "0 " + (xref.empty() ? "" : xref + " ") + "INDI\n1 NAME x\n";
    Database db = GedcomDatabase(Gedcom(records));
    ASSERT_EQ(db.header.SubjectCount, c.numbers.size());
    for (uint16_t n = 1; n <= c.numbers.size(); ++n)
      EXPECT_EQ(RecordNumberOf(Subject(db, n)).value, c.numbers[n - 1]) << n;
  }
}

TEST(GedcomImport, ParentsThroughTheFirstFamc) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 FAMC @F2@\n1 FAMC @F1@\n"  // the first FAMC counts
      "0 @I2@ INDI\n1 SEX M\n"
      "0 @I3@ INDI\n1 SEX F\n"
      "0 @I4@ INDI\n1 FAMC @F9@\n"      // a family that does not exist
      "0 @I5@ INDI\n"                   // no FAMC: the family listing it as CHIL
      "0 @I6@ INDI\n1 FAMC @F3@\n"      // spouses that do not exist
      "0 @I7@ INDI\n1 FAMC @VOID@\n"    // GEDCOM 7's pointer to nothing
      "0 @I8@ INDI\n1 FAMC F1\n"        // no pointer
      "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I5@\n"
      "0 @F2@ FAM\n1 WIFE @I3@\n1 HUSB @I2@\n1 HUSB @I6@\n"
      "0 @F3@ FAM\n1 HUSB @I99@\n1 WIFE @F1@\n1 CHIL @I5@\n"));
  struct Expected {
    uint16_t father, mother;
  };
  const std::vector<Expected> expected = {{2, 3}, {0, 0}, {0, 0}, {0, 0},
                                          {2, 3}, {0, 0}, {0, 0}, {0, 0}};
  for (uint16_t n = 1; n <= expected.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(FatherOf(Subject(db, n)).value, expected[n - 1].father);
    EXPECT_EQ(MotherOf(Subject(db, n)).value, expected[n - 1].mother);
  }
  EXPECT_EQ(HusbandOf(Marriage(db, 2)).value, 2);  // the first HUSB of a family
  EXPECT_EQ(HusbandOf(Marriage(db, 3)).value, 0);
  EXPECT_EQ(WifeOf(Marriage(db, 3)).value, 0);
}

TEST(GedcomImport, FemaleFlag) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 SEX F\n"
      "0 @I2@ INDI\n1 SEX M\n"
      "0 @I3@ INDI\n1 SEX U\n"
      "0 @I4@ INDI\n"
      "0 @I5@ INDI\n1 SEX M\n1 SEX F\n"
      // Without a SEX line, a family's wife is taken for a woman ...
      "0 @I6@ INDI\n"
      // ... but one whose SEX says otherwise is not.
      "0 @I7@ INDI\n1 SEX M\n"
      "0 @F1@ FAM\n1 HUSB @I4@\n1 WIFE @I6@\n"
      "0 @F2@ FAM\n1 WIFE @I7@\n"));
  const std::vector<bool> female = {true, false, false, false, false, true, false};
  for (uint16_t n = 1; n <= female.size(); ++n) EXPECT_EQ(IsFemale(Subject(db, n)), female[n - 1]) << n;
}

TEST(GedcomImport, OnlyIndividualsAndFamiliesCount) {
  Database db = GedcomDatabase(Gedcom(
      "0 @S1@ SOUR\n1 TITL Parish book\n"
      "0 @I1@ INDI\n1 NAME Anna /Berg/\n"
      "0 @N1@ NOTE A note\n1 CONT on two lines\n"
      "0 @R1@ REPO\n1 NAME Archive\n"
      "0 @I2@ INDI\n1 NAME Per /Berg/\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n"
      "0 _CUSTOM\n1 NAME Not a person\n"));
  EXPECT_EQ(db.header.SubjectCount, 2);
  EXPECT_EQ(db.header.MarriageCount, 1);
  EXPECT_EQ(SubjectName(db, Subject(db, 2)), "Per Berg");
}

// One accented name in each character set: Jos\u00E9 keeps its \u00E9 (the
// name coding has it), M\u00FCller loses the dots of its \u00FC (it has only
// the capital \u00DC).
TEST(GedcomImport, EachCharacterSetOnOneAccentedName) {
  struct Case {
    const char* label;
    std::string header_charset;
    std::string name;
    const char* read;
  };
  const std::string bom = "\xEF\xBB\xBF";
  const std::vector<Case> cases = {
      {"UTF-8", "UTF-8", "Jos\xC3\xA9 /M\xC3\xBCller/", "Jos\x82 Muller"},
      {"UTF-8, decomposed", "UTF-8", "Jose\xCC\x81 /Mu\xCC\x88ller/", "Jos\x82 Muller"},
      {"UTF-8 without CHAR", "", "Jos\xC3\xA9 /M\xC3\xBCller/", "Jos\x82 Muller"},
      {"ANSEL", "ANSEL", "Jos\xE2" "e /M\xE8uller/", "Jos\x82 Muller"},
      {"IBMPC", "IBMPC", "Jos\x82 /M\x81ller/", "Jos\x82 Muller"},
      {"ANSI", "ANSI", "Jos\xE9 /M\xFCller/", "Jos\x82 Muller"},
      {"ASCII", "ASCII", "Jose /Muller/", "Jose Muller"},
      {"ASCII with a stray byte", "ASCII", "Jos\xE9 /Muller/", "Jos? Muller"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Database db = GedcomDatabase(Gedcom("0 @I1@ INDI\n1 NAME " + c.name + "\n", c.header_charset));
    EXPECT_EQ(SubjectName(db, Subject(db, 1)), c.read);
  }
  // With a byte-order mark, also when CHAR names another set.
  for (const char* charset : {"UTF-8", "ANSI"}) {
    SCOPED_TRACE(std::string("UTF-8 with a byte-order mark, CHAR ") + charset);
    Database db = GedcomDatabase(
        bom + Gedcom("0 @I1@ INDI\n1 NAME Jos\xC3\xA9 /M\xC3\xBCller/\n", charset));
    EXPECT_EQ(SubjectName(db, Subject(db, 1)), "Jos\x82 Muller");
  }
}

TEST(GedcomImport, FilesItRefuses) {
  struct Case {
    const char* label;
    std::string file;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"no individuals", Gedcom("0 @F1@ FAM\n1 MARR\n"), "it holds no individuals"},
      {"empty file", "", "it holds no individuals"},
      // Bad lines are passed over; only a file of nothing else is refused.
      {"no GEDCOM line", "\n\nJohn Smith\n1950\n", "line 3 is not a GEDCOM line"},
      {"a database file", std::string("\x03\x00\x00\x00\xD0\x07", 6), "line 1 is not a GEDCOM line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(ImportError(c.file), c.error);
  }
}

std::string ManyRecords(const char* tag, size_t count) {
  std::string records;
  records.reserve(count * 16);
  for (size_t i = 1; i <= count; ++i) records += "0 @X" + std::to_string(i) + "@ " + tag + "\n";
  return records;
}

TEST(GedcomImport, AtMost65535IndividualsAndFamilies) {
  EXPECT_EQ(ImportError(Gedcom(ManyRecords("INDI", 65535))), "");
  EXPECT_EQ(ImportError(Gedcom(ManyRecords("INDI", 65536))),
            "more than 65,535 individuals");
  EXPECT_EQ(ImportError(Gedcom("0 @I1@ INDI\n" + ManyRecords("FAM", 65535))), "");
  EXPECT_EQ(ImportError(Gedcom("0 @I1@ INDI\n" + ManyRecords("FAM", 65536))),
            "more than 65,535 families");
}

TEST(GedcomImport, AllIndividualsAtTheLimitReadBack) {
  Database db = GedcomDatabase(Gedcom(ManyRecords("INDI", 65535)));
  EXPECT_EQ(db.header.SubjectCount, 65535);
  EXPECT_EQ(RecordNumberOf(Subject(db, 65535)).value, 65535);
}

TEST(GedcomImport, MoreNamesThanTheNameAreaHolds) {
  // Every part a text of its own, one unit each: 65,535 units fit, one more
  // does not.
  auto file_with_units = [](size_t units) {
    std::string records;
    for (size_t i = 0; i < units; i += 5) {
      records += "0 INDI\n1 NAME";
      for (size_t k = i; k < i + 5 && k < units; ++k) records += " n" + std::to_string(k);
      records += "\n";
    }
    return Gedcom(records);
  };
  EXPECT_EQ(ImportError(file_with_units(65535)), "");
  EXPECT_EQ(ImportError(file_with_units(65536)),
            "more names than a database holds");
}

// A Ctrl-C while a large file is read ends the program there.
TEST(GedcomImport, ASignalEndsTheReading) {
  std::string records;
  for (int i = 1; i <= 60000; ++i)
    records += "0 @I" + std::to_string(i) + "@ INDI\n1 NAME P" + std::to_string(i % 97) + " /S/\n";
  const std::string file = Gedcom(records);
  InstallInterruptHandlers();
  std::raise(SIGINT);
  GedcomImport import;
  int status = 0;
  try {
    ReadGedcomImport(file, import);
  } catch (const ProgramEnd& end) {
    status = end.status;
  }
  ClearInterrupt();
  signal(SIGINT, SIG_DFL);
  EXPECT_EQ(status, 128 + SIGINT);
}

}  // namespace
}  // namespace gedcom_test
