// A row of the program's text screen as a string of CP437 bytes, for
// comparing what a step drew.
#pragma once

#include <string>

#include "platform/text_screen.h"

// Row `y` (1-based), as wide as the screen.
std::string WholeScreenRow(const TextScreen& screen, int y);

// Row `y` (1-based), trailing blanks removed.
std::string TrimmedScreenRow(const TextScreen& screen, int y);
