// Event dates: which slot of a record holds which event type (told by small
// codes in the record, remembered for the last record asked about), whether a
// record has a date for an event type, and a packed date written as text
// ("12 Jan 1710/1", "circa 1650", "Feb 1711").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "database/records.h"

// The slot codes of the last subject and the last marriage asked about,
// keyed by RecordNumber and MarriageKey as stored: each code names the
// event type its slot holds, and a later slot naming the same type as an
// earlier one wins. Both start empty, key 0: no slot holds anything until
// a record's codes are taken.
// The codes are kept as the record's bytes that hold them, side by side in
// one word, and read out only when a slot is looked for: the chart takes a
// record's codes for every person it draws and looks at few of them.
struct EventSlotCache {
  uint32_t subject_codes = 0;
  uint16_t subject_key = 0;
  bool has_subject_codes = false;
  uint32_t marriage_codes = 0;
  uint16_t marriage_key = 0;
  bool has_marriage_codes = false;
};

// A cache for `record` alone, keyed so that its first use builds the table
// from this record whatever another record with the same number holds.
inline EventSlotCache OwnEventSlots(const SubjectRecord& record) {
  EventSlotCache own;
  own.subject_key = static_cast<uint16_t>(RecordNumberOf(record).value + 1);
  return own;
}

// The longest date text ("estimated 2561", "31 Dec 2561/2") fits in this.
constexpr int kDateTextRoom = 24;

// A date text in a buffer of its own: the chart reads a date for every
// person it draws, and this spares it a string each time.
struct DateChars {
  char chars[kDateTextRoom];
  int length = 0;
  std::string_view view() const { return {chars, static_cast<size_t>(length)}; }
};

void BuildEventSlots(EventSlotCache& cache, const SubjectRecord& record);
bool HasEventDate(EventSlotCache& cache, const SubjectRecord& record, int event_type);
std::string EventDateText(EventSlotCache& cache, const SubjectRecord& record, int event_type,
                          uint16_t double_date_year);
void EventDate(EventSlotCache& cache, const SubjectRecord& record, int event_type,
               uint16_t double_date_year, DateChars& text);
// The three bytes of the packed date of the event, nullptr when it has none.
const uint8_t* EventDateBytes(EventSlotCache& cache, const SubjectRecord& record, int event_type);

void BuildMarriageSlots(EventSlotCache& cache, const MarriageRecord& record);
bool HasMarriageDate(EventSlotCache& cache, const MarriageRecord& record, int event_type);
std::string MarriageDateText(EventSlotCache& cache, const MarriageRecord& record,
                             int event_type, uint16_t double_date_year);
void MarriageDate(EventSlotCache& cache, const MarriageRecord& record, int event_type,
                  uint16_t double_date_year, DateChars& text);
const uint8_t* MarriageDateBytes(EventSlotCache& cache, const MarriageRecord& record,
                                 int event_type);

// What a packed date says of its year besides the year itself.
enum class DateQualifier { kNone, kCirca, kBefore, kAfter, kEstimated };
// (the marker month-days: before, circa, after, estimated).
DateQualifier QualifierOfDate(uint8_t b0, uint8_t b1, uint8_t b2);

std::string DateText(uint8_t b0, uint8_t b1, uint8_t b2, uint16_t double_date_year);

// The year the chart reads from DateText (the number in its last five
// characters before any "/"), worked out without writing the text: the
// chart needs it for every person and marriage it draws. False, and year 0,
// when the text is empty. A date of a GEDCOM file (`gedcom`) gives its year
// also when that has fewer than four digits after a day, a month or a
// qualifier ("2 Apr 742", "circa 900"), which the text alone does not.
bool DateTextYear(uint8_t b0, uint8_t b1, uint8_t b2, uint16_t double_date_year,
                  int16_t& year, bool gedcom = false);
void FormatDate(uint8_t b0, uint8_t b1, uint8_t b2, uint16_t double_date_year, DateChars& text);
