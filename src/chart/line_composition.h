// Composing one chart line: the surname label, the marks of open connections
// and the corners of those that end here, each person's text at the column of
// his year, and the horizontal runs that join them. The line is composed in
// place in ChartState::line; positions are 1-based.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_state.h"
#include "chart/years_columns.h"
#include "database/database_file.h"
#include "settings/settings.h"

// The person one pass of the chart loop draws, as it hands him to the line.
// His record is in the shared subject buffer.
struct PersonDrawn {
  SubjectNumber subject;
  int32_t ahnentafel = 0;  // his Ahnentafel number; 0 = none
  PersonDating dating;     // his PersonYear and YearMark
  RepeatMark repeat;       // the drawing he repeats, when he is drawn again
};

// n right-aligned in 11 characters; 0 gives 11 blanks.
std::string NumberField(int32_t n);
// With Ahnentafel numbers a label is the number, one blank, then the
// surname; 12 blanks when there is no number.
constexpr int kNumberFieldWidth = 11;
constexpr int kNumberLabelWidth = kNumberFieldWidth + 1;

// Begins a new line for `person`: label, blanks to MaxCols + 1, the marks of
// the open connections and the corners of those that lead to him, whose
// slots it frees. Returns JoinLeftEdge:
// true when one of those connections comes from left of the chart (Normal).
bool StartLine(ChartState& state, const Database& db, const Settings& settings,
               const PersonDrawn& person);

// Adds `person` to the pending line (starting one). A negative PersonYear
// becomes 0: the year the rest of his pass goes on with. Without a chart area (MaxCols <=
// LabelWidth) the line stays its label alone.
void ComposeLine(ChartState& state, const Database& db, const Settings& settings,
                 PersonDrawn& person);
// The same with the layout for `settings` already worked out: the chart loop
// works it out once instead of for every person.
void ComposeLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                     const Settings& settings, PersonDrawn& person);
