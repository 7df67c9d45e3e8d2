#include "chart/chart_years.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "chart/chart_layout.h"
#include "chart/chart_size.h"
#include "chart/repeats.h"
#include "chart/short_math.h"
#include "chart/years_columns.h"
#include "database/event_dates.h"
#include "database/records.h"
#include "platform/interrupt.h"

namespace {

// How many persons stand at each year from 1 on (the chart draws a year
// below 1 as none), and the latest of those years.
struct YearTally {
  std::vector<uint32_t> persons = std::vector<uint32_t>(size_t{INT16_MAX} + 1, 0);
  int16_t highest = 0;

  void Count(int16_t year) {
    if (year <= 0) return;
    ++persons[static_cast<size_t>(year)];
    highest = std::max(highest, year);
  }
};

// Whether a person of `year` stands within the chart's columns, as the
// chart places him.
bool InChart(const ChartLayout& layout, const Settings& settings, int16_t year) {
  if (year == 0) return false;
  const bool beyond_far_end =
      settings.Mode == kReverse ? year > layout.far_year : year < layout.far_year;
  if (beyond_far_end) return false;
  const int16_t column = PersonColumn(settings, year);
  return layout.first_column <= column && column <= settings.MaxCols;
}

}  // namespace

namespace {

// The persons met so far, each at a year with so many generations above
// him to draw: the same person met so again has the same ancestors at the
// same years, so they are gone through once. Most persons are met at one
// year alone, which `first` holds; the others are in `others`.
struct PersonsMet {
  static constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> first;
  std::unordered_set<uint64_t> others;

  // False when `subject` was met at `year` with `above` before.
  bool Meet(SubjectNumber subject, int16_t year, uint16_t above) {
    const uint32_t state = uint32_t{static_cast<uint16_t>(year)} << 16 | above;
    if (first.size() <= subject.value) first.resize(subject.value + 1u, kNone);
    uint32_t& at = first[subject.value];
    if (at == kNone) {
      at = state;
      return true;
    }
    if (at == state) return false;
    return others.insert(uint64_t{subject.value} << 32 | state).second;
  }
};

}  // namespace

