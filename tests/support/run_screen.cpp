/*
 * Reads rows out of a finished run, with places outside the screen giving empty text or blanks
 * instead of an error.
 */
#include "support/run_screen.h"

#include <algorithm>

std::string ScreenLine(const KorvaRun& run, int row) {
  if (row < 1 || static_cast<size_t>(row) > run.lines.size()) return {};
  return run.lines[row - 1];
}

std::string ScreenText(const KorvaRun& run, int row, int column) {
  const std::string line = ScreenLine(run, row);
  if (static_cast<size_t>(column - 1) >= line.size()) return {};
  return line.substr(column - 1);
}

std::string ScreenCells(const KorvaRun& run, int row, int column, size_t length) {
  std::string line = ScreenLine(run, row);
  // Padding first keeps substr in range: row "AB", column 5, length 3 grows to 7 characters and
  // gives three blanks.
  line.resize(std::max(line.size(), column - 1 + length), ' ');
  return line.substr(column - 1, length);
}
