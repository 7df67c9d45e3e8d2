// Event slots from the slot codes, the one-record slot-table cache, and dates
// as text, on subject and marriage records read from written databases.
#include "database/event_dates.h"

#include <gtest/gtest.h>

#include <string>

#include "database/database_file.h"
#include "support/edb_writer.h"

namespace {

// --- Records as the reader gives them from a written database ---------------

struct SubjectCodes {
  bool slot1_type1 = false;  // slot 1 holds type 1 (christening), not type 0
  int slot2 = 3;             // codes that name no event type, unless set
  int slot3 = 6, slot4 = 6, slot5 = 6, slot6 = 6;
};

EdbPerson PersonWith(uint16_t record_number, const SubjectCodes& codes) {
  EdbPerson person;
  person.record_number = record_number;
  person.slot1_is_type1 = codes.slot1_type1;
  person.slot2_code = static_cast<uint8_t>(codes.slot2);
  person.slot3_code = static_cast<uint8_t>(codes.slot3);
  person.slot4_code = static_cast<uint8_t>(codes.slot4);
  person.slot5_code = static_cast<uint8_t>(codes.slot5);
  person.slot6_code = static_cast<uint8_t>(codes.slot6);
  return person;
}

struct MarriageCodes {
  bool slot1_type26 = false;  // slot 1 holds type 26, not the wedding (25)
  int slot2 = 6, slot3 = 6;   // 6 names no event type
};

EdbMarriage MarriageWith(uint16_t key, const MarriageCodes& codes) {
  EdbMarriage marriage;
  marriage.key = key;
  marriage.slot1_is_type26 = codes.slot1_type26;
  marriage.slot2_code = static_cast<uint8_t>(codes.slot2);
  marriage.slot3_code = static_cast<uint8_t>(codes.slot3);
  return marriage;
}

// The three bytes of a date as stored, in an event slot (1-based).
template <typename Record>
void PutDate(Record& record, int slot, uint8_t b0, uint8_t b1, uint8_t b2) {
  record.slots[static_cast<size_t>(slot - 1)] = EdbEvent{{b0, b1, b2}, {}};
}

constexpr uint16_t kDoubleDateYear = 1752;

// --- Dates as text ------------------------------------------------------------

// Every row goes three ways: DateText alone, the birth (type 0) of a subject
// holding the bytes in slot 1, and the wedding (type 25) of a marriage holding
// them in slot 1. Subjects and marriages differ on entries beginning 0, 0x18.
TEST(EventDates, DateTable) {
  struct Case {
    uint8_t b0, b1, b2;
    uint16_t double_date_year;
    const char* text;
    bool subject_has_date;
    bool marriage_has_date;
  };
  const Case cases[] = {
      {171, 0x18, 0xC0, 1752, "12 Jan 1710/1", true, true},
      {171, 0x00, 0xC0, 1752, "12 Jan 1709/0", true, true},
      {171, 0x18, 0xC0, 1700, "12 Jan 1711", true, true},
      {171, 0x18, 0x10, 1752, "1 Jan 1710/1", true, true},  // first day of the window
      {171, 0x1D, 0x80, 1752, "24 Mar 1710/1", true, true},  // last day of the window
      {171, 0x1D, 0x90, 1752, "25 Mar 1711", true, true},
      {171, 0x18, 0x00, 1752, "Jan 1711", true, true},  // January without a day: single
      {171, 0x1A, 0x00, 1752, "Feb 1710/1", true, true},  // February without a day: double
      {171, 0x1B, 0xF0, 1752, "1711", true, true},        // year alone, never double
      {171, 0x1F, 0xF0, 1752, "before 1711", true, true},
      {165, 0x0B, 0xF0, 1752, "circa 1650", true, true},
      {165, 0x11, 0xF0, 1752, "after 1650", true, true},
      {165, 0x15, 0xF0, 1752, "estimated 1650", true, true},
      {170, 0x04, 0x10, 1752, "1 Mar 1699/0", true, true},
      {100, 0x02, 0x10, 1752, "1 Feb 999/0", true, true},
      {95, 0x08, 0x30, 1752, "3 May 950", true, true},
      {5, 0x08, 0x30, 1752, "3 May 050", true, true},
      {189, 0xEF, 0xF0, 1752, "31 Dec 1899", true, true},
      {175, 0x35, 0x80, 1752, "24 Mar 1751/2", true, true},  // year equal to DoubleDateYear
      {175, 0x4D, 0x80, 1752, "24 Mar 1753", true, true},
      {0, 0x00, 0x00, 1752, "", false, false},
      {0, 0x18, 0x00, 1752, "", false, true},  // a marriage "date" whose text is empty
      {0, 0x18, 0x50, 1752, "5 Jan 000/1", false, true},
      {0, 0x18, 0xF0, 1752, "15 Jan 000/1", false, true},
      // m7 of 120 to 127: ten years more, months 1 to 8.
      {171, 0xF0, 0x00, 1752, "Jan 1720", true, true},
      {171, 0xFE, 0x00, 1752, "Aug 1720", true, true},
      {255, 0xFF, 0xF0, 1752, "31 Aug 2560", true, true},
      // A double-dated date of year 0 has no year before it: written plain.
      {0, 0x01, 0x00, 1752, "16 Jan 000", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.b0) + ", " + std::to_string(c.b1) + ", " +
                 std::to_string(c.b2) + " with " + std::to_string(c.double_date_year));
    EXPECT_EQ(DateText(c.b0, c.b1, c.b2, c.double_date_year), c.text);

    EventSlotCache cache;
    EdbPerson person = PersonWith(1, {});
    PutDate(person, 1, c.b0, c.b1, c.b2);
    const SubjectRecord subject = SubjectAsRead(person);
    EXPECT_EQ(HasEventDate(cache, subject, 0), c.subject_has_date);
    EXPECT_EQ(EventDateText(cache, subject, 0, c.double_date_year),
              c.subject_has_date ? c.text : "");

    EdbMarriage written = MarriageWith(1, {});
    PutDate(written, 1, c.b0, c.b1, c.b2);
    const MarriageRecord marriage = MarriageAsRead(written);
    EXPECT_EQ(HasMarriageDate(cache, marriage, 25), c.marriage_has_date);
    EXPECT_EQ(MarriageDateText(cache, marriage, 25, c.double_date_year),
              c.marriage_has_date ? c.text : "");
  }
}

