// Composing one chart line: the surname label, the marks of open connections
// and the corners of those that end here, each person's text at the column of
// his year, and the horizontal runs that join them. The line is composed in
// place in ChartState::line; positions are 1-based.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_state.h"
#include "database/database_file.h"
#include "settings/settings.h"

// n right-aligned in 11 characters; 0 gives 11 blanks.
std::string NumberField(int32_t n);

// Begins a new line for `subject` (the person in the subject buffer): label,
// blanks to MaxCols + 1, the marks of the open connections and the corners of
// those that lead to `subject`, whose slots it frees. Returns JoinLeftEdge:
// true when one of those connections comes from left of the chart (Normal).
bool StartLine(ChartState& state, const Database& db, const Settings& settings,
               uint16_t subject);

// Adds the person in the subject buffer to the pending line (starting one).
// A negative PersonYear becomes 0. Without a chart area (MaxCols <=
// LabelWidth) the line stays its label alone.
void ComposeLine(ChartState& state, const Database& db, const Settings& settings,
                 uint16_t subject);
// The same with the layout for `settings` already worked out: the chart loop
// works it out once instead of for every person.
void ComposeLineWith(const ChartLayout& layout, ChartState& state, const Database& db,
                     const Settings& settings, uint16_t subject);
