// Field accessors of subject and marriage records, on records read from a
// database the test writer wrote: each field gives back what was written,
// also where its two bytes differ, so that a byte order mixed up shows.
#include "database/records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "database/database_file.h"
#include "support/edb_writer.h"

namespace {

SubjectRecord SubjectAt(const Database& db, uint16_t index) {
  SubjectRecord record;
  ReadSubject(db, record, SubjectIndex{index});
  return record;
}

MarriageRecord MarriageAt(const Database& db, uint16_t index) {
  MarriageRecord record;
  ReadMarriage(db, record, index);
  return record;
}

TEST(SubjectRecordTest, NumbersReadBackAsWritten) {
  struct Case {
    uint16_t father, mother, record_number;
  };
  // 300 is 0x012C and 11265 is 0x2C01: the same two bytes either way round.
  const std::vector<Case> cases = {
      {300, 11265, 11265}, {11265, 300, 300}, {0, 0, 65535}, {65535, 1, 1},
  };
  EdbDatabase description;
  for (const Case& c : cases) {
    EdbPerson person;
    person.father = c.father;
    person.mother = c.mother;
    person.record_number = c.record_number;
    description.persons.push_back(person);
  }
  const Database db = ImageOf(description);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("subject " + std::to_string(i + 1));
    const SubjectRecord record = SubjectAt(db, static_cast<uint16_t>(i));
    EXPECT_EQ(FatherOf(record), SubjectNumber{cases[i].father});
    EXPECT_EQ(MotherOf(record), SubjectNumber{cases[i].mother});
    EXPECT_EQ(RecordNumberOf(record), RecordNumber{cases[i].record_number});
  }
}

TEST(SubjectRecordTest, NameOrderAndSexAreApart) {
  struct Case {
    uint8_t name_order;
    bool female, slot1_is_type1;
  };
  const std::vector<Case> cases = {
      {3, true, true}, {15, false, true}, {0, true, false}, {15, true, true}, {6, false, false},
  };
  EdbDatabase description;
  for (const Case& c : cases) {
    EdbPerson person;
    person.name_order = c.name_order;
    person.female = c.female;
    person.slot1_is_type1 = c.slot1_is_type1;  // a flag beside them in the same byte
    description.persons.push_back(person);
  }
  const Database db = ImageOf(description);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("subject " + std::to_string(i + 1));
    const SubjectRecord record = SubjectAt(db, static_cast<uint16_t>(i));
    EXPECT_EQ(NameOrderCode(record), cases[i].name_order);
    EXPECT_EQ(IsFemale(record), cases[i].female);
  }
}

// Parts 1 to 5 refer to their texts in the name area, an empty part to
// nothing; there are no parts beside the five.
TEST(SubjectRecordTest, NameReferencesOfTheFiveParts) {
  EdbDatabase description;
  EdbPerson person;
  person.name_parts = {"Anna", "", "Maria", "Lind", "Berg"};
  description.persons = {person};
  const Database db = ImageOf(description);
  const SubjectRecord record = SubjectAt(db, 0);
  EXPECT_EQ(NameRef(record, 1), 1);   // the first unit of the name area
  EXPECT_EQ(NameRef(record, 2), 0);
  EXPECT_EQ(NameRef(record, 3), 2);   // "Anna" took one unit
  EXPECT_NE(NameRef(record, 4), 0);
  EXPECT_NE(NameRef(record, 5), 0);
  EXPECT_NE(NameRef(record, 4), NameRef(record, 5));
  EXPECT_EQ(NameRef(record, 0), 0);
  EXPECT_EQ(NameRef(record, 6), 0);
}

TEST(MarriageRecordTest, PartnersReadBackAsWritten) {
  EdbDatabase description;
  EdbMarriage marriage;
  marriage.husband = 300;
  marriage.wife = 11265;
  description.marriages = {marriage};
  std::swap(marriage.husband, marriage.wife);
  description.marriages.push_back(marriage);
  const Database db = ImageOf(description);
  EXPECT_EQ(HusbandOf(MarriageAt(db, 0)), SubjectNumber{300});
  EXPECT_EQ(WifeOf(MarriageAt(db, 0)), SubjectNumber{11265});
  EXPECT_EQ(HusbandOf(MarriageAt(db, 1)), SubjectNumber{11265});
  EXPECT_EQ(WifeOf(MarriageAt(db, 1)), SubjectNumber{300});
}

TEST(MarriageRecordTest, KeysDifferWhenEitherByteDiffers) {
  EdbDatabase description;
  for (uint16_t key : {0x0001, 0x0100, 0x0001, 0x0000}) {
    EdbMarriage marriage;
    marriage.key = key;
    description.marriages.push_back(marriage);
  }
  const Database db = ImageOf(description);
  const MarriageRecord a = MarriageAt(db, 0), b = MarriageAt(db, 1), c = MarriageAt(db, 2),
                       zero = MarriageAt(db, 3);
  EXPECT_NE(MarriageKeyOf(a), MarriageKeyOf(b));
  EXPECT_EQ(MarriageKeyOf(a), MarriageKeyOf(c));
  EXPECT_NE(MarriageKeyOf(a), 0);
  EXPECT_NE(MarriageKeyOf(b), 0);
  EXPECT_EQ(MarriageKeyOf(zero), 0);
}

// The one place subject numbers and indices meet.
TEST(SubjectNumberTest, IndexIsOneLess) {
  EXPECT_EQ(IndexOf(SubjectNumber{1}), SubjectIndex{0});
  EXPECT_EQ(IndexOf(SubjectNumber{65535}), SubjectIndex{65534});
  EXPECT_EQ(NumberAt(SubjectIndex{0}), SubjectNumber{1});
  EXPECT_EQ(NumberAt(SubjectIndex{65534}), SubjectNumber{65535});
  EXPECT_TRUE(IsNobody(SubjectNumber{}));
  EXPECT_FALSE(IsNobody(SubjectNumber{1}));
}

}  // namespace
