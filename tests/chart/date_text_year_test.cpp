// The year the chart takes from a packed date without writing its text is
// the year it would read from the text, for every packed date there is and
// for double-dating years at and around the edges of the dates' range.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "chart/years_columns.h"
#include "database/event_dates.h"

namespace {

TEST(DateTextYear, EveryPackedDateGivesTheYearOfItsText) {
  // Bits 0-3 of the third byte are not part of the date.
  for (uint16_t double_date_year : {0, 1, 999, 1000, 1752, 2560, 65535}) {
    int mismatches = 0;
    for (int b0 = 0; b0 < 256; ++b0) {
      for (int b1 = 0; b1 < 256; ++b1) {
        for (int b2 = 0; b2 < 256; b2 += 16) {
          const std::string text = DateText(static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                                            static_cast<uint8_t>(b2), double_date_year);
          int16_t year = -1;
          const bool has_text = DateTextYear(static_cast<uint8_t>(b0), static_cast<uint8_t>(b1),
                                             static_cast<uint8_t>(b2), double_date_year, year);
          if (has_text != !text.empty() || year != YearOfDateText(text)) {
            if (++mismatches <= 5)
              ADD_FAILURE() << "\"" << text << "\" (" << b0 << ", " << b1 << ", " << b2
                            << ", double dating to " << double_date_year << "): " << year;
          }
        }
      }
    }
    EXPECT_EQ(mismatches, 0) << "double dating to " << double_date_year;
  }
}

// A few by hand, so that the rule is seen: the thousands digit makes a year
// a number behind a word; a year alone is one with any number of digits.
TEST(DateTextYear, Examples) {
  struct Case {
    const char* what;
    uint8_t b0, b1, b2;
    int16_t year;
    bool has_text;
  };
  // b0 = year / 10, b1 = (month - 1 + 12 * (year % 10)) * 2 + day / 16,
  // b2 = (day % 16) << 4; double dating up to 1752.
  const Case cases[] = {
      {"12 Apr 1710", 171, 2 * 3, 0xC0, 1710, true},
      {"12 Mar 1710, written 1709/0", 171, 2 * 2, 0xC0, 1709, true},
      {"12 Jan 1711, written 1710/1", 171, 2 * 12, 0xC0, 1710, true},
      {"1711 alone (31 Feb)", 171, 2 * (1 + 12) + 1, 0xF0, 1711, true},
      {"950 alone", 95, 2 * 1 + 1, 0xF0, 950, true},
      {"Jan 950: n 950 is no number", 95, 0, 0x00, 0, true},
      {"circa 1650 (31 Jun)", 165, 2 * 5 + 1, 0xF0, 1650, true},
      {"no text: 0 Jan 0", 0, 0, 0, 0, false},
      {"no text: 0 Jan 1", 0, 2 * 12, 0, 0, false},
  };
  for (const Case& c : cases) {
    int16_t year = -1;
    EXPECT_EQ(DateTextYear(c.b0, c.b1, c.b2, 1752, year), c.has_text) << c.what;
    EXPECT_EQ(year, c.year) << c.what << ": " << DateText(c.b0, c.b1, c.b2, 1752);
  }
}

}  // namespace
