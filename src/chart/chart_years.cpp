#include "chart/chart_years.h"

#include <array>
#include <unordered_set>

#include "chart/chart_layout.h"
#include "chart/repeats.h"
#include "chart/short_math.h"
#include "chart/years_columns.h"
#include "database/event_dates.h"
#include "database/records.h"

namespace {

constexpr size_t kYears = 65536;
constexpr int32_t kYearOffset = 32768;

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

ChartYears GatherChartYears(const Database& db, const Settings& settings,
                            const AncestorStack& roots, bool gedcom_dates) {
  // The chart loop's walk: depth-first, the father on top, the same choice
  // of parents; each person at each of his years counted once. It stops
  // where the chart would stop unfinished.
  std::vector<uint32_t> by_year(kYears, 0);
  AncestorStack stack = roots;
  std::array<uint32_t, AncestorStack::kCapacity> generation{};
  RepeatTable repeats;
  PersonsMet met;
  SubjectRecord record;
  EventSlotCache cache;
  uint32_t drawings = 0;
  ChartYears years;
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
    // The chart draws a year below 1 as none.
    if (dating.PersonYear > 0) ++by_year[static_cast<size_t>(dating.PersonYear + kYearOffset)];
    if (!PushAncestor(stack, StackEntry{parents.mother, dating.PersonYear, 0})) break;
    generation[stack.count - 1] = at + 1;
    if (!PushAncestor(stack, StackEntry{parents.father, dating.PersonYear, 0})) break;
    generation[stack.count - 1] = at + 1;
  }
  for (size_t i = 0; i < kYears; ++i) {
    if (by_year[i] == 0) continue;
    years.counts.emplace_back(static_cast<int16_t>(static_cast<int32_t>(i) - kYearOffset),
                              by_year[i]);
    years.persons += by_year[i];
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
