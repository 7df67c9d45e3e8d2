/*
 * Recognises a line that repeats the last remembered one by comparing bytes: RememberThroughLine
 * fills the ThroughLine that SameThroughLine later reads, and both turn down a line with text in
 * the chart.
 */
#include "chart/through_line.h"

#include <cstring>
#include <type_traits>

namespace {

// Whether a person's text covers any of the chart's columns.
bool HasTextInChart(const ChartLayout& layout, const ChartLineContent& line) {
  // With first_column 31, a text at column 28 of length 3 ends at 30 and stays outside; length 4
  // reaches 31 and counts.
  for (const PersonPlaced& person : line.persons)
    if (person.length > 0 && person.column <= layout.MaxCols &&
        person.column + person.length > layout.first_column)
      return true;
  return false;
}

// The marks are compared as bytes, which holds only with no padding.
static_assert(std::has_unique_object_representations_v<ConnectorPlaced>);

}  // namespace

bool SameThroughLine(const ChartLayout& layout, const ChartLineContent& line, size_t open_count,
                     const ThroughLine& before) {
  if (!before.known || before.first_column != layout.first_column ||
      before.max_cols != layout.MaxCols || open_count != before.connectors.size() ||
      line.connectors.size() != before.connectors.size())
    return false;
  // An empty vector's data() may be null, which memcmp must not get even for zero bytes.
  if (!line.connectors.empty() &&
      std::memcmp(line.connectors.data(), before.connectors.data(),
                  line.connectors.size() * sizeof(ConnectorPlaced)) != 0)
    return false;
  const size_t first = static_cast<size_t>(layout.first_column);
  // Both edge columns belong to the chart: 31 to 130 makes 100 bytes.
  const size_t count = static_cast<size_t>(layout.MaxCols - layout.first_column + 1);
  if (std::memcmp(line.line->chars.data() + first, before.chars.data() + first, count) != 0)
    return false;
  return !HasTextInChart(layout, line);
}

void RememberThroughLine(const ChartLayout& layout, const ChartLineContent& line,
                         ThroughLine& before) {
  if (HasTextInChart(layout, line)) {
    // The other fields go stale here, but SameThroughLine tests known before reading them.
    before.known = false;
    return;
  }
  before.known = true;
  before.first_column = layout.first_column;
  before.max_cols = layout.MaxCols;
  before.connectors = line.connectors;
  before.chars = line.line->chars;
}
