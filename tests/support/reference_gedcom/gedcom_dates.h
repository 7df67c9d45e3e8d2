// GEDCOM dates as database event dates: "12 MAR 1950", "MAR 1950", "1950";
// ABT, CAL (circa), EST (estimated), BEF (before), AFT (after); BET x AND y,
// FROM x TO y and FROM x (circa x), TO y (before y); INT x (phrase) as x; a
// dual year 1710/11 as 1710. The Gregorian and Julian calendars only.
#pragma once

#include <optional>
#include <string_view>

#include "database/edb_image.h"

namespace reference_gedcom {

// The date of a DATE value, or nothing for a phrase, another calendar, a
// year before 0 or after 2559, or a value that is no date.
std::optional<ImageDate> ParseGedcomDate(std::u32string_view value);

}  // namespace reference_gedcom
