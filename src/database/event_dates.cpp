#include "database/event_dates.h"

#include <array>
#include <cstddef>

#include "database/record_layout.h"

namespace {

constexpr int kEventBytes = 7;  // one EventEntry: packed date and four unread bytes

// What a slot code names: an event type, or kNoEvent for the one code of a
// slot that names none.
constexpr uint8_t kNoEvent = 0xFF;

// The event type each slot holds, by the value of its code.
constexpr uint8_t kSubjectSlot1Types[2] = {0, 1};
constexpr uint8_t kSubjectSlot2Types[4] = {3, 2, 4, kNoEvent};
constexpr uint8_t kSubjectSlot3Types[8] = {1, 5, 6, 7, 8, 9, kNoEvent, 10};
constexpr uint8_t kSubjectSlot4Types[8] = {4, 11, 1, 5, 12, 24, kNoEvent, 13};
constexpr uint8_t kSubjectSlot5Types[8] = {14, 4, 15, 16, 8, 24, kNoEvent, 17};
constexpr uint8_t kSubjectSlot6Types[8] = {18, 19, 20, 21, 22, 24, kNoEvent, 23};

constexpr uint8_t kMarriageSlot1Types[2] = {25, 26};
constexpr uint8_t kMarriageSlot2Types[8] = {27, 28, 24, 29, 30, 26, kNoEvent, 31};
constexpr uint8_t kMarriageSlot3Types[8] = {32, 33, 28, 34, 35, 36, kNoEvent, 37};

constexpr int kFirstSubjectType = 0, kLastSubjectType = 24;
constexpr int kFirstMarriageType = 24, kLastMarriageType = 37;

constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Month-day numbers that no calendar date has: they qualify the year.
constexpr int kYearAlone = 231, kBefore = 431, kCirca = 631, kAfter = 931, kEstimated = 1131;

// Where each slot's code stands in the cache's word of codes, slot 1 first.
// A subject's word holds its flags byte (bit 6: slot 1), the byte of slot
// 2's code (bits 2-3) and the big-endian word of slots 3 to 6 (bits 15-4 of
// it) from bit 16 on; a marriage's its flags byte (bit 7: slot 1, bits 4-6:
// slot 2) and the byte of slot 3's code (bits 4-6) from bit 8 on.
struct CodeField {
  uint8_t shift, mask;
};
constexpr CodeField kSubjectCodeFields[6] = {{6, 1}, {10, 3}, {29, 7}, {26, 7}, {23, 7}, {20, 7}};
constexpr CodeField kMarriageCodeFields[3] = {{7, 1}, {4, 7}, {12, 7}};

// The event types each slot's codes name, slot 1 first.
constexpr const uint8_t* kSubjectSlotTypes[6] = {kSubjectSlot1Types, kSubjectSlot2Types,
                                                  kSubjectSlot3Types, kSubjectSlot4Types,
                                                  kSubjectSlot5Types, kSubjectSlot6Types};
constexpr const uint8_t* kMarriageSlotTypes[3] = {kMarriageSlot1Types, kMarriageSlot2Types,
                                                   kMarriageSlot3Types};

// For each event type from `first_type` on, the slots that can name it: bit
// s - 1 for slot s, so that a lookup tries only those.
template <size_t Types, size_t N>
constexpr std::array<uint8_t, Types> SlotsNaming(int first_type, const uint8_t* const (&types)[N],
                                                 const int (&codes)[N]) {
  std::array<uint8_t, Types> naming{};
  for (size_t slot = 0; slot < N; ++slot)
    for (int code = 0; code < codes[slot]; ++code)
      if (types[slot][code] != kNoEvent)
        naming[static_cast<size_t>(types[slot][code] - first_type)] |=
            static_cast<uint8_t>(1u << slot);
  return naming;
}
constexpr int kSubjectSlotCodes[6] = {2, 4, 8, 8, 8, 8};
constexpr int kMarriageSlotCodes[3] = {2, 8, 8};
constexpr auto kSubjectSlotsNaming = SlotsNaming<kLastSubjectType - kFirstSubjectType + 1>(
    kFirstSubjectType, kSubjectSlotTypes, kSubjectSlotCodes);
constexpr auto kMarriageSlotsNaming = SlotsNaming<kLastMarriageType - kFirstMarriageType + 1>(
    kFirstMarriageType, kMarriageSlotTypes, kMarriageSlotCodes);

// The slot (1 to N) that holds `type` by `codes`, 0 for none: the last one
// naming it, as a later slot overrides an earlier. `naming`: the slots that
// can.
template <size_t N>
int SlotOfType(uint32_t codes, const CodeField (&fields)[N], const uint8_t* const (&types)[N],
               uint8_t naming, int type) {
  for (int slot = static_cast<int>(N); slot >= 1; --slot) {
    if ((naming >> (slot - 1) & 1) == 0) continue;
    const CodeField field = fields[slot - 1];
    if (types[slot - 1][codes >> field.shift & field.mask] == type) return slot;
  }
  return 0;
}

// True when the event entry beginning at `entry` holds a date. Subjects also
// take an entry beginning 0, 0x18 for no date; marriages do not.
bool EntryHasDate(const uint8_t* entry, bool is_subject) {
  if (entry[0] != 0) return true;
  if (is_subject && entry[1] == 0x18) return false;
  return entry[1] != 0;
}

// Appends to the text; a text never outgrows its buffer (kDateTextRoom).
void Put(DateChars& text, char ch) { text.chars[text.length++] = ch; }
void Put(DateChars& text, std::string_view part) {
  for (char ch : part) Put(text, ch);
}

// Thousands digit only when not 0, then hundreds, tens and units always:
// 1711, 950, 050.
void AppendYear(DateChars& text, int year) {
  if (year / 1000 % 10 != 0) Put(text, static_cast<char>('0' + year / 1000 % 10));
  Put(text, static_cast<char>('0' + year / 100 % 10));
  Put(text, static_cast<char>('0' + year / 10 % 10));
  Put(text, static_cast<char>('0' + year % 10));
}

}  // namespace

