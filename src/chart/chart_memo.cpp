#include "chart/chart_memo.h"

#include <algorithm>
#include <cstring>

#include "chart/years_columns.h"

namespace {

constexpr uint32_t kNeverDrawn = 0, kDrawnOnce = 1, kFirstEntry = 2;

// At most this many subjects and this many marriages are remembered (3 MB in
// all at the very most), so that a database whose every record is met again
// and again stays within its memory; the records beyond are decoded each
// time they are met.
constexpr size_t kMostRemembered = 16384;

// Subject and marriage numbers are 16-bit.
constexpr size_t kRecordNumbers = size_t{UINT16_MAX} + 1;

RememberedSubject* Remembered(ChartMemo& memo, uint16_t subject) {
  if (subject >= memo.subject_index.size()) return nullptr;
  const uint32_t at = memo.subject_index[subject];
  return at >= kFirstEntry ? &memo.subjects[at - kFirstEntry] : nullptr;
}

// Counts one more use of record n in `index`; returns its entry in
// `entries` from the second use on, added then.
template <typename Entry>
Entry* NoteUse(std::vector<uint32_t>& index, std::vector<Entry>& entries, uint16_t n) {
  // Grown by half at least: a chart meets its records in rising numbers.
  if (n >= index.size())
    index.resize(std::min(std::max(size_t{n} + 1, index.size() * 3 / 2), kRecordNumbers));
  uint32_t& at = index[n];
  if (at == kNeverDrawn) {
    at = kDrawnOnce;
    return nullptr;
  }
  if (at == kDrawnOnce) {
    if (entries.size() >= kMostRemembered) return nullptr;
    at = static_cast<uint32_t>(entries.size()) + kFirstEntry;
    entries.emplace_back();
  }
  return &entries[at - kFirstEntry];
}

}  // namespace

void ResetMemo(ChartMemo& memo) { memo = ChartMemo{}; }

void NoteSubjectDrawn(ChartMemo& memo, SubjectNumber subject) {
  NoteUse(memo.subject_index, memo.subjects, subject.value);
}

NameChars SubjectSurname(ChartMemo& memo, const Database& db, const SubjectRecord& record,
                         SubjectNumber subject, uint8_t* buffer) {
  RememberedSubject* remembered = Remembered(memo, subject.value);
  if (remembered != nullptr && remembered->has_surname)
    return {memo.surnames.data() + remembered->surname_at, remembered->surname_length};
  const int length = DecodeSurname(db, record, buffer);
  if (remembered != nullptr) {
    remembered->surname_at = static_cast<uint32_t>(memo.surnames.size());
    remembered->surname_length = static_cast<uint8_t>(length);
    remembered->has_surname = true;
    memo.surnames.insert(memo.surnames.end(), buffer, buffer + length);
  }
  return {buffer, length};
}

NameChars FirstGivenName(ChartMemo& memo, const Database& db, const SubjectRecord& record,
                         SubjectNumber subject, uint8_t* buffer) {
  RememberedSubject* remembered = Remembered(memo, subject.value);
  if (remembered != nullptr && remembered->has_given)
    return {remembered->given, remembered->given_length};
  // A word never outgrows a name part: blanks stand between the parts.
  const int first = DecodeFirstGivenName(db, record, buffer);
  if (remembered != nullptr) {
    std::memcpy(remembered->given, buffer, static_cast<size_t>(first));
    remembered->given_length = static_cast<uint8_t>(first);
    remembered->has_given = true;
  }
  return {buffer, first};
}

int16_t SubjectDatedYear(ChartMemo& memo, EventSlotCache& cache, const SubjectRecord& record,
                         SubjectNumber subject, uint16_t double_date_year, bool gedcom) {
  const uint16_t key = RecordNumberOf(record).value;
  // A year kept from before the chart, read through his own codes: then the
  // codes in the cache serve nobody else (DatedYears), and are not taken.
  if (key != cache.subject_key && subject.value < memo.dated_years.size() &&
      memo.dated_years[subject.value] != kYearNotRead)
    return memo.dated_years[subject.value];
  // Whose slot codes the cache then holds.
  if (key != cache.subject_key) {
    BuildEventSlots(cache, record);
    memo.subject_table_of = subject;
  }
  // Through another record's codes, the year is worked out afresh.
  if (IsNobody(subject) || memo.subject_table_of != subject)
    return DatedYear(cache, record, double_date_year, gedcom);
  RememberedSubject* remembered = Remembered(memo, subject.value);
  if (remembered != nullptr && remembered->has_year) return remembered->dated_year;
  const int16_t year = DatedYear(cache, record, double_date_year, gedcom);
  if (remembered != nullptr) {
    remembered->dated_year = year;
    remembered->has_year = true;
  }
  return year;
}

bool MarriageDatedYear(ChartMemo& memo, EventSlotCache& cache, const MarriageRecord& record,
                       uint16_t m, uint16_t double_date_year, int16_t& year, bool gedcom) {
  RememberedMarriage* remembered = NoteUse(memo.marriage_index, memo.marriages, m);
  // As for subjects.
  if (MarriageKeyOf(record) != cache.marriage_key) {
    BuildMarriageSlots(cache, record);
    memo.marriage_table_of = m;
  }
  if (m == 0 || memo.marriage_table_of != m) remembered = nullptr;
  if (remembered != nullptr && remembered->state != RememberedMarriage::kUnknown) {
    year = remembered->year;
    return remembered->state == RememberedMarriage::kDated;
  }
  year = 0;
  const uint8_t* date = MarriageDateBytes(cache, record, kWeddingEvent);
  const bool dated = date != nullptr;
  if (dated) DateTextYear(date[0], date[1], date[2], double_date_year, year, gedcom);
  if (remembered != nullptr) {
    remembered->state = dated ? RememberedMarriage::kDated : RememberedMarriage::kUndated;
    remembered->year = year;
  }
  return dated;
}