// --- Slot codes -----------------------------------------------------------------

constexpr int kNone = -1;

// Only the slot under test holds a date; every other slot names nothing or is
// empty, so exactly the expected event type has a date.
TEST(EventDates, SubjectSlotCodes) {
  struct Case {
    int slot, code, type;
  };
  const Case cases[] = {
      {1, 0, 0},     {1, 1, 1},
      {2, 0, 3},     {2, 1, 2},     {2, 2, 4},     {2, 3, kNone},
      {3, 0, 1},     {3, 1, 5},     {3, 2, 6},     {3, 3, 7},
      {3, 4, 8},     {3, 5, 9},     {3, 6, kNone}, {3, 7, 10},
      {4, 0, 4},     {4, 1, 11},    {4, 2, 1},     {4, 3, 5},
      {4, 4, 12},    {4, 5, 24},    {4, 6, kNone}, {4, 7, 13},
      {5, 0, 14},    {5, 1, 4},     {5, 2, 15},    {5, 3, 16},
      {5, 4, 8},     {5, 5, 24},    {5, 6, kNone}, {5, 7, 17},
      {6, 0, 18},    {6, 1, 19},    {6, 2, 20},    {6, 3, 21},
      {6, 4, 22},    {6, 5, 24},    {6, 6, kNone}, {6, 7, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " code " + std::to_string(c.code));
    SubjectCodes codes;
    int* code_of_slot[] = {nullptr, nullptr, &codes.slot2, &codes.slot3,
                           &codes.slot4, &codes.slot5, &codes.slot6};
    if (c.slot == 1) {
      codes.slot1_type1 = c.code == 1;
    } else {
      *code_of_slot[c.slot] = c.code;
    }
    EdbPerson person = PersonWith(7, codes);
    PutDate(person, c.slot, 171, 0x1B, 0xF0);
    const SubjectRecord subject = SubjectAsRead(person);
    EventSlotCache cache;
    for (int type = 0; type <= 24; ++type) {
      SCOPED_TRACE("type " + std::to_string(type));
      EXPECT_EQ(HasEventDate(cache, subject, type), type == c.type);
      EXPECT_EQ(EventDateText(cache, subject, type, kDoubleDateYear),
                type == c.type ? "1711" : "");
    }
  }
}

