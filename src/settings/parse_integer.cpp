/*
 * Reads the text once from left to right, gathering the digits in 64 bits and applying the sign
 * last.
 */
#include "settings/parse_integer.h"

#include <cstddef>

bool ParseInteger(std::string_view text, int32_t& value) {
  value = 0;
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  }
  // Blanks, a sign or $ with no digit after them are no number.
  if (i == text.size()) return false;
  int64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return false;
    }
    magnitude = magnitude * base + digit;
    // One more than INT32_MAX may pass, for -2147483648; stopping here keeps long texts from
    // overflowing 64 bits.
    if (magnitude > int64_t{INT32_MAX} + 1) return false;
  }
  int64_t result = negative ? -magnitude : magnitude;
  if (result > INT32_MAX || result < INT32_MIN) return false;
  value = static_cast<int32_t>(result);
  return true;
}
