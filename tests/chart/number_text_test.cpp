#include "chart/number_text.h"

#include <gtest/gtest.h>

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

}  // namespace
