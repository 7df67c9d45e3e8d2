// The years of the persons a chart will draw, gathered before it is drawn,
// and what they call for: how many of them a chart leaves outside its
// columns, and the fewest years a column that brings them all in. Where
// every person's parents stand after him in the file, one pass over the
// records gathers them, and with them the chart's lines and the years of
// the persons' own dates, which the chart then need not read again.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "chart/ancestor_stack.h"
#include "chart/chart_memo.h"
#include "database/database_file.h"
#include "settings/settings.h"

struct ChartYears {
  // Each year a person of the chart stands at, with how many stand there,
  // from the earliest year on. A person drawn twice at the same year
  // counts once: a chart of cousins' marriages may draw an ancestor more
  // times than there are persons.
  std::vector<std::pair<int16_t, uint64_t>> counts;
  uint64_t persons = 0;  // those with a year; nobody without one is counted
  // The chart's lines, where the walk that found the years counted them too
  // (MeasureChart takes them as they stand): it does when the chart is
  // drawn without a generation limit and with every repeat in full, and
  // every person's parents stand after him in the file.
  bool lines_counted = false;
  uint64_t chart_lines = 0;
  // The years of the persons' own dates as read on the way, where the walk
  // in file order read them: the chart need not read them again.
  DatedYears dated_years;
};

// The years of the persons the chart of `roots` (as the root search left
// them) draws under `settings`, by the walk the chart loop takes, each at
// the year the chart places him at (his own or estimated from his child's).
// The time grows with the persons, not with the times they are drawn.
// `gedcom_dates`: a GEDCOM file's dates, which give every year they hold.
ChartYears GatherChartYears(const Database& db, const Settings& settings,
                            const AncestorStack& roots, bool gedcom_dates);

// How many of them fall outside the chart's columns under `settings` (the
// start year rounded as it is drawn).
uint64_t PersonsOutside(const ChartYears& years, const Settings& settings);

// The fewest years a column, 1 to 255, with which every one of them falls
// within the chart, its start year `start_for(years a column)` rounded to
// it; when no number does, the fewest with which the fewest fall outside.
// `outside` is set to how many do then.
uint8_t FittingYearsPerCol(const ChartYears& years, const Settings& settings,
                           const std::function<int16_t(uint8_t)>& start_for, uint64_t& outside);

// `start` rounded toward zero to a whole number of columns of `years_per_col`.
int16_t RoundedStartYear(int16_t start, uint8_t years_per_col);