void BuildEventSlots(EventSlotCache& cache, const SubjectRecord& record) {
  // RecordNumberOf decodes the key's two bytes one to one, so comparing the
  // decoded numbers is comparing the bytes as stored.
  uint16_t key = RecordNumberOf(record).value;
  if (key == cache.subject_key) return;
  const auto& b = record.bytes;
  const uint32_t slots_3_to_6 = uint32_t{b[kSlotCodesAt]} << 8 | b[kSlotCodesAt + 1];
  cache.subject_codes = b[kSubjectFlagsAt] | uint32_t{b[kSlot2CodeAt]} << 8 | slots_3_to_6 << 16;
  cache.subject_key = key;
  cache.has_subject_codes = true;
}

bool HasEventDate(EventSlotCache& cache, const SubjectRecord& record, int event_type) {
  return EventDateBytes(cache, record, event_type) != nullptr;
}

std::string EventDateText(EventSlotCache& cache, const SubjectRecord& record, int event_type,
                          uint16_t double_date_year) {
  DateChars text;
  EventDate(cache, record, event_type, double_date_year, text);
  return std::string(text.view());
}

void EventDate(EventSlotCache& cache, const SubjectRecord& record, int event_type,
               uint16_t double_date_year, DateChars& text) {
  text.length = 0;
  const uint8_t* date = EventDateBytes(cache, record, event_type);
  if (date != nullptr) FormatDate(date[0], date[1], date[2], double_date_year, text);
}

const uint8_t* EventDateBytes(EventSlotCache& cache, const SubjectRecord& record, int event_type) {
  BuildEventSlots(cache, record);
  if (!cache.has_subject_codes) return nullptr;
  if (event_type < kFirstSubjectType || event_type > kLastSubjectType) return nullptr;
  const int slot = SlotOfType(cache.subject_codes, kSubjectCodeFields, kSubjectSlotTypes,
                              kSubjectSlotsNaming[static_cast<size_t>(event_type - kFirstSubjectType)],
                              event_type);
  if (slot == 0) return nullptr;
  const uint8_t* entry = &record.bytes[(slot - 1) * kEventBytes];
  return EntryHasDate(entry, true) ? entry : nullptr;
}

void BuildMarriageSlots(EventSlotCache& cache, const MarriageRecord& record) {
  uint16_t key = MarriageKeyOf(record);
  if (key == cache.marriage_key) return;
  const auto& b = record.bytes;
  cache.marriage_codes = b[kMarriageFlagsAt] | uint32_t{b[kSlot3CodeAt]} << 8;
  cache.marriage_key = key;
  cache.has_marriage_codes = true;
}

bool HasMarriageDate(EventSlotCache& cache, const MarriageRecord& record, int event_type) {
  return MarriageDateBytes(cache, record, event_type) != nullptr;
}

std::string MarriageDateText(EventSlotCache& cache, const MarriageRecord& record,
                             int event_type, uint16_t double_date_year) {
  DateChars text;
  MarriageDate(cache, record, event_type, double_date_year, text);
  return std::string(text.view());
}

void MarriageDate(EventSlotCache& cache, const MarriageRecord& record, int event_type,
                  uint16_t double_date_year, DateChars& text) {
  text.length = 0;
  const uint8_t* date = MarriageDateBytes(cache, record, event_type);
  if (date != nullptr) FormatDate(date[0], date[1], date[2], double_date_year, text);
}

