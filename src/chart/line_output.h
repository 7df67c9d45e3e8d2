// Writing the chart: the pending line with its decade dots, and the four-line
// year scale that stands above and below the chart.
#pragma once

#include "chart/chart_state.h"
#include "platform/output_file.h"
#include "settings/settings.h"

// Writes the pending line, if any, exactly MaxCols characters and a line end.
void FlushLine(ChartState& state, const Settings& settings, OutputFile& out);

// Writes the four scale lines; only while no line is pending.
void WriteYearScale(ChartState& state, const Settings& settings, OutputFile& out);
