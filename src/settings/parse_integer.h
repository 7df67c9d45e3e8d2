// The one conversion of setting values (and of the years in date texts) to
// numbers.
#pragma once

#include <cstdint>
#include <string_view>

// Leading blanks, an optional sign, then decimal digits or `$` and
// hexadecimal digits, reaching the end of the text, within the signed 32-bit
// range. On failure returns false and sets `value` to 0.
bool ParseInteger(std::string_view text, int32_t& value);
