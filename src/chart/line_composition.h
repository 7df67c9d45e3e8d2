// Composing one chart line: the surname label, the marks of open connections
// and the corners of those that end here, each person's text at the column of
// his year, and the horizontal runs that join them.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_state.h"
#include "database/database_file.h"
#include "settings/settings.h"

constexpr uint8_t OffChartMark = 174;

// n right-aligned in 11 characters; 0 gives 11 blanks.
std::string NumberField(int32_t n);

// Begins a new line for `subject`; returns JoinLeftEdge.
bool StartLine(ChartState& state, const Database& db, const Settings& settings,
               uint16_t subject);

// Adds the person in the subject buffer to the pending line (starting one).
void ComposeLine(ChartState& state, const Database& db, const Settings& settings,
                 uint16_t subject);
