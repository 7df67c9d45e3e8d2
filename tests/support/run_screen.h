// The final screen of a run of the built program (its standard output, one
// line a row), read by row and column.
#pragma once

#include <cstddef>
#include <string>

#include "support/run_korva.h"

// Screen row `row` (1-based); "" outside the screen.
std::string ScreenLine(const KorvaRun& run, int row);

// Screen row `row` from column `column` (both 1-based) on; "" past its end.
std::string ScreenText(const KorvaRun& run, int row, int column = 1);

// `length` characters of screen row `row` from column `column` (both
// 1-based), blanks past the row's end.
std::string ScreenCells(const KorvaRun& run, int row, int column, size_t length);
