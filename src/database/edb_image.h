// Dates for a database image built in memory (a GEDCOM file converted): a
// plain date or qualified year, and the three bytes of its packed form as a
// ROOTS database file stores it.
#pragma once

#include <array>
#include <cstdint>

#include "database/event_dates.h"

// The packed form keeps the decade in one byte: years 0 to 2559.
constexpr int kLatestPackedYear = 2559;

// Qualified dates keep only their year (DateQualifier: event_dates.h).

struct ImageDate {
  int year = 0;   // 0 to kLatestPackedYear
  int month = 0;  // 1 to 12; 0 = the year alone
  int day = 0;    // 1 to the month's last day; 0 = no day
  DateQualifier qualifier = DateQualifier::kNone;
};

// The three bytes of the packed form of `date`.
std::array<uint8_t, 3> PackImageDate(const ImageDate& date);

// The packed form of a plain date: the year as its decade and its year
// within the decade (the form keeps them so), a month (1 to 12) and a day (0
// for none). PackImageDate's for one, and the GEDCOM importer's for the
// commonest dates, whose year it has in digits.
inline std::array<uint8_t, 3> PackDecadeDate(int decade, int year_of_decade, int month, int day) {
  const int month_of_decade = 12 * year_of_decade + (month - 1);
  return {static_cast<uint8_t>(decade),
          static_cast<uint8_t>(month_of_decade << 1 | (day >> 4 & 1)),
          static_cast<uint8_t>((day & 0x0F) << 4)};
}
