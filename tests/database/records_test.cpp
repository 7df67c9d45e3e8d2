// Field accessors of subject and marriage records: each field with its own
// byte order (most words high byte first, RecordNumber low byte first).
#include "database/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct SubjectCase {
  const char* name;
  int offset;
  uint8_t first, second;
  std::function<uint16_t(const SubjectRecord&)> field;
  uint16_t expected;
};

TEST(SubjectRecordTest, WordsHaveTheirOwnByteOrder) {
  const std::vector<SubjectCase> cases = {
      {"Father 0x01 0x2C", 42, 0x01, 0x2C, [](const SubjectRecord& r) { return FatherOf(r).value; }, 300},
      {"Mother 0x01 0x2C", 44, 0x01, 0x2C, [](const SubjectRecord& r) { return MotherOf(r).value; }, 300},
      {"RecordNumber 0x01 0x2C", 65, 0x01, 0x2C, [](const SubjectRecord& r) { return RecordNumberOf(r).value; }, 11265},
      {"RecordNumber 0xFF 0xFF", 65, 0xFF, 0xFF, [](const SubjectRecord& r) { return RecordNumberOf(r).value; }, 65535},
      {"name part 1", 47, 0x12, 0x34, [](const SubjectRecord& r) { return NameRef(r, 1); }, 0x1234},
      {"name part 5", 55, 0x00, 0x02, [](const SubjectRecord& r) { return NameRef(r, 5); }, 2},
  };
  for (const SubjectCase& c : cases) {
    SCOPED_TRACE(c.name);
    SubjectRecord record;
    record.bytes[c.offset] = c.first;
    record.bytes[c.offset + 1] = c.second;
    EXPECT_EQ(c.field(record), c.expected);
  }
}

TEST(SubjectRecordTest, FlagsByteHoldsNameOrderAndSex) {
  SubjectRecord record;
  record.bytes[46] = 0x53;  // 0101 0011
  EXPECT_EQ(NameOrderCode(record), 3);
  EXPECT_TRUE(IsFemale(record));
  record.bytes[46] = 0xEF;  // every bit but the female flag
  EXPECT_EQ(NameOrderCode(record), 15);
  EXPECT_FALSE(IsFemale(record));
}

TEST(SubjectRecordTest, PartsBesideTheFiveHaveNoReference) {
  SubjectRecord record;
  record.bytes.fill(0xFF);
  EXPECT_EQ(NameRef(record, 0), 0);
  EXPECT_EQ(NameRef(record, 6), 0);
}

TEST(MarriageRecordTest, PartnersAreHighByteFirst) {
  MarriageRecord record;
  record.bytes[21] = 0x01;
  record.bytes[22] = 0x2C;
  record.bytes[23] = 0x2C;
  record.bytes[24] = 0x01;
  EXPECT_EQ(HusbandOf(record).value, 300);
  EXPECT_EQ(WifeOf(record).value, 11265);
}

TEST(MarriageRecordTest, KeysDifferWhenEitherByteDiffers) {
  MarriageRecord a, b, c;
  a.bytes[31] = 1;
  b.bytes[32] = 1;
  c.bytes[31] = 1;
  EXPECT_NE(MarriageKeyOf(a), MarriageKeyOf(b));
  EXPECT_EQ(MarriageKeyOf(a), MarriageKeyOf(c));
  EXPECT_NE(MarriageKeyOf(a), 0);
}

}  // namespace
