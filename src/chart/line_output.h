// Writing the chart: the pending line with its decade dots, and the four-line
// year scale that stands above and below the chart, handed to the chart's
// writer. The text writer writes every line as exactly MaxCols characters
// and a line end.
#pragma once

#include "chart/chart_state.h"
#include "chart/chart_writer.h"
#include "settings/settings.h"

// Writes the pending line, if any: an OffChartMark left at the first chart
// column becomes a blank, blank positions from LabelWidth to MaxCols whose
// year is a multiple of 10 get a dot. Afterwards no line is pending.
void FlushLine(ChartState& state, const Settings& settings, ChartWriter& writer);
// The same with the layout for `settings` already worked out (the chart loop).
void FlushLineWith(const ChartLayout& layout, ChartState& state, const Settings& settings,
                   ChartWriter& writer);

// Writes the four scale lines; only while no line is pending. Afterwards
// ChartLine holds the fourth scale line.
void WriteYearScale(ChartState& state, const Settings& settings, ChartWriter& writer);
