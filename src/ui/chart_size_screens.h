// The screens of the chart's size: the number of lines in the right-hand
// column, the report of a chart too large for its output (with the
// question whether to draw repeated ancestors once instead), and how far
// the chart is while it is written.
#pragma once

#include <chrono>
#include <cstdint>

#include "chart/chart_size.h"
#include "ui/console.h"

// "Lines: " and the lines of the whole chart, on row 18 of the right-hand
// column.
void ShowChartLines(Console& console, const ChartSize& size);

// Reports that the chart does not fit: the lines and bytes it would need,
// what its output allows, and the settings that make it smaller. `once` is
// the chart with repeated ancestors drawn once, when that fits; then, when
// the keyboard is a terminal, asks whether to draw that one instead, and
// returns when the answer is yes. Otherwise the program ends with status 1,
// nothing written.
void ReportChartTooLarge(Console& console, const ChartSize& size, const SizeLimits& limits,
                         SizeVerdict verdict, const ChartSize* once);

// The share of the chart written, on the status line, a few times a second
// once the chart has taken a second.
struct ChartProgress {
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point shown;
  bool showing = false;
};
void StartChartProgress(ChartProgress& progress);
void ShowChartProgress(Console& console, ChartProgress& progress, uint64_t lines_written,
                       uint64_t chart_lines);
