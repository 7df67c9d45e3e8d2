// A picture's line whose connections only pass through, as on the line
// before, adds nothing to its strokes: a chart that draws the same
// ancestors again and again has a million such lines, and finding their
// marks again, line by line, cost most of the writing. This tells such a
// line from the others by comparing it with the last line found so.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_state.h"

// The last line whose every connection mark showed and passed through, with
// no run and no text within the chart's columns, and the strokes it left
// open were exactly its connections.
struct ThroughLine {
  bool known = false;
  int first_column = 0, max_cols = 0;
  std::vector<ConnectorPlaced> connectors;
  std::array<uint8_t, ChartLine::kMaxLength + 3> chars{};
};

// Whether `line` holds within the chart's columns the same characters and
// the same connections as the line remembered, and no text, while
// `open_count` strokes are open: then it leaves every stroke as it was.
bool SameThroughLine(const ChartLayout& layout, const ChartLineContent& line, size_t open_count,
                     const ThroughLine& before);
// Remembers `line`, whose marks were all found passing through (each
// stroke open one of them), for the lines after it.
void RememberThroughLine(const ChartLayout& layout, const ChartLineContent& line,
                         ThroughLine& before);
