/*
 * Copies one screen row into a string that outlives the scratch buffer, with or without its
 * trailing blanks.
 */
#include "support/screen_rows.h"

#include <cstdint>
#include <vector>

std::string WholeScreenRow(const TextScreen& screen, int y) {
  std::vector<uint8_t> scratch;
  return std::string(RowText(screen, y, scratch));
}

std::string TrimmedScreenRow(const TextScreen& screen, int y) {
  std::string row = WholeScreenRow(screen, y);
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}