const uint8_t* MarriageDateBytes(EventSlotCache& cache, const MarriageRecord& record,
                                 int event_type) {
  BuildMarriageSlots(cache, record);
  if (!cache.has_marriage_codes) return nullptr;
  if (event_type < kFirstMarriageType || event_type > kLastMarriageType) return nullptr;
  const int slot = SlotOfType(cache.marriage_codes, kMarriageCodeFields, kMarriageSlotTypes,
                              kMarriageSlotsNaming[static_cast<size_t>(event_type - kFirstMarriageType)],
                              event_type);
  if (slot == 0) return nullptr;
  const uint8_t* entry = &record.bytes[(slot - 1) * kEventBytes];
  return EntryHasDate(entry, false) ? entry : nullptr;
}

std::string DateText(uint8_t b0, uint8_t b1, uint8_t b2, uint16_t double_date_year) {
  DateChars text;
  FormatDate(b0, b1, b2, double_date_year, text);
  return std::string(text.view());
}

void FormatDate(uint8_t b0, uint8_t b1, uint8_t b2, uint16_t double_date_year, DateChars& text) {
  text.length = 0;
  int m7 = b1 >> 1;
  int year = b0 * 10 + m7 / 12;
  int month = m7 % 12 + 1;
  int day = (b1 & 1) * 16 + (b2 >> 4);
  int month_day = month * 100 + day;
  if (month_day == 100 && (year == 0 || year == 1)) return;

  switch (month_day) {
    case kYearAlone:
      break;
    case kBefore:
      Put(text, "before ");
      break;
    case kCirca:
      Put(text, "circa ");
      break;
    case kAfter:
      Put(text, "after ");
      break;
    case kEstimated:
      Put(text, "estimated ");
      break;
    default:
      if (day >= 10) Put(text, static_cast<char>('0' + day / 10));
      if (day != 0) {
        Put(text, static_cast<char>('0' + day % 10));
        Put(text, ' ');
      }
      Put(text, kMonthNames[month - 1]);
      Put(text, ' ');
      break;
  }

  // Dates from 1 January to 24 March of the double-dating years carry the
  // old-style year before the new one: 12 Jan 1710/1. Year 0 has no year
  // before it, so such a date of year 0 is written as a plain date
  // (16 Jan 000), the year it stands in; its text then yields no year
  // number, as every date of year 0 does.
  bool double_dated = month_day > 100 && month_day < 325 && month_day != kYearAlone &&
                      year <= double_date_year && year > 0;
  if (double_dated) {
    AppendYear(text, year - 1);
    Put(text, '/');
    Put(text, static_cast<char>('0' + year % 10));
  } else {
    AppendYear(text, year);
  }
}

// The text is a qualifier or a day and month, each ending in a blank after a
// letter, then the year: "1711", "950", "circa 1650", "12 Jan 1710/1". Read
// from its last five characters, a year of four digits follows a blank and
// counts, and a year alone counts with any number of digits; a shorter year
// behind a qualifier or month comes with that word's last letter ("n 950")
// and is no number.
bool DateTextYear(uint8_t b0, uint8_t b1, uint8_t b2, uint16_t double_date_year,
                  int16_t& year, bool gedcom) {
  year = 0;
  int m7 = b1 >> 1;
  int full_year = b0 * 10 + m7 / 12;
  int month = m7 % 12 + 1;
  int day = (b1 & 1) * 16 + (b2 >> 4);
  int month_day = month * 100 + day;
  if (month_day == 100 && (full_year == 0 || full_year == 1)) return false;
  if (month_day == kYearAlone) {
    year = static_cast<int16_t>(full_year);
    return true;
  }
  bool double_dated = month_day > 100 && month_day < 325 && full_year <= double_date_year &&
                      full_year > 0;
  const int written = double_dated ? full_year - 1 : full_year;
  if (written >= 1000 || gedcom) year = static_cast<int16_t>(written);
  return true;
}

DateQualifier QualifierOfDate(uint8_t b0, uint8_t b1, uint8_t b2) {
  (void)b0;
  const int m7 = b1 >> 1;
  const int month_day = (m7 % 12 + 1) * 100 + (b1 & 1) * 16 + (b2 >> 4);
  switch (month_day) {
    case kBefore: return DateQualifier::kBefore;
    case kCirca: return DateQualifier::kCirca;
    case kAfter: return DateQualifier::kAfter;
    case kEstimated: return DateQualifier::kEstimated;
    default: return DateQualifier::kNone;
  }
}