TEST(EventDates, MarriageSlotCodes) {
  struct Case {
    int slot, code, type;
  };
  const Case cases[] = {
      {1, 0, 25}, {1, 1, 26},
      {2, 0, 27}, {2, 1, 28}, {2, 2, 24}, {2, 3, 29}, {2, 4, 30}, {2, 5, 26}, {2, 6, kNone}, {2, 7, 31},
      {3, 0, 32}, {3, 1, 33}, {3, 2, 28}, {3, 3, 34}, {3, 4, 35}, {3, 5, 36}, {3, 6, kNone}, {3, 7, 37},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("slot " + std::to_string(c.slot) + " code " + std::to_string(c.code));
    MarriageCodes codes;
    if (c.slot == 1) codes.slot1_type26 = c.code == 1;
    if (c.slot == 2) codes.slot2 = c.code;
    if (c.slot == 3) codes.slot3 = c.code;
    EdbMarriage written = MarriageWith(7, codes);
    PutDate(written, c.slot, 171, 0x1B, 0xF0);
    const MarriageRecord marriage = MarriageAsRead(written);
    EventSlotCache cache;
    for (int type = 24; type <= 37; ++type) {
      SCOPED_TRACE("type " + std::to_string(type));
      EXPECT_EQ(HasMarriageDate(cache, marriage, type), type == c.type);
      EXPECT_EQ(MarriageDateText(cache, marriage, type, kDoubleDateYear),
                type == c.type ? "1711" : "");
    }
  }
}

// The word 0x2C90 at offset 61, as a file holds it, has the codes 1, 3, 1, 1:
// types 5, 5, 4 and 19 for slots 3 to 6, so slot 4 holds type 5.
TEST(EventDates, SlotCodeWordAsStored) {
  EdbPerson person = PersonWith(3, {});
  person.poke = {{61, 0x2C}, {62, 0x90}};
  PutDate(person, 3, 165, 0x0B, 0xF0);  // circa 1650
  PutDate(person, 4, 171, 0x1B, 0xF0);  // 1711
  PutDate(person, 5, 95, 0x08, 0x30);   // 3 May 950
  PutDate(person, 6, 5, 0x08, 0x30);    // 3 May 050
  const SubjectRecord subject = SubjectAsRead(person);
  EventSlotCache cache;
  EXPECT_EQ(EventDateText(cache, subject, 5, kDoubleDateYear), "1711");
  EXPECT_EQ(EventDateText(cache, subject, 4, kDoubleDateYear), "3 May 950");
  EXPECT_EQ(EventDateText(cache, subject, 19, kDoubleDateYear), "3 May 050");
}

