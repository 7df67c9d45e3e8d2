#include "database/edb_image.h"

namespace {

// Month-day numbers that mark a year alone or a qualified year.
constexpr int kYearAloneMonth = 2, kBeforeMonth = 4, kCircaMonth = 6, kAfterMonth = 9,
              kEstimatedMonth = 11, kMarkerDay = 31;

// The month and day that mark each qualifier, by its number; kNone keeps
// the date's own.
struct Marker {
  uint8_t month, day;
};
constexpr Marker kMarkers[] = {{0, 0},
                               {kCircaMonth, kMarkerDay},
                               {kBeforeMonth, kMarkerDay},
                               {kAfterMonth, kMarkerDay},
                               {kEstimatedMonth, kMarkerDay}};

}  // namespace

std::array<uint8_t, 3> PackImageDate(const ImageDate& date) {
  int month = date.month, day = date.day;
  if (date.qualifier != DateQualifier::kNone) {
    const Marker& marker = kMarkers[static_cast<size_t>(date.qualifier)];
    month = marker.month, day = marker.day;
  } else if (month == 0) {
    month = kYearAloneMonth, day = kMarkerDay;
  }
  return PackDecadeDate(date.year / 10, date.year % 10, month, day);
}