namespace {

// A signal ends the gathering too, looked for after so many records.
constexpr uint32_t kRecordsBetweenInterruptChecks = 1024;

// The chart loop's walk: depth-first, the father on top, the same choice of
// parents; each person at each of his years counted once. It stops where
// the chart would stop unfinished.
void GatherByWalk(const Database& db, const Settings& settings, const AncestorStack& roots,
                  bool gedcom_dates, YearTally& tally) {
  AncestorStack stack = roots;
  std::array<uint32_t, AncestorStack::kCapacity> generation{};
  RepeatTable repeats;
  PersonsMet met;
  SubjectRecord record;
  EventSlotCache cache;
  uint32_t drawings = 0;
  while (!StackEmpty(stack)) {
    const uint32_t at = generation[stack.count - 1];
    const StackEntry entry = PopAncestor(stack);
    if (IsNobody(entry.Subject)) continue;
    if (at >= kLongestLineOfDescent) break;
    ReadSubject(db, record, IndexOf(entry.Subject));
    PersonDating dating;
    DeriveYear(cache, record, entry.ChildYear, db.header.DoubleDateYear, dating, gedcom_dates);
    if (!met.Meet(entry.Subject, dating.PersonYear, GenerationsAbove(settings, at))) continue;
    ++drawings;
    const ParentChoice choice =
        ChooseParents(repeats, settings, entry.Subject, at, RepeatMark{1, 0, drawings});
    const Parents parents =
        choice.draw_parents ? Parents{FatherOf(record), MotherOf(record)} : Parents{};
    tally.Count(dating.PersonYear);
    if (!PushAncestor(stack, StackEntry{parents.mother, dating.PersonYear, 0})) break;
    generation[stack.count - 1] = at + 1;
    if (!PushAncestor(stack, StackEntry{parents.father, dating.PersonYear, 0})) break;
    generation[stack.count - 1] = at + 1;
  }
}

// Marks in GatherInFileOrder's table of the child's year each person is
// reached at: not reached, or reached at more than one.
constexpr int32_t kUnreached = INT32_MIN, kSeveralYears = INT32_MIN + 1;

// GatherInFileOrder's tables, one entry a person.
struct ReachTables {
  int32_t* reached;   // the child's year he is reached at (or a mark)
  uint64_t* times;    // how many times he is reached
  uint8_t* fathers;   // the most fathers on a line of descent down to him
};

// The person reached once more, from a child at `child_year` reached `ways`
// times, with `above` fathers on the line down to him. Always inline: a
// call for each parent of each person would cost as much as the rest.
[[gnu::always_inline]] inline void Reach(const ReachTables& tables, uint16_t subject,
                                         int16_t child_year, uint64_t ways, uint8_t above) {
  int32_t& at = tables.reached[subject];
  if (at == kUnreached) {
    at = child_year;
  } else if (at != child_year) {
    at = kSeveralYears;
  }
  tables.times[subject] = SaturatingAdd(tables.times[subject], ways);
  tables.fathers[subject] = std::max(tables.fathers[subject], above);
}

// The same walk, and the chart's lines with it, in one pass over the subject
// records from the first to the last, when every person's parents stand
// after him in the file (as they do in many a pedigree file): each person is
// then reached from all his children before his record comes. It runs only
// when every person's parents are drawn (no generation limit, every repeat
// in full). False, and nothing to be taken of what it found, where that
// does not hold, or where the years would hang on the order the records are
// read in: a person without dates reached at two years (his ancestors then
// stand at two years each), two persons sharing a RecordNumber and so the
// slot codes in the one-record cache, or a RecordNumber of 0, the empty
// cache's key; and where the chart would stop unfinished.
bool GatherInFileOrder(const Database& db, const AncestorStack& roots, bool gedcom_dates,
                       YearTally& tally, ChartYears& years) {
  const uint32_t count = db.header.SubjectCount;
  // A record the walk would read beyond the end of the file ends the
  // program at the place where the walk reads it.
  if (roots.count == 0 ||
      uint64_t{db.areas.SubjectArea} + uint64_t{count} * SubjectRecordSize > db.contents.size())
    return false;
  std::vector<int32_t> reached(count + 1, kUnreached);
  // How many times the walk reaches each person.
  std::vector<uint64_t> times(count + 1, 0);
  // The most fathers on one line of descent from a first person down to
  // each: the stack holds one entry more for each. Only compared with the
  // stack's room (fewer than 255), so held at 255.
  std::vector<uint8_t> fathers(count + 1, 0);
  std::vector<uint8_t> keys_seen(size_t{UINT16_MAX} + 1, 0);
  years.dated_years.assign(count + 1, kYearNotRead);
  const ReachTables tables{reached.data(), times.data(), fathers.data()};
  for (int k = 0; k < roots.count; ++k) {
    const StackEntry& root = roots.entries[k];
    if (IsNobody(root.Subject) || root.Subject.value > count) return false;
    Reach(tables, root.Subject.value, root.ChildYear, 1, 0);
  }
  uint64_t mothers = 0;  // each mother reached starts a line, as often as she is
  uint32_t most_fathers = 0;
  SubjectRecord record;
  for (uint32_t n = 1; n <= count; ++n) {
    if (n % kRecordsBetweenInterruptChecks == 0) CheckInterrupt();
    const int32_t child_year = reached[n];
    if (child_year == kUnreached) continue;
    ReadSubject(db, record, SubjectIndex{static_cast<uint16_t>(n - 1)});
    const uint16_t key = RecordNumberOf(record).value;
    if (key == 0 || keys_seen[key] != 0) return false;
    keys_seen[key] = 1;
    EventSlotCache own = OwnEventSlots(record);
    const int16_t dated = DatedYear(own, record, db.header.DoubleDateYear, gedcom_dates);
    if (dated == 0 && child_year == kSeveralYears) return false;
    years.dated_years[n] = dated;
    PersonDating dating;
    SetPersonYear(record, dated, dated != 0 ? 0 : static_cast<int16_t>(child_year), dating);
    tally.Count(dating.PersonYear);
    const uint32_t father = FatherOf(record).value, mother = MotherOf(record).value;
    if ((father != 0 && (father <= n || father > count)) ||
        (mother != 0 && (mother <= n || mother > count)))
      return false;
    most_fathers = std::max<uint32_t>(most_fathers, fathers[n]);
    if (father != 0)
      Reach(tables, static_cast<uint16_t>(father), dating.PersonYear, times[n],
            static_cast<uint8_t>(std::min(fathers[n] + 1, int{UINT8_MAX})));
    if (mother != 0) {
      Reach(tables, static_cast<uint16_t>(mother), dating.PersonYear, times[n], fathers[n]);
      mothers = SaturatingAdd(mothers, times[n]);
    }
  }
  // The first persons below the top one still wait on the stack.
  if (static_cast<uint32_t>(roots.count - 1) + most_fathers >= kStackRoomForParents) return false;
  years.lines_counted = true;
  years.chart_lines = SaturatingAdd(mothers, static_cast<uint64_t>(roots.count));
  return true;
}

}  // namespace

ChartYears GatherChartYears(const Database& db, const Settings& settings,
                            const AncestorStack& roots, bool gedcom_dates) {
  YearTally tally;
  ChartYears years;
  const bool in_file_order = settings.Generations == 0 && settings.Repeats != kRepeatOnce &&
                             GatherInFileOrder(db, roots, gedcom_dates, tally, years);
  if (!in_file_order) {
    tally = YearTally{};
    years = ChartYears{};
    GatherByWalk(db, settings, roots, gedcom_dates, tally);
  }
  for (int32_t year = 1; year <= tally.highest; ++year) {
    const uint32_t count = tally.persons[static_cast<size_t>(year)];
    if (count == 0) continue;
    years.counts.emplace_back(static_cast<int16_t>(year), count);
    years.persons += count;
  }
  return years;
}

uint64_t PersonsOutside(const ChartYears& years, const Settings& settings) {
  ChartLayout layout;
  LayoutFor(layout, settings);
  uint64_t outside = 0;
  for (const auto& [year, count] : years.counts)
    if (!InChart(layout, settings, year)) outside += count;
  return outside;
}

int16_t RoundedStartYear(int16_t start, uint8_t years_per_col) {
  return Sub16(start, Mod16(start, years_per_col));
}

uint8_t FittingYearsPerCol(const ChartYears& years, const Settings& settings,
                           const std::function<int16_t(uint8_t)>& start_for, uint64_t& outside) {
  uint8_t best = 1;
  outside = UINT64_MAX;
  for (int per_column = 1; per_column <= UINT8_MAX; ++per_column) {
    Settings trial = settings;
    trial.YearsPerCol = static_cast<uint8_t>(per_column);
    trial.StartYear = RoundedStartYear(start_for(trial.YearsPerCol), trial.YearsPerCol);
    const uint64_t left_out = PersonsOutside(years, trial);
    if (left_out < outside) {
      outside = left_out;
      best = trial.YearsPerCol;
    }
    if (outside == 0) break;
  }
  return best;
}
