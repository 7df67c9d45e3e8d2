// Numbers in decimal, for the picture and the page: millions of
// coordinates go into a large one. Their digits are counted first and then
// made two at a time, from the last. A number written again and again (a
// row's y, a column's x) is kept as its text, so that each use is one short
// copy of fixed size.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "chart/svg_text.h"

namespace number_text {

// "00" to "99".
inline constexpr std::array<char, 200> kTwoDigits = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[static_cast<size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    pairs[static_cast<size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// 1, 10, 100, ... up to the largest power of ten in 32 bits.
inline constexpr std::array<uint32_t, 10> kPowersOfTen = [] {
  std::array<uint32_t, 10> powers{};
  uint32_t power = 1;
  for (uint32_t& one : powers) {
    one = power;
    power *= 10;
  }
  return powers;
}();

}  // namespace number_text

// The most a number takes: a sign and 19 digits.
constexpr int kMostNumberChars = 20;

// Writes `value` in decimal at `at` (room for kMostNumberChars) and returns
// the number of characters.
constexpr int WriteNumber(char* at, int64_t value) {
  using number_text::kTwoDigits;
  char* const start = at;
  uint64_t whole = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  if (value < 0) *at++ = '-';
  if (whole > UINT32_MAX) {
    char reversed[kMostNumberChars] = {};
    int count = 0;
    for (; whole != 0; whole /= 10) reversed[count++] = static_cast<char>('0' + whole % 10);
    while (count > 0) *at++ = reversed[--count];
    return static_cast<int>(at - start);
  }
  // Most numbers: divided in 32 bits, which is quicker; the digits counted
  // from the number's bits (1233 / 4096 is just above log10 2).
  auto rest = static_cast<uint32_t>(whole);
  const int guess = (std::bit_width(rest | 1u) * 1233) >> 12;
  char* const end =
      at + guess + ((rest | 1u) >= number_text::kPowersOfTen[static_cast<size_t>(guess)] ? 1 : 0);
  at = end;
  for (; rest >= 100; rest /= 100) {
    const size_t pair = 2 * (rest % 100);
    *--at = kTwoDigits[pair + 1];
    *--at = kTwoDigits[pair];
  }
  if (rest >= 10) {
    at[-1] = kTwoDigits[2 * rest + 1];
    at[-2] = kTwoDigits[2 * rest];
  } else {
    at[-1] = static_cast<char>('0' + rest);
  }
  return static_cast<int>(end - start);
}

// A whole number in decimal, in room made before (Put).
inline char* PutInt(char* at, int64_t value) { return at + WriteNumber(at, value); }

// A whole number in decimal.
inline void AppendInt(SvgText& out, int64_t value) {
  out.Wrote(static_cast<size_t>(WriteNumber(out.Room(kMostNumberChars), value)));
}

struct NumberText {
  char digits[kMostNumberChars] = {};
  int length = 0;
};

constexpr NumberText MakeNumberText(int64_t value) {
  NumberText number;
  number.length = WriteNumber(number.digits, value);
  return number;
}

// In room made before (Put), for kMostNumberChars at least.
inline char* PutNumberText(char* at, const NumberText& number) {
  std::memcpy(at, number.digits, kMostNumberChars);
  return at + number.length;
}

inline void AppendNumberText(SvgText& out, const NumberText& number) {
  std::memcpy(out.Room(kMostNumberChars), number.digits, kMostNumberChars);
  out.Wrote(static_cast<size_t>(number.length));
}

// `text`, made of `value` first where it is not yet (its length still 0):
// a text made when first used, for what many rows never use.
inline const NumberText& MadeNumberText(NumberText& text, int64_t value) {
  if (text.length == 0) text = MakeNumberText(value);
  return text;
}

// `text`, made the text of `value` from what it held, the text of `before`:
// where `value` is a little larger (the y of row after row), only the
// digits that change are carried up. `before` is then `value`; a `before`
// below 0 means the text holds nothing yet.
inline const NumberText& SteppedNumberText(NumberText& text, int64_t& before, int64_t value) {
  constexpr int64_t kMostStep = 99;
  const int64_t step = value - before;
  if (before < 0 || step < 0 || step > kMostStep) {
    text = MakeNumberText(value);
  } else if (const int last_two = text.length >= 2
                                      ? (text.digits[text.length - 2] - '0') * 10 +
                                            (text.digits[text.length - 1] - '0') + static_cast<int>(step)
                                      : 100;
             last_two < 100) {
    // Most steps change the last two digits alone.
    std::memcpy(text.digits + text.length - 2,
                number_text::kTwoDigits.data() + 2 * static_cast<size_t>(last_two), 2);
  } else {
    int carry = static_cast<int>(step);
    for (int at = text.length - 1; carry != 0; --at) {
      if (at < 0) {  // one digit more, in front
        std::memmove(text.digits + 1, text.digits, static_cast<size_t>(text.length));
        text.digits[0] = '0';
        ++text.length;
        at = 0;
      }
      const int sum = text.digits[at] - '0' + carry;
      text.digits[at] = static_cast<char>('0' + sum % 10);
      carry = sum / 10;
    }
  }
  before = value;
  return text;
}
