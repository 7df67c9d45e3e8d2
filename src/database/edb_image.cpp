#include "database/edb_image.h"

namespace {

// Month-day numbers that mark a year alone or a qualified year.
constexpr int kYearAloneMonth = 2, kBeforeMonth = 4, kCircaMonth = 6, kAfterMonth = 9,
              kEstimatedMonth = 11, kMarkerDay = 31;

}  // namespace

std::array<uint8_t, 3> PackImageDate(const ImageDate& date) {
  int month = date.month, day = date.day;
  switch (date.qualifier) {
    case DateQualifier::kNone:
      if (month == 0) month = kYearAloneMonth, day = kMarkerDay;
      break;
    case DateQualifier::kCirca:
      month = kCircaMonth, day = kMarkerDay;
      break;
    case DateQualifier::kBefore:
      month = kBeforeMonth, day = kMarkerDay;
      break;
    case DateQualifier::kAfter:
      month = kAfterMonth, day = kMarkerDay;
      break;
    case DateQualifier::kEstimated:
      month = kEstimatedMonth, day = kMarkerDay;
      break;
  }
  const int month_of_decade = 12 * (date.year % 10) + (month - 1);
  return {static_cast<uint8_t>(date.year / 10),
          static_cast<uint8_t>(month_of_decade << 1 | (day >> 4 & 1)),
          static_cast<uint8_t>((day & 0x0F) << 4)};
}