// Slot 1 holds type 1 and so does slot 4 (code 2): the table points at slot
// 4, also when slot 4 has no date and slot 1 has one.
TEST(EventDates, LaterSlotWins) {
  SubjectCodes codes;
  codes.slot1_type1 = true;
  codes.slot4 = 2;
  EdbPerson person = PersonWith(5, codes);
  PutDate(person, 1, 171, 0x1B, 0xF0);  // 1711
  PutDate(person, 4, 165, 0x0B, 0xF0);  // circa 1650
  const SubjectRecord subject = SubjectAsRead(person);
  EventSlotCache cache;
  EXPECT_EQ(EventDateText(cache, subject, 1, kDoubleDateYear), "circa 1650");

  EdbPerson undated_later_person = PersonWith(6, codes);
  PutDate(undated_later_person, 1, 171, 0x1B, 0xF0);
  const SubjectRecord undated_later = SubjectAsRead(undated_later_person);
  EXPECT_FALSE(HasEventDate(cache, undated_later, 1));
  EXPECT_EQ(EventDateText(cache, undated_later, 1, kDoubleDateYear), "");

  // Marriages alike: slot 1 and slot 2 (code 5) both hold type 26.
  MarriageCodes mcodes;
  mcodes.slot1_type26 = true;
  mcodes.slot2 = 5;
  EdbMarriage written = MarriageWith(9, mcodes);
  PutDate(written, 1, 171, 0x1B, 0xF0);
  PutDate(written, 2, 165, 0x11, 0xF0);  // after 1650
  const MarriageRecord marriage = MarriageAsRead(written);
  EXPECT_EQ(MarriageDateText(cache, marriage, 26, kDoubleDateYear), "after 1650");
}

// --- The slot-table cache --------------------------------------------------------

// A has its birth in slot 1 (1711); B's slot 1 holds a christening instead
// (circa 1650), unless `christening` is false: then a birth of circa 1650.
SubjectRecord SubjectA(uint16_t record_number) {
  EdbPerson person = PersonWith(record_number, {});
  PutDate(person, 1, 171, 0x1B, 0xF0);  // 1711
  return SubjectAsRead(person);
}
SubjectRecord SubjectB(uint16_t record_number, bool christening = true) {
  SubjectCodes codes;
  codes.slot1_type1 = christening;
  EdbPerson person = PersonWith(record_number, codes);
  PutDate(person, 1, 165, 0x0B, 0xF0);  // circa 1650
  return SubjectAsRead(person);
}

TEST(EventSlotCache, OtherRecordRebuilds) {
  EventSlotCache cache;
  SubjectRecord a = SubjectA(1);
  SubjectRecord b = SubjectB(2);
  EXPECT_EQ(EventDateText(cache, a, 0, kDoubleDateYear), "1711");
  EXPECT_EQ(cache.subject_key, 1);
  EXPECT_EQ(EventDateText(cache, b, 0, kDoubleDateYear), "");
  EXPECT_EQ(EventDateText(cache, b, 1, kDoubleDateYear), "circa 1650");
  EXPECT_EQ(cache.subject_key, 2);
  EXPECT_EQ(EventDateText(cache, a, 0, kDoubleDateYear), "1711");
  EXPECT_EQ(EventDateText(cache, a, 1, kDoubleDateYear), "");
  EXPECT_EQ(cache.subject_key, 1);
}

// Asking about the same record again costs a comparison: the codes are not
// taken again, as codes changed behind the cache's back show.
TEST(EventSlotCache, SameRecordBuildsOnce) {
  EventSlotCache cache;
  SubjectRecord a = SubjectA(1);
  BuildEventSlots(cache, a);
  constexpr uint32_t kSlot1Christening = 1u << 6;  // slot 1's code, in the flags byte
  ASSERT_EQ(cache.subject_codes & kSlot1Christening, 0u);  // slot 1 holds the birth
  cache.subject_codes |= kSlot1Christening;
  EXPECT_FALSE(HasEventDate(cache, a, 0));
  BuildEventSlots(cache, a);
  EXPECT_NE(cache.subject_codes & kSlot1Christening, 0u);
}

// The second of two subjects sharing a RecordNumber is answered from the
// first one's table: its christening in slot 1 is read as a birth.
TEST(EventSlotCache, SubjectsSharingARecordNumberShareATable) {
  EventSlotCache cache;
  SubjectRecord a = SubjectA(300);
  SubjectRecord b = SubjectB(300);
  EXPECT_EQ(EventDateText(cache, a, 0, kDoubleDateYear), "1711");
  EXPECT_EQ(EventDateText(cache, b, 0, kDoubleDateYear), "circa 1650");
  EXPECT_EQ(EventDateText(cache, b, 1, kDoubleDateYear), "");
  // Keys are compared as stored: bytes 0x02 0x01 and 0x01 0x02 differ.
  SubjectRecord c = SubjectB(0x0102);
  // A birth in slot 1; a shared table would say christening.
  SubjectRecord d = SubjectB(0x0201, /*christening=*/false);
  EXPECT_EQ(EventDateText(cache, c, 1, kDoubleDateYear), "circa 1650");
  EXPECT_EQ(EventDateText(cache, d, 0, kDoubleDateYear), "circa 1650");
}

