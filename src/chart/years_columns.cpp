#include "chart/years_columns.h"

#include <cstddef>

#include "chart/short_math.h"
#include "database/names.h"
#include "settings/parse_integer.h"

namespace {

// The year stands in the last five characters of a date text.
constexpr size_t kYearChars = 5;

// Estimated distance from a child's year to a parent's.
constexpr int16_t kMotherYearsBeforeChild = 27;
constexpr int16_t kFatherYearsBeforeChild = 32;

// The print column right after the label area, the one StartYear stands for.
int16_t FirstChartColumn(const Settings& settings) {
  return Add16(settings.LabelWidth, 1);
}

}  // namespace

int16_t YearOfDateText(std::string_view text) {
  size_t slash = text.find('/');
  if (slash != std::string_view::npos) text = text.substr(0, slash);
  if (text.size() > kYearChars) text = text.substr(text.size() - kYearChars);
  int32_t value = 0;
  if (!ParseInteger(text, value)) return 0;
  // Five characters can hold a number no 16-bit year can be ("99999",
  // "$FFFF"); no date text is written so. Such a text yields no year rather
  // than a wrapped one that would put the person at a year nobody wrote.
  if (value < INT16_MIN || value > INT16_MAX) return 0;
  return static_cast<int16_t>(value);
}

namespace {

// The packed date a person's year comes from: the birth's, or the
// christening's when the birth has none (or an empty one), `year` set to
// its year; null when neither gives one.
const uint8_t* DatingDate(EventSlotCache& cache, const SubjectRecord& record,
                          uint16_t double_date_year, bool gedcom, int16_t& year) {
  for (int event_type : {kBirthEvent, kChristeningEvent}) {
    const uint8_t* date = EventDateBytes(cache, record, event_type);
    if (date != nullptr &&
        DateTextYear(date[0], date[1], date[2], double_date_year, year, gedcom))
      return date;
  }
  return nullptr;
}

}  // namespace

int16_t DatedYear(EventSlotCache& cache, const SubjectRecord& record,
                  uint16_t double_date_year, bool gedcom) {
  int16_t year = 0;
  return DatingDate(cache, record, double_date_year, gedcom, year) != nullptr ? year : 0;
}

DateQualifier DatedYearQualifier(const SubjectRecord& record, uint16_t double_date_year,
                                 bool gedcom) {
  EventSlotCache own = OwnEventSlots(record);
  int16_t year = 0;
  const uint8_t* date = DatingDate(own, record, double_date_year, gedcom, year);
  return date != nullptr ? QualifierOfDate(date[0], date[1], date[2]) : DateQualifier::kNone;
}

void SetPersonYear(const SubjectRecord& record, int16_t dated_year, int16_t child_year,
                   PersonDating& dating) {
  dating.PersonYear = dated_year;
  if (dating.PersonYear != 0) {
    dating.YearMark = ' ';
    return;
  }
  if (child_year != 0) {
    dating.PersonYear = Sub16(child_year, IsFemale(record) ? kMotherYearsBeforeChild
                                                           : kFatherYearsBeforeChild);
    dating.YearMark = '*';
  }
  // Otherwise no year at all; the mark is left as it was, nobody shows it.
}

void DeriveYear(EventSlotCache& cache, const SubjectRecord& record, int16_t child_year,
                uint16_t double_date_year, PersonDating& dating, bool gedcom) {
  BuildEventSlots(cache, record);
  SetPersonYear(record, DatedYear(cache, record, double_date_year, gedcom), child_year, dating);
}

int16_t FirstPersonYear(const SubjectRecord& record, uint16_t double_date_year, bool gedcom) {
  EventSlotCache cache;
  PersonDating dating;
  DeriveYear(cache, record, 0, double_date_year, dating, gedcom);
  // The chart draws a negative year as none.
  return dating.PersonYear < 0 ? int16_t{0} : dating.PersonYear;
}

namespace {

constexpr int32_t kDecade = 10;
// The decades a 16-bit start year can hold.
constexpr int32_t kEarliestDecade = -32760;
constexpr int32_t kLatestDecade = 32760;

int32_t WithinStartYears(int32_t decade) {
  if (decade < kEarliestDecade) return kEarliestDecade;
  if (decade > kLatestDecade) return kLatestDecade;
  return decade;
}

int32_t DecadeAtOrAfter(int32_t year) {
  const int32_t rest = year % kDecade;
  return WithinStartYears(rest > 0 ? year - rest + kDecade : year - rest);
}

int32_t DecadeAtOrBefore(int32_t year) {
  const int32_t rest = year % kDecade;
  return WithinStartYears(rest < 0 ? year - rest - kDecade : year - rest);
}

}  // namespace

std::optional<int16_t> OfferedStartYear(const Settings& settings, int16_t person_year) {
  if (person_year == 0 || settings.YearsPerCol == 0) return std::nullopt;
  if (settings.Mode != kReverse) return static_cast<int16_t>(DecadeAtOrAfter(person_year));
  // Reverse: the years rise from the left edge, so he goes to the right of
  // the chart, his ancestors to the left of him, with room after his column
  // for any first given name.
  const int32_t last_column = settings.MaxCols - kMaxNameLength + 1;
  const int32_t columns_after_first = last_column - FirstChartColumn(settings);
  // A chart too narrow for that starts at the decade he stands in.
  if (columns_after_first <= 0) return static_cast<int16_t>(DecadeAtOrBefore(person_year));
  // Rounding to whole columns later moves the start back by less than a
  // column, which leaves him within that column.
  return static_cast<int16_t>(
      DecadeAtOrAfter(person_year - columns_after_first * settings.YearsPerCol));
}

bool InChartArea(const Settings& settings, int16_t column) {
  return settings.LabelWidth < column && column <= settings.MaxCols;
}

// The half column is added (Normal) or taken away (Reverse) only where the
// year is not later than StartYear, so that with two years a column each
// column p holds AxisYear(p) and the year after it on both sides.
int16_t PersonColumn(const Settings& settings, int16_t year) {
  int16_t start = settings.StartYear;
  int16_t per_column = settings.YearsPerCol;
  int16_t half = Div16(per_column, 2);
  int16_t offset;
  if (settings.Mode == kReverse) {
    offset = Sub16(year, start);
    if (year <= start) offset = Sub16(offset, half);
  } else {
    offset = Sub16(start, year);
    if (year <= start) offset = Add16(offset, half);
  }
  return Add16(Div16(offset, per_column), FirstChartColumn(settings));
}

// No half column here: a connection can stand one column off from a person
// of the same year, which is how charts have always been drawn.
int16_t ConnectorColumn(const Settings& settings, int16_t marriage_year) {
  int16_t start = settings.StartYear;
  int16_t offset = settings.Mode == kReverse ? Sub16(marriage_year, start)
                                             : Add16(Sub16(start, marriage_year), 1);
  return Add16(Div16(offset, settings.YearsPerCol), FirstChartColumn(settings));
}

int16_t AxisYear(const Settings& settings, int16_t position) {
  int16_t columns_in = Sub16(position, FirstChartColumn(settings));
  int16_t years_in = Mul16(columns_in, settings.YearsPerCol);
  return settings.Mode == kReverse ? Add16(settings.StartYear, years_in)
                                   : Sub16(settings.StartYear, years_in);
}
