// GEDCOM dates as database event dates: "12 MAR 1950", "MAR 1950", "1950";
// ABT, CAL (circa), EST (estimated), BEF (before), AFT (after); BET x AND y,
// FROM x TO y and FROM x (circa x), TO y (before y); INT x (phrase) as x; a
// dual year 1710/11 as 1710. The Gregorian and Julian calendars only.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "database/edb_image.h"

// The date of a DATE value, or nothing for a phrase, another calendar, a
// year before 0 or after 2559, or a value that is no date. A day the month
// does not have (31 APR, 29 FEB of a year that is not a leap year) is left
// out, keeping month and year.
std::optional<ImageDate> ParseGedcomDate(std::u32string_view value);

// The same for a value whose characters are bytes: every byte above 0x7F
// stands for a character that is in no keyword, month or number. Parsed in
// place, without copying the value.
std::optional<ImageDate> ParseGedcomDateBytes(std::string_view value);

// What reading a DATE value in place found.
enum class GedcomDateRead {
  kDate,      // the date, as ParseGedcomDateBytes reads it
  kNoDate,    // no date, as ParseGedcomDateBytes reads it
  kNotAscii,  // a byte above 0x7F: the value is to be decoded and read by ParseGedcomDate
};

// The date of a DATE value that is in ASCII, read in place: for the importer,
// which sees every date of a file and most of them in ASCII. `date` is set
// for kDate alone.
GedcomDateRead ReadGedcomDate(std::string_view value, ImageDate& date);

// The packed form (PackImageDate) of the date of a DATE value of the forms
// most dates have, "12 MAR 1950" or "2 MAR 1950", a dual year "1710/11" in
// either, or a year of four digits alone, "1950", read in place; false,
// `packed` left as it was, for any other value,
// which ReadGedcomDate reads. For the importer, which packs every date it
// keeps. `too_late`, when given, says whether the value was of that form
// but of a year past the packed form's: no date, as ReadGedcomDate finds
// too, known without the general reading.
bool PackCommonGedcomDate(std::string_view value, std::array<uint8_t, 3>& packed,
                          bool* too_late = nullptr);
