// What the chart remembers of the records it has drawn, so that a pedigree
// that meets the same ancestors on line after line decodes each of them
// once: a subject's surname, first given name and the year of his own dates,
// and a marriage's year. A subject is remembered from the second time he is
// drawn on, a marriage from the second time it is looked up on, so that a
// chart that draws everybody once (a large database) spends little memory
// on it; and only so many of each, so that one that meets everybody again
// stays within bounds too. Each text is remembered only after it was decoded
// without error, at the place where it has always been decoded.
//
// The years come through the one-record event-slot cache, which may answer
// a record from the slot codes of another record with the same key. A
// remembered year is used only while the codes in the cache were taken from
// that same record; read through another record's codes, a year is worked
// out afresh.
#pragma once

#include <cstdint>
#include <vector>

#include "database/database_file.h"
#include "database/event_dates.h"
#include "database/names.h"
#include "database/records.h"

struct RememberedSubject {
  uint32_t surname_at = 0;  // in ChartMemo::surnames
  uint8_t surname_length = 0;
  uint8_t given_length = 0;
  bool has_surname = false, has_given = false, has_year = false;
  int16_t dated_year = 0;  // DatedYear through his own slot codes
  uint8_t given[kMaxNameLength];
};

struct RememberedMarriage {
  enum : uint8_t { kUnknown, kUndated, kDated } state = kUnknown;
  int16_t year = 0;  // the year of the wedding date's text, when dated
};

// Each subject's DatedYear through his own slot codes, by subject number,
// as read when the chart's years were gathered; kYearNotRead for one not
// read then. They are kept only where every person the chart draws has a
// record number of his own, and none has 0 (the key of the empty cache):
// the slot codes of one person then never answer for another.
constexpr int16_t kYearNotRead = INT16_MIN;  // no date gives it
using DatedYears = std::vector<int16_t>;

struct ChartMemo {
  // By subject number: 0 never drawn, 1 drawn once, n + 2 remembered in
  // subjects[n]. Grown on demand.
  std::vector<uint32_t> subject_index;
  std::vector<RememberedSubject> subjects;
  std::vector<uint8_t> surnames;  // the remembered surnames, one after another
  // By marriage number, as subject_index: a marriage is remembered from the
  // second time it is looked up on.
  std::vector<uint32_t> marriage_index;
  std::vector<RememberedMarriage> marriages;
  // Read before the chart, and kept for it (the driver puts them here).
  DatedYears dated_years;
  // The subject and the marriage whose records the slot codes in the cache
  // were last taken from; 0 when not known (not taken in this chart).
  SubjectNumber subject_table_of;
  uint16_t marriage_table_of = 0;
};

// A text of a remembered subject or one just decoded into a caller's buffer.
struct NameChars {
  const uint8_t* chars = nullptr;
  int length = 0;
};

// Forgets everything: a new chart, perhaps of another database.
void ResetMemo(ChartMemo& memo);

// Counts one more drawing of `subject`; from the second one on he is remembered.
void NoteSubjectDrawn(ChartMemo& memo, SubjectNumber subject);

// The surname of `subject`, whose record is `record`; `buffer` has room for
// kMaxJoinedLength characters.
NameChars SubjectSurname(ChartMemo& memo, const Database& db, const SubjectRecord& record,
                         SubjectNumber subject, uint8_t* buffer);
// The first word of his given names (up to the first blank), same buffer.
NameChars FirstGivenName(ChartMemo& memo, const Database& db, const SubjectRecord& record,
                         SubjectNumber subject, uint8_t* buffer);

// DatedYear of `subject` (the slot codes taken as BuildEventSlots takes them).
// `gedcom`: a GEDCOM file's dates, which give every year they hold.
int16_t SubjectDatedYear(ChartMemo& memo, EventSlotCache& cache, const SubjectRecord& record,
                         SubjectNumber subject, uint16_t double_date_year, bool gedcom = false);

// The event type of the wedding itself among a marriage's events.
constexpr int kWeddingEvent = 25;

// The year of the wedding of marriage number `m`, whose record is `record`:
// false when it has no wedding date; `year` is 0 when its text gives none.
bool MarriageDatedYear(ChartMemo& memo, EventSlotCache& cache, const MarriageRecord& record,
                       uint16_t m, uint16_t double_date_year, int16_t& year,
                       bool gedcom = false);
