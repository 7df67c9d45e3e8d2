#include "chart/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

std::string Appended(int64_t value) {
  SvgText text;
  text += "x";
  AppendInt(text, value);
  text += "y";
  return std::string(text.view());
}

// The digits are counted from the number's bits before they are written:
// the cases either side of each power of ten, and past 32 bits, show a
// count one off as a lost or a stray digit.
TEST(NumberTextTest, EveryNumberIsWrittenWithItsOwnDigitsOnly) {
  const int64_t values[] = {0,
                            1,
                            9,
                            10,
                            99,
                            100,
                            999,
                            1000,
                            65535,
                            99999,
                            100000,
                            417824,
                            999999999,
                            1000000000,
                            4294967295,
                            4294967296,
                            -1,
                            -20,
                            -4294967295,
                            -4294967296,
                            std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int64_t>::min()};
  for (const int64_t value : values) {
    EXPECT_EQ(Appended(value), "x" + std::to_string(value) + "y") << value;
    const NumberText text = MakeNumberText(value);
    EXPECT_EQ(std::string(text.digits, static_cast<size_t>(text.length)), std::to_string(value));
  }
}

TEST(NumberTextTest, AKeptTextIsMadeOnceAndAppendedAsMade) {
  NumberText kept;
  EXPECT_EQ(MadeNumberText(kept, 1612).length, 4);
  // Made already: a later value does not change it.
  MadeNumberText(kept, 7);
  SvgText text;
  AppendNumberText(text, kept);
  text += ' ';
  AppendNumberText(text, MakeNumberText(-3));
  EXPECT_EQ(text.view(), "1612 -3");
}

// A text carried from the one before: each step from each start, across
// a power of ten (a digit more in front) and a carry through every digit,
// gives the digits the number has; a step back or a long one is made anew.
TEST(NumberTextTest, ASteppedTextHasTheDigitsOfTheNumberItIsNow) {
  const int64_t starts[] = {-1, 0, 5, 84, 91, 999, 9984, 99999, 123456, 4294967290};
  const int64_t steps[] = {0, 1, 9, 16, 80, 99, 100, 1000, -1, -16};
  for (const int64_t start : starts) {
    for (const int64_t step : steps) {
      NumberText text;
      int64_t before = -1;
      if (start >= 0) SteppedNumberText(text, before, start);
      const int64_t value = std::max<int64_t>(start, 0) + step;
      if (value < 0) continue;
      SteppedNumberText(text, before, value);
      EXPECT_EQ(std::string(text.digits, static_cast<size_t>(text.length)), std::to_string(value))
          << start << " + " << step;
      EXPECT_EQ(before, value);
    }
  }
  // Row after row, as a picture's rows go.
  NumberText text;
  int64_t before = -1;
  for (int64_t y = 12; y < 200000; y += 16) {
    SteppedNumberText(text, before, y);
    ASSERT_EQ(std::string(text.digits, static_cast<size_t>(text.length)), std::to_string(y));
  }
}

}  // namespace
