// The test database writer, checked against the real reader: what it writes
// must read back as described, so that every other test's database means what
// its description says. Also the committed sample database.
#include "support/edb_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "database/database_file.h"
#include "database/event_dates.h"
#include "database/names.h"
#include "database/records.h"
#include "support/run_korva.h"
#include "support/sample_family.h"

namespace {

// The first byte is the year without its last digit. The next seven bits are that digit times 12
// plus the month less one, and the five bits after them are the day. For 24 March 1711 that is
// 171, then 1 * 12 + 2 = 14, then 24: 14 shifted left by one is 0x1C, the top bit of 24 makes it
// 0x1D, and the lower four bits give 0x80. Day 0 means the day is not known. A marked year is
// stored as day 31 of a month that has no 31st, and the month tells which marker it is: February
// for the year alone, April for before, June for circa.
TEST(PackDateTest, PacksTheBytesOfTheDateLayout) {
  struct Case {
    PackedDateBytes packed;
    PackedDateBytes expected;
  };
  const std::vector<Case> cases = {
      {PackDate(1711, 1, 12), {171, 0x18, 0xC0}},
      {PackDate(1710, 1, 12), {171, 0x00, 0xC0}},
      {PackDate(1711, 3, 24), {171, 0x1D, 0x80}},
      {PackDate(1711, 3, 25), {171, 0x1D, 0x90}},
      {PackDate(1711, 1, 0), {171, 0x18, 0x00}},
      {PackDate(1711, 2, 0), {171, 0x1A, 0x00}},
      {PackDate(950, 5, 3), {95, 0x08, 0x30}},
      {PackDate(1899, 12, 31), {189, 0xEF, 0xF0}},
      {PackMarkedYear(1711, DateMarker::kYearAlone), {171, 0x1B, 0xF0}},
      {PackMarkedYear(1711, DateMarker::kBefore), {171, 0x1F, 0xF0}},
      {PackMarkedYear(1650, DateMarker::kCirca), {165, 0x0B, 0xF0}},
      {PackMarkedYear(1650, DateMarker::kAfter), {165, 0x11, 0xF0}},
      {PackMarkedYear(1650, DateMarker::kEstimated), {165, 0x15, 0xF0}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cases[i].packed, cases[i].expected);
  }
}

TEST(EdbWriterTest, PersonsAndMarriagesReadBackThroughTheReader) {
  EdbDatabase description;
  description.double_date_year = 1752;
  description.place_count = 3;
  description.text_count = 2;
  description.footnote_count = 4;
  EdbPerson father;
  father.name_parts = {"John", "Smith"};
  father.name_order = 6;
  father.record_number = 300;
  father.Birth(PackDate(1751, 2, 12));
  EdbPerson mother;
  // The literal is split because a hex escape takes every hex digit that follows, and the b and e
  // of "berg" are hex digits.
  mother.name_parts = {"Anna Maria", "\x86" "berg"};
  mother.name_order = 6;
  mother.female = true;
  mother.Christening(PackMarkedYear(1755, DateMarker::kCirca));
  EdbPerson child;
  child.name_parts = {"Per", "Smith"};  // "Smith" shares father's units
  child.name_order = 6;
  // Parents, husband and wife are given as subject numbers counted from 1, while SubjectIndex
  // counts from 0: father 1 is the record read at index 0.
  child.father = 1;
  child.mother = 2;
  // The christening is given before the birth, yet the birth must read back as type 0 and the
  // christening as type 1, so the order of these calls must not decide the type.
  child.Christening(PackDate(1780, 6, 1)).Birth(PackDate(1780, 5, 30));
  description.persons = {father, mother, child};
  EdbMarriage marriage;
  marriage.husband = 1;
  marriage.wife = 2;
  marriage.Married(PackDate(1778, 10, 3));
  description.marriages = {EdbMarriage{}, marriage};

  Database db = ImageOf(description);
  EXPECT_EQ(db.header.SubjectCount, 3);
  EXPECT_EQ(db.header.NameCount, 6);  // John, Smith, Anna_Maria (two units), åberg, Per
  EXPECT_EQ(db.header.PlaceCount, 3);
  EXPECT_EQ(db.header.MarriageCount, 2);
  EXPECT_EQ(db.header.TextCount, 2);
  EXPECT_EQ(db.header.FootnoteCount, 4);
  EXPECT_EQ(db.header.DoubleDateYear, 1752);
  // The text area ends the file with two entries of 8 bytes, so the four footnotes that are
  // counted add nothing behind it.
  EXPECT_EQ(db.areas.TextArea + 2 * 8, db.contents.size());

  EventSlotCache cache;
  SubjectRecord record;
  ReadSubject(db, record, SubjectIndex{0});
  EXPECT_EQ(SubjectName(db, record), "John Smith");
  EXPECT_EQ(RecordNumberOf(record).value, 300);
  EXPECT_FALSE(IsFemale(record));
  // A date before 25 March, in a year up to the double date year, shows both years: February 1751
  // becomes 1750/1.
  EXPECT_EQ(EventDateText(cache, record, 0, 1752), "12 Feb 1750/1");

  ReadSubject(db, record, SubjectIndex{1});
  EXPECT_EQ(GivenNamesText(db, record), "Anna Maria");
  EXPECT_EQ(SurnameText(db, record), "\x86" "berg");
  EXPECT_TRUE(IsFemale(record));
  EXPECT_EQ(RecordNumberOf(record).value, 2);  // its position, when not given
  EXPECT_EQ(EventDateText(cache, record, 0, 1752), "");
  EXPECT_EQ(EventDateText(cache, record, 1, 1752), "circa 1755");

  ReadSubject(db, record, SubjectIndex{2});
  EXPECT_EQ(FatherOf(record).value, 1);
  EXPECT_EQ(MotherOf(record).value, 2);
  EXPECT_EQ(NameRef(record, 2), 2);  // shared with the father's surname
  EXPECT_EQ(EventDateText(cache, record, 0, 1752), "30 May 1780");
  EXPECT_EQ(EventDateText(cache, record, 1, 1752), "1 Jun 1780");

  MarriageRecord m;
  ReadMarriage(db, m, 1);
  EXPECT_EQ(HusbandOf(m).value, 1);
  EXPECT_EQ(WifeOf(m).value, 2);
  EXPECT_EQ(MarriageDateText(cache, m, 25, 1752), "3 Oct 1778");
  ReadMarriage(db, m, 0);
  // A fresh slot cache starts with key 0 and an empty table, so a marriage with key 0 asked about
  // first would seem to have no events.
  EXPECT_NE(MarriageKeyOf(m), 0);  // keys differ, so the slot cache tells them apart
  MarriageRecord dated;
  ReadMarriage(db, dated, 1);
  EXPECT_NE(MarriageKeyOf(m), MarriageKeyOf(dated));

  // The husband and wife asked for, compared in the file; the record is
  // copied whether it joins them or not.
  struct JoiningCase {
    uint16_t husband, wife;
    bool joins;
  };
  // Both partners must match in their own place: the swapped pair fails, as does a pair with one
  // right number, and 0, 0 does not match just any marriage.
  for (const JoiningCase& c : {JoiningCase{1, 2, true}, JoiningCase{2, 1, false},
                               JoiningCase{1, 3, false}, JoiningCase{3, 2, false},
                               JoiningCase{0, 0, false}}) {
    // Declared anew for each case, so that bytes left from the case before cannot satisfy the
    // comparison below.
    MarriageRecord read;
    EXPECT_EQ(ReadMarriageJoining(db, read, 1, SubjectNumber{c.husband}, SubjectNumber{c.wife}),
              c.joins)
        << c.husband << " " << c.wife;
    EXPECT_EQ(read.bytes, dated.bytes);
  }
}

TEST(EdbWriterTest, SlotCodesLieWhereTheRecordLayoutSays) {
  EdbDatabase description;
  EdbPerson person;
  person.slot2_code = 1;
  person.slot3_code = 1;
  person.slot4_code = 3;
  person.slot5_code = 1;
  person.slot6_code = 1;
  description.persons = {person};
  std::vector<uint8_t> bytes = BuildEdb(description);
  EXPECT_EQ(bytes[272 + 60], 0x04);  // bits 2-3 of the word at 59
  // The word at 61 holds four codes of three bits from the top down, for slots 3 to 6, above four
  // unused bits here left 0: 001 011 001 001 0000 is 0x2C90, stored high byte first.
  EXPECT_EQ(bytes[272 + 61], 0x2C);
  EXPECT_EQ(bytes[272 + 62], 0x90);
}

// Name references count units from 1, and 0 stands for an empty part. The first name takes units 1
// and 2 and "Smith" unit 3, which the second "Smith" reuses; with sharing off it gets unit 4 of
// its own.
TEST(EdbWriterTest, NamesStartAtUnitsAndShareOnlyWhenAsked) {
  EdbDatabase description;
  EdbPerson person;
  person.name_parts = {"Maximiliana", "Smith", "", "Smith"};
  description.persons = {person};
  Database shared = ImageOf(description);
  SubjectRecord record;
  ReadSubject(shared, record, SubjectIndex{0});
  EXPECT_EQ(NameRef(record, 1), 1);
  EXPECT_EQ(NameRef(record, 2), 3);  // "Maximiliana" takes two units
  EXPECT_EQ(NameRef(record, 3), 0);
  EXPECT_EQ(NameRef(record, 4), 3);
  EXPECT_EQ(shared.header.NameCount, 3);

  description.share_names = false;
  Database separate = ImageOf(description);
  ReadSubject(separate, record, SubjectIndex{0});
  EXPECT_EQ(NameRef(record, 4), 4);
  EXPECT_EQ(NamePart(separate, record, 4), "Smith");
}

// A count set by hand changes the header alone: it says 7 subjects while two records of 75 bytes
// are written. The persons have no names, so nothing else adds to the size. Truncation comes last
// and cuts into the header as well.
TEST(EdbWriterTest, WrongCountsTrailingBytesAndTruncation) {
  EdbDatabase description;
  description.persons.resize(2);
  description.subject_count = 7;
  description.trailing = {1, 2, 3};
  std::vector<uint8_t> bytes = BuildEdb(description);
  EXPECT_EQ(bytes[8], 7);
  EXPECT_EQ(bytes.size(), 272u + 2 * 75 + 3);
  EXPECT_EQ(bytes.back(), 3);
  description.truncate_to = 100;
  EXPECT_EQ(BuildEdb(description).size(), 100u);
}

// The committed example is what the writer makes of the sample family.
// KORVA_UPDATE_SAMPLE=1 writes it anew (after a deliberate change).
TEST(SampleDatabaseTest, CommittedFileIsWhatTheWriterProduces) {
  const std::vector<uint8_t> built = BuildEdb(SampleFamily());
  const char* update = std::getenv("KORVA_UPDATE_SAMPLE");
  // The writing comes before the reading below, so an update run compares the new file. Values
  // other than 1 leave the file alone.
  if (update != nullptr && std::string(update) == "1") WriteEdb(SampleFamilyPath(), SampleFamily());
  const std::string committed = ReadFile(SampleFamilyPath());
  ASSERT_FALSE(committed.empty()) << SampleFamilyPath();
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary strings.
  EXPECT_TRUE(committed == std::string(built.begin(), built.end()))
      << "examples/FAMILY.EDB differs from the sample family; run this test with "
         "KORVA_UPDATE_SAMPLE=1 if the change is meant";
}

TEST(SampleDatabaseTest, HoldsWhatItPromises) {
  Database db = ImageOf(SampleFamily());
  ASSERT_EQ(db.header.SubjectCount, kSamplePersonCount);
  ASSERT_EQ(db.header.MarriageCount, kSampleMarriageCount);
  // One cache serves the whole loop and rebuilds its table when the record number changes, so
  // neighbouring subjects must not share a number.
  EventSlotCache cache;
  SubjectRecord record;
  ReadSubject(db, record, SubjectIndex{0});
  EXPECT_EQ(RecordNumberOf(record).value, kSampleRootRecordNumber);
  EXPECT_EQ(SubjectName(db, record), "\x8Fsa Ingrid Lindqvist");

  int undated = 0, double_dated = 0;
  for (uint16_t i = 0; i < db.header.SubjectCount; ++i) {
    ReadSubject(db, record, SubjectIndex{i});
    SCOPED_TRACE(SubjectName(db, record));
    std::string date = EventDateText(cache, record, 0, db.header.DoubleDateYear);
    // The christening stands in for a missing birth, so a subject counts as undated when it has
    // neither.
    if (date.empty()) date = EventDateText(cache, record, 1, db.header.DoubleDateYear);
    if (date.empty()) ++undated;
    if (date.find('/') != std::string::npos) ++double_dated;
    // Every year fits a chart from 2000 back over 159 columns of 2 years.
    if (!date.empty()) {
      // The year is the four characters after the last space: "12 Feb 1750/1" gives 1750, the
      // earlier of the two years. For a year alone there is no space, and npos + 1 wraps to 0, the
      // start of the text.
      int year = std::atoi(date.substr(date.find_last_of(' ') + 1, 4).c_str());
      EXPECT_GE(year, 1740);
      EXPECT_LE(year, 1905);
    }
  }
  EXPECT_EQ(undated, 3);
  EXPECT_EQ(double_dated, 2);

  // The root's parents are cousins: both reach Per Lindqvist (subject 8).
  ReadSubject(db, record, SubjectIndex{0});
  SubjectRecord parent, grandparent;
  for (SubjectNumber parent_number : {FatherOf(record), MotherOf(record)}) {
    ReadSubject(db, parent, IndexOf(parent_number));
    bool reaches = false;
    for (SubjectNumber g : {FatherOf(parent), MotherOf(parent)}) {
      ReadSubject(db, grandparent, IndexOf(g));
      // Collected over both grandparents, since a match on one side of the family is enough for
      // each parent.
      reaches |= FatherOf(grandparent) == SubjectNumber{8};
    }
    EXPECT_TRUE(reaches) << parent_number.value;
  }

  MarriageRecord marriage;
  int undated_marriages = 0;
  for (uint16_t i = 0; i < db.header.MarriageCount; ++i) {
    ReadMarriage(db, marriage, i);
    // Type 25 is the wedding; a marriage dated only by another event counts as undated here.
    if (!HasMarriageDate(cache, marriage, 25)) ++undated_marriages;
  }
  EXPECT_EQ(undated_marriages, 1);
}

}  // namespace
