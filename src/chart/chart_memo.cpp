#include "chart/chart_memo.h"

#include <algorithm>
#include <cstring>

#include "chart/years_columns.h"

namespace {

constexpr uint32_t kNeverDrawn = 0, kDrawnOnce = 1, kFirstEntry = 2;

RememberedSubject* Remembered(ChartMemo& memo, uint16_t subject) {
  if (subject >= memo.subject_index.size()) return nullptr;
  const uint32_t at = memo.subject_index[subject];
  return at >= kFirstEntry ? &memo.subjects[at - kFirstEntry] : nullptr;
}

}  // namespace

void ResetMemo(ChartMemo& memo) { memo = ChartMemo{}; }

void NoteSubjectDrawn(ChartMemo& memo, uint16_t subject) {
  if (subject >= memo.subject_index.size()) memo.subject_index.resize(uint32_t{subject} + 1);
  uint32_t& at = memo.subject_index[subject];
  if (at == kNeverDrawn) {
    at = kDrawnOnce;
  } else if (at == kDrawnOnce) {
    at = static_cast<uint32_t>(memo.subjects.size()) + kFirstEntry;
    memo.subjects.emplace_back();
  }
}

NameChars SubjectSurname(ChartMemo& memo, const Database& db, const SubjectRecord& record,
                         uint16_t subject, uint8_t* buffer) {
  RememberedSubject* remembered = Remembered(memo, subject);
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
                         uint16_t subject, uint8_t* buffer) {
  RememberedSubject* remembered = Remembered(memo, subject);
  if (remembered != nullptr && remembered->has_given)
    return {remembered->given, remembered->given_length};
  // All given names are decoded, so that a faulty later part fails as it
  // always did; only the first word is used.
  const int length = DecodeGivenNames(db, record, buffer);
  const uint8_t* blank = static_cast<const uint8_t*>(std::memchr(buffer, ' ', static_cast<size_t>(length)));
  // A word never outgrows a name part: blanks stand between the parts.
  const int first = blank != nullptr ? static_cast<int>(blank - buffer) : length;
  if (remembered != nullptr) {
    std::memcpy(remembered->given, buffer, static_cast<size_t>(first));
    remembered->given_length = static_cast<uint8_t>(first);
    remembered->has_given = true;
  }
  return {buffer, first};
}

int16_t SubjectDatedYear(ChartMemo& memo, EventSlotCache& cache, const SubjectRecord& record,
                         uint16_t subject, uint16_t double_date_year) {
  // What BuildEventSlots does, and from whom the table then comes.
  if (RecordNumberOf(record) != cache.subject_key) {
    BuildEventSlots(cache, record);
    memo.subject_table_of = subject;
  }
  const bool own_table = subject != 0 && memo.subject_table_of == subject;
  RememberedSubject* remembered = own_table ? Remembered(memo, subject) : nullptr;
  if (remembered != nullptr && remembered->has_year) return remembered->dated_year;
  const int16_t year = DatedYear(cache, record, double_date_year);
  if (remembered != nullptr) {
    remembered->dated_year = year;
    remembered->has_year = true;
  }
  return year;
}

bool MarriageDatedYear(ChartMemo& memo, EventSlotCache& cache, const MarriageRecord& record,
                       uint16_t m, uint16_t double_date_year, int16_t& year) {
  if (MarriageKeyOf(record) != cache.marriage_key) {
    BuildMarriageSlots(cache, record);
    memo.marriage_table_of = m;
  }
  RememberedMarriage* remembered = nullptr;
  if (m != 0 && memo.marriage_table_of == m) {
    if (m >= memo.marriages.size()) memo.marriages.resize(uint32_t{m} + 1);
    remembered = &memo.marriages[m];
    if (remembered->state != RememberedMarriage::kUnknown) {
      year = remembered->year;
      return remembered->state == RememberedMarriage::kDated;
    }
  }
  year = 0;
  const bool dated = HasMarriageDate(cache, record, kWeddingEvent);
  if (dated) {
    DateChars text;
    MarriageDate(cache, record, kWeddingEvent, double_date_year, text);
    year = YearOfDateText(text.view());
  }
  if (remembered != nullptr) {
    remembered->state = dated ? RememberedMarriage::kDated : RememberedMarriage::kUndated;
    remembered->year = year;
  }
  return dated;
}
