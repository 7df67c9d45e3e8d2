// A database image built in memory: plain descriptions of persons and
// marriages laid out as the bytes of a ROOTS database file (header, subject
// area, name area, marriage area), for the reader to read like a file. Each
// person has a birth (event type 0) and a christening (type 1), each
// marriage its wedding (type 25), each with a date or none.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

struct ImagePerson {
  uint16_t record_number = 0;  // the number the user names the person by: unique, not 0
  uint16_t father = 0;         // subject numbers (1-based positions), 0 = none
  uint16_t mother = 0;
  bool female = false;
  std::array<std::u32string, 5> name_parts;  // "" = an empty part
  uint8_t name_order = 0;                    // the name order code: which parts are the surname
  std::optional<ImageDate> birth;
  std::optional<ImageDate> christening;
};

struct ImageMarriage {
  uint16_t husband = 0;  // subject numbers, 0 = none
  uint16_t wife = 0;
  std::optional<ImageDate> wedding;
};

// The three bytes of the packed form of `date`.
std::array<uint8_t, 3> PackImageDate(const ImageDate& date);

// The bytes of the database file, with double-date year 0 (no date is
// written with double years). At most 65,535 persons and marriages. False
// when the names need more room than the name area has.
bool BuildDatabaseImage(const std::vector<ImagePerson>& persons,
                        const std::vector<ImageMarriage>& marriages, std::vector<uint8_t>& image);
