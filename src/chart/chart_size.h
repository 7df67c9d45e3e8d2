// The size of a chart, worked out before anything of it is written: the
// lines it will have and the bytes they take. Without repeats once the
// lines are counted per person (and per generation, under a generation
// limit), so that the time grows with the number of distinct ancestors, not
// with the chart; most often the pass that gathered the chart's years in
// file order has counted them already (chart_years.h). With repeats once,
// or for a chart that stops unfinished, the chart loop's walk is gone
// through without drawing.
#pragma once

#include <cstdint>
#include <string>

#include "chart/ancestor_stack.h"
#include "chart/chart_years.h"
#include "database/database_file.h"
#include "settings/settings.h"

// The heading line and the four lines of each year scale.
constexpr uint64_t kHeadingLines = 1;
constexpr uint64_t kScaleLines = 4;

struct ChartSize {
  uint64_t chart_lines = 0;  // between the scales
  // False when the chart stops with "Stack Full!": then it has no bottom
  // scale, and the line being built at the stop is not written.
  bool finished = true;
  // The chart has more lines than chart_lines: counting stopped there.
  bool at_least = false;
  uint64_t lines = 0;  // all lines written, heading and scales included
  uint64_t bytes = 0;  // all bytes written, the printer initialisation too
};

// Counts the chart of the roots on `roots` (as the root search left them)
// under `settings`; `years` are the chart's years gathered under the same
// settings, whose walk may have counted the lines already.
// `heading_bytes` is the length of the printer initialisation and the
// heading line, without its line end. Counting may stop once more than
// `most_chart_lines` chart lines are certain.
ChartSize MeasureChart(const Database& db, const Settings& settings, const AncestorStack& roots,
                       const ChartYears& years, uint64_t heading_bytes,
                       uint64_t most_chart_lines = UINT64_MAX);

// What the output allows: a number of lines (0 = any), and the bytes free
// on a file's file system (a device or the spooler has no such bound).
struct SizeLimits {
  uint64_t max_lines = 0;
  bool has_room = false;
  uint64_t room = 0;
};

enum class SizeVerdict { kFits, kTooManyLines, kTooManyBytes };
SizeVerdict JudgeSize(const ChartSize& size, const SizeLimits& limits);

// The most chart lines a chart under `limits` can have: counting may stop
// beyond them.
uint64_t MostChartLines(const SizeLimits& limits, uint8_t max_cols);

// a + b and a * b, held at UINT64_MAX instead of wrapping.
uint64_t SaturatingAdd(uint64_t a, uint64_t b);
uint64_t SaturatingMultiply(uint64_t a, uint64_t b);
