// The forms of GEDCOM 7 and of old programs, each read to the subject it
// describes or passed over and counted; cross-references that two records
// share; what is kept of a file of any size; and the cross-reference of each
// subject.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/gedcom_fixture.h"
#include "database/gedcom_source.h"

namespace gedcom_test {
namespace {

// A GEDCOM 7 file as FamilySearch's examples write one: no CHAR line.
std::string Gedcom7(const std::string& records) {
  return "0 HEAD\n1 GEDC\n2 VERS 7.0\n1 SCHMA\n2 TAG _LOC https://example.org/_LOC\n" + records +
         "0 TRLR\n";
}

// Ann (subject 1), whose parents are Per and Eva of family F1.
const char kAnnAndParents[] =
    "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 SEX F\n1 BIRT\n2 DATE 12 MAR 1950\n1 FAMC @F1@\n"
    "0 @I2@ INDI\n1 NAME Per /Berg/\n1 SEX M\n"
    "0 @I3@ INDI\n1 NAME Eva /Lind/\n1 SEX F\n"
    "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n";

struct Read {
  uint16_t subjects = 0;
  std::string name;   // of subject 1
  std::string birth;  // of subject 1
  uint16_t father = 0, mother = 0;
  size_t passed_over = 0;
};

Read ReadOf(const std::string& file) {
  GedcomImport import;
  if (!ReadGedcomImport(file, import)) throw std::runtime_error("refused: " + import.error);
  Database db;
  OpenDatabaseImage(db, std::move(import.image));
  Read read;
  read.subjects = db.header.SubjectCount;
  SubjectRecord subject = Subject(db, 1);
  read.name = SubjectName(db, subject);
  read.birth = EventDate(db, 1, 0);
  read.father = FatherOf(subject).value;
  read.mother = MotherOf(subject).value;
  read.passed_over = import.lines_passed_over;
  return read;
}

TEST(GedcomForms, GedcomSevenAndOldProgramsEachReadOrPassedOverAndCounted) {
  struct Case {
    const char* label;
    std::string file;
    Read expected;
  };
  const std::string ann = kAnnAndParents;
  const std::vector<Case> cases = {
      {"GEDCOM 7 as it is", Gedcom7(ann), {3, "Ann Berg", "12 Mar 1950", 2, 3, 0}},
      {"@VOID@ for an absent father",
       Gedcom7("0 @I1@ INDI\n1 NAME Ann /Berg/\n1 FAMC @F1@\n0 @I3@ INDI\n1 NAME Eva /Lind/\n"
               "0 @F1@ FAM\n1 HUSB @VOID@\n1 WIFE @I3@\n1 CHIL @I1@\n"),
       {2, "Ann Berg", "", 0, 2, 0}},
      {"@VOID@ is no record, even where one is so named",
       Gedcom7("0 @I1@ INDI\n1 NAME Ann /Berg/\n1 FAMC @VOID@\n0 @VOID@ INDI\n"
               "0 @F1@ FAM\n1 HUSB @VOID@\n1 CHIL @I1@\n"),
       {2, "Ann Berg", "", 0, 0, 0}},
      {"@@ escapes", Gedcom7("0 @I1@ INDI\n1 NAME @@Ann /Berg/\n1 NOTE @@home\n"),
       {1, "@Ann Berg", "", 0, 0, 0}},
      {"PHRASE lines",
       Gedcom7("0 @I1@ INDI\n1 NAME Ann /Berg/\n2 TYPE AKA\n3 PHRASE Known as\n1 BIRT\n"
               "2 DATE 1950\n3 PHRASE In the spring of 1950\n1 FAMC @F1@\n2 PHRASE Foster\n"
               "0 @F1@ FAM\n1 HUSB @I2@\n2 PHRASE Step-father\n0 @I2@ INDI\n"),
       {2, "Ann Berg", "1950", 2, 0, 0}},
      {"extension tags and records",
       Gedcom7("0 @X1@ _LOC\n1 NAME Stockholm\n0 @I1@ INDI\n1 _UID 1\n1 NAME Ann /Berg/\n"
               "2 _RUFNAME Ann\n1 BIRT\n2 _SENT Y\n2 DATE 1950\n0 _PLAC\n1 NAME x\n"),
       {1, "Ann Berg", "1950", 0, 0, 0}},
      {"shared notes and sources",
       Gedcom7("0 @N1@ SNOTE A shared note\n1 CONT on two lines\n0 @S1@ SOUR\n1 TITL Church book\n"
               "0 @I1@ INDI\n1 NAME Ann /Berg/\n1 SNOTE @N1@\n1 SOUR @S1@\n2 PAGE 12\n1 BIRT\n"
               "2 DATE 1950\n2 SOUR @S1@\n"),
       {1, "Ann Berg", "1950", 0, 0, 0}},
      {"BET AND", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE BET 1900 AND 1910\n"),
       {1, "", "circa 1900", 0, 0, 0}},
      {"FROM TO", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE FROM 1900 TO 1910\n"),
       {1, "", "circa 1900", 0, 0, 0}},
      {"INT", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE INT 1900 (about then)\n"),
       {1, "", "1900", 0, 0, 0}},
      {"a phrase alone", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE (the year of the flood)\n"),
       {1, "", "", 0, 0, 0}},
      {"GREGORIAN", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE GREGORIAN 12 MAR 1950\n"),
       {1, "", "12 Mar 1950", 0, 0, 0}},
      {"JULIAN as written", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE JULIAN 29 FEB 1700\n"),
       {1, "", "29 Feb 1700", 0, 0, 0}},
      {"FRENCH_R", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE FRENCH_R 1 VEND 10\n"),
       {1, "", "", 0, 0, 0}},
      {"HEBREW", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE HEBREW 5700\n"), {1, "", "", 0, 0, 0}},
      {"BCE", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE 100 BCE\n"), {1, "", "", 0, 0, 0}},
      {"29 February of a year that is no leap year",
       Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE 29 FEB 1900\n"), {1, "", "Feb 1900", 0, 0, 0}},
      {"29 February of a leap year", Gedcom7("0 @I1@ INDI\n1 BIRT\n2 DATE 29 FEB 2000\n"),
       {1, "", "29 Feb 2000", 0, 0, 0}},

      // Old programs.
      {"a line longer than 255 characters",
       Gedcom("0 @I1@ INDI\n1 NOTE " + std::string(1000, 'x') + "\n1 NAME Ann " +
              std::string(300, ' ') + "/Berg/\n"),
       {1, "Ann Berg", "", 0, 0, 0}},
      {"blanks before the levels, blank lines",
       "  0 HEAD\n\n  1 CHAR ASCII\n\n0 @I1@ INDI\n   1 NAME Ann /Berg/\n\n\t1 BIRT\n  2 DATE 1950\n",
       {1, "Ann Berg", "1950", 0, 0, 0}},
      {"CR line ends, no TRLR",
       "0 HEAD\r1 CHAR ANSEL\r0 @I1@ INDI\r1 NAME Ann /Berg/\r1 BIRT\r2 DATE 1950\r",
       {1, "Ann Berg", "1950", 0, 0, 0}},
      {"no CHAR line, Windows letters",
       "0 HEAD\n0 @I1@ INDI\n1 NAME \xC5sa /Berg/\n", {1, "\x8Fsa Berg", "", 0, 0, 0}},
      {"levels that jump", Gedcom("0 @I1@ INDI\n1 NAME Ann /Berg/\n1 BIRT\n2 DATE 1950\n"
                                  "4 _X y\n1 SEX F\n3 _Y z\n1 FAMC @F1@\n0 @F1@ FAM\n"
                                  "1 HUSB @I1@\n"),
       {1, "Ann Berg", "1950", 1, 0, 0}},
      {"records without cross-references",
       Gedcom("0 INDI\n1 NAME Ann /Berg/\n0 INDI\n1 NAME Per /Berg/\n0 FAM\n1 HUSB @I2@\n"),
       {2, "Ann Berg", "", 0, 0, 0}},
      {"CONC in mid-word", Gedcom("0 @I1@ INDI\n1 NAME An\n2 CONC n /Be\n2 CONC rg/\n1 BIRT\n"
                                  "2 DATE 12 M\n3 CONC AR 1950\n"),
       {1, "Ann Berg", "12 Mar 1950", 0, 0, 0}},
      {"NAME with GIVN and SURN beside it",
       Gedcom("0 @I1@ INDI\n1 NAME Ann /Berg/\n2 GIVN Ann\n2 SURN Berg\n"),
       {1, "Ann Berg", "", 0, 0, 0}},

      // What cannot be read is passed over with what is below it, and counted.
      {"a line without a level", Gedcom(ann + "John Smith\n"), {3, "Ann Berg", "12 Mar 1950", 2, 3, 1}},
      {"a damaged record and its lines",
       Gedcom("0 @I1@ INDI\n1 NAME Ann /Berg/\n0 @I2 INDI\n1 NAME Per /Berg/\n1 SEX M\n"
              "0 @I3@ INDI\n"),
       {2, "Ann Berg", "", 0, 0, 3}},
      {"a damaged tag and the lines below it",
       Gedcom("0 @I1@ INDI\n1 BI:RT\n2 DATE 1900\n3 PHRASE x\n1 NAME Ann /Berg/\n1 BIRT\n"
              "2 DATE 1950\n"),
       {1, "Ann Berg", "1950", 0, 0, 3}},
      {"a level of three digits", Gedcom("0 @I1@ INDI\n100 NAME x\n1 NAME Ann /Berg/\n"),
       {1, "Ann Berg", "", 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Read read = ReadOf(c.file);
    EXPECT_EQ(read.subjects, c.expected.subjects);
    EXPECT_EQ(read.name, c.expected.name);
    EXPECT_EQ(read.birth, c.expected.birth);
    EXPECT_EQ(read.father, c.expected.father);
    EXPECT_EQ(read.mother, c.expected.mother);
    EXPECT_EQ(read.passed_over, c.expected.passed_over);
  }
}

TEST(GedcomForms, OnlyAFileOfNothingReadableIsRefusedNamingItsFirstBadLine) {
  EXPECT_EQ(ImportError("\n\nNAME John\n@@\n"), "line 3 is not a GEDCOM line");
  EXPECT_EQ(ImportError(std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10)),
            "line 1 is not a GEDCOM line");
  // Something readable but no individual.
  EXPECT_EQ(ImportError("Hello\n0 HEAD\n"), "it holds no individuals");
}

// Two records with one cross-reference: every pointer names the first.
TEST(GedcomForms, PointersToASharedCrossReferenceNameTheFirstRecord) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 NAME Ann /Berg/\n"
      "0 @I1@ INDI\n1 NAME Ann /Copy/\n"
      "0 @I2@ INDI\n1 NAME Per /Berg/\n1 FAMC @F1@\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I9@\n"
      "0 @F2@ FAM\n1 HUSB @I2@\n1 CHIL @I1@\n"
      "0 @F1@ FAM\n1 HUSB @I2@\n"));
  // Per's FAMC names the first F1, whose husband is the first I1.
  EXPECT_EQ(FatherOf(Subject(db, 3)).value, 1);
  EXPECT_EQ(HusbandOf(Marriage(db, 1)).value, 1);
  // The CHIL fall-back gives parents to the first I1 alone.
  EXPECT_EQ(FatherOf(Subject(db, 1)).value, 3);
  EXPECT_EQ(FatherOf(Subject(db, 2)).value, 0);
  // Both still are subjects, with record numbers of their own.
  EXPECT_NE(RecordNumberOf(Subject(db, 1)).value, RecordNumberOf(Subject(db, 2)).value);
}

TEST(GedcomForms, EachSubjectHasItsCrossReference) {
  const std::string file =
      Gedcom("0 @I104@ INDI\n0 @F1@ FAM\n0 INDI\n0 @P_SMITH_1@ INDI\n0 @N1@ NOTE\n");
  GedcomImport import;
  ASSERT_TRUE(ReadGedcomImport(file, import));
  ASSERT_EQ(import.xrefs.size(), 3u);
  // Kept as the source keeps them, with the file they are read from.
  GedcomSource source;
  source.cross_references = std::move(import.xrefs);
  source.texts = std::move(import.texts);
  source.file_copy = file;
  EXPECT_EQ(XrefOf(source, SubjectIndex{0}), "I104");
  EXPECT_EQ(XrefOf(source, SubjectIndex{1}), "");
  EXPECT_EQ(XrefOf(source, SubjectIndex{2}), "P_SMITH_1");
  EXPECT_EQ(XrefOf(source, SubjectIndex{3}), "");
  EXPECT_EQ(XrefOf(source, SubjectIndex{65535}), "");
}

// Memory grows with the records kept, never with the lines read: a file of
// many lines and few records holds little, and a limit is found as soon as
// it is passed.
TEST(GedcomForms, ManyLinesFewRecords) {
  std::string file = Gedcom("0 @I1@ INDI\n1 NAME Ann /Berg/\n0 @F1@ FAM\n");
  std::string lines;
  for (int i = 0; i < 200000; ++i) lines += "1 CHIL @I1@\n1 NOTE x\n2 CONC y\n";
  file.insert(file.size() - 7, lines);
  GedcomImport import;
  ASSERT_TRUE(ReadGedcomImport(file, import));
  EXPECT_EQ(import.lines_passed_over, 0u);
  // CHIL pointers to ever new records that do not exist: after room for
  // many more than any real file has, they are passed over and counted.
  std::string dangling = Gedcom("0 @I1@ INDI\n0 @F1@ FAM\n");
  std::string children;
  for (int i = 0; i < 400000; ++i) children += "1 CHIL @C" + std::to_string(i) + "X@\n";
  dangling.insert(dangling.size() - 7, children);
  ASSERT_TRUE(ReadGedcomImport(dangling, import));
  EXPECT_GT(import.lines_passed_over, 0u);
  EXPECT_LT(import.lines_passed_over, 400000u);
}

}  // namespace
}  // namespace gedcom_test
