#include "platform/column_width.h"

#include "platform/unicode_tables.h"

int ColumnWidth(char32_t c) {
  if (c < 0x300) return 1;  // the letters of most names
  if (InRanges(ZeroWidthRanges(), c)) return 0;
  if (InRanges(WideRanges(), c)) return 2;
  return 1;
}
