// Writing the chart: the pending line with its decade dots, and the four-line
// year scale that stands above and below the chart. Every line written is
// exactly MaxCols characters and a carriage return and line feed.
#pragma once

#include "chart/chart_state.h"
#include "platform/output_file.h"
#include "settings/settings.h"

// Writes the pending line, if any: an OffChartMark left at the first chart
// column becomes a blank, blank positions from LabelWidth to MaxCols whose
// year is a multiple of 10 get a dot. Afterwards no line is pending.
void FlushLine(ChartState& state, const Settings& settings, OutputFile& out);
// The same with the layout for `settings` already worked out (the chart loop).
void FlushLineWith(const ChartLayout& layout, ChartState& state, const Settings& settings,
                   OutputFile& out);

// Writes the four scale lines; only while no line is pending. Afterwards
// ChartLine holds the fourth scale line.
void WriteYearScale(ChartState& state, const Settings& settings, OutputFile& out);