TEST(EventSlotCache, MarriagesSharingAKeyShareATable) {
  EventSlotCache cache;
  EdbMarriage wedding_written = MarriageWith(0x0102, {});
  PutDate(wedding_written, 1, 171, 0x1B, 0xF0);
  const MarriageRecord wedding = MarriageAsRead(wedding_written);
  MarriageCodes banns;
  banns.slot1_type26 = true;
  EdbMarriage same_key_written = MarriageWith(0x0102, banns);
  PutDate(same_key_written, 1, 165, 0x0B, 0xF0);
  const MarriageRecord same_key = MarriageAsRead(same_key_written);
  EXPECT_EQ(MarriageDateText(cache, wedding, 25, kDoubleDateYear), "1711");
  EXPECT_EQ(MarriageDateText(cache, same_key, 25, kDoubleDateYear), "circa 1650");
  EdbMarriage other_key_written = MarriageWith(0x0201, banns);
  PutDate(other_key_written, 1, 165, 0x0B, 0xF0);
  const MarriageRecord other_key = MarriageAsRead(other_key_written);
  EXPECT_EQ(MarriageDateText(cache, other_key, 25, kDoubleDateYear), "");
  EXPECT_EQ(MarriageDateText(cache, other_key, 26, kDoubleDateYear), "circa 1650");
}

// Both keys start at 0 with empty tables: a record of key 0 asked about first
// has no events at all; asked about after another record it has its own.
TEST(EventSlotCache, KeyZeroFirstAnswersFromTheEmptyTable) {
  EventSlotCache cache;
  SubjectRecord zero = SubjectA(0);
  EXPECT_FALSE(HasEventDate(cache, zero, 0));
  EXPECT_EQ(EventDateText(cache, zero, 0, kDoubleDateYear), "");
  EdbMarriage zero_written = MarriageWith(0, {});
  PutDate(zero_written, 1, 171, 0x1B, 0xF0);
  const MarriageRecord zero_marriage = MarriageAsRead(zero_written);
  EXPECT_FALSE(HasMarriageDate(cache, zero_marriage, 25));

  EXPECT_EQ(EventDateText(cache, SubjectB(4), 1, kDoubleDateYear), "circa 1650");
  EXPECT_EQ(EventDateText(cache, zero, 0, kDoubleDateYear), "1711");
  const MarriageRecord other = MarriageAsRead(MarriageWith(4, {}));
  EXPECT_FALSE(HasMarriageDate(cache, other, 25));
  EXPECT_EQ(MarriageDateText(cache, zero_marriage, 25, kDoubleDateYear), "1711");
}

// The subject and marriage tables are apart: type 24 of one is not type 24
// of the other, and building one leaves the other alone.
TEST(EventSlotCache, SubjectAndMarriageTablesAreSeparate) {
  EventSlotCache cache;
  SubjectCodes codes;
  codes.slot4 = 5;  // type 24
  EdbPerson person = PersonWith(1, codes);
  PutDate(person, 4, 171, 0x1B, 0xF0);
  const SubjectRecord subject = SubjectAsRead(person);
  EdbMarriage written = MarriageWith(1, {});  // same key value, other table
  PutDate(written, 1, 165, 0x0B, 0xF0);
  const MarriageRecord marriage = MarriageAsRead(written);
  EXPECT_TRUE(HasEventDate(cache, subject, 24));
  EXPECT_FALSE(HasMarriageDate(cache, marriage, 24));
  EXPECT_EQ(MarriageDateText(cache, marriage, 25, kDoubleDateYear), "circa 1650");
  EXPECT_EQ(EventDateText(cache, subject, 24, kDoubleDateYear), "1711");
}

}  // namespace
