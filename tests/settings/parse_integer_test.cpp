// The one conversion of setting values to numbers.
#include "settings/parse_integer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ParseIntegerTest, Table) {
  struct Case {
    std::string text;
    bool ok;
    int32_t value;
  };
  // The limits depend on the sign: -$80000000 is the lowest 32-bit value and passes, while
  // $80000000 is one above the highest and fails. That lowest value is written as -2147483647 - 1
  // because C++ reads 2147483648 as a literal of its own, too large for a 32-bit int, before it
  // applies the minus.
  const std::vector<Case> cases = {
      {"0", true, 0},
      {"1800", true, 1800},
      {"0007", true, 7},
      {"   12", true, 12},
      {"+7", true, 7},
      {"-50", true, -50},
      {"  -50", true, -50},
      {"$10", true, 16},
      {"$ff", true, 255},
      {"$FF", true, 255},
      {"$aB", true, 171},
      {"-$10", true, -16},
      {"+$7FFFFFFF", true, 2147483647},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, -2147483647 - 1},
      {"-$80000000", true, -2147483647 - 1},
      {"", false, 0},
      {"   ", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"$", false, 0},
      {"-$", false, 0},
      {"12 ", false, 0},  // a trailing blank is no part of a number
      {"1 2", false, 0},
      {"1800x", false, 0},
      {"$G", false, 0},
      {"ff", false, 0},
      {"0x10", false, 0},
      {"1e3", false, 0},
      {"+-1", false, 0},
      {"- 1", false, 0},
      {"\t1", false, 0},  // only blanks are skipped
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"$80000000", false, 0},
      {"99999999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    // No row expects 12345, so a failed conversion that left the value alone would show: failure
    // must set it to 0.
    int32_t value = 12345;
    EXPECT_EQ(ParseInteger(c.text, value), c.ok);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
