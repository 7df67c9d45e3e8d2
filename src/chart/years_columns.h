// Where a person stands on the time axis: each person's year, from a dated
// event or estimated from the child's year, and the mapping between print
// positions and years in both modes. All arithmetic is 16-bit (short_math.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "database/event_dates.h"
#include "database/records.h"
#include "settings/settings.h"

// The subject's event types that date a person: birth, or else christening.
constexpr int kBirthEvent = 0;
constexpr int kChristeningEvent = 1;

// The year a date text ends in: the part before the first "/", its last five
// characters, read as ParseInteger reads a number; 0 when they are none.
int16_t YearOfDateText(std::string_view text);

struct PersonDating {
  int16_t PersonYear = 0;
  uint8_t YearMark = ' ';  // '*' when PersonYear is an estimate
};

// Sets PersonYear and YearMark for the subject in `record`, reached through a
// child of `child_year` (0 for the root).
void DeriveYear(EventSlotCache& cache, const SubjectRecord& record, int16_t child_year,
                uint16_t double_date_year, PersonDating& dating, bool gedcom = false);

// The two halves of DeriveYear. The year of the subject's own dates (birth,
// else christening) through the slot table in the cache, as it stands; 0
// when they give none.
// A GEDCOM file's dates (`gedcom`) give every year they hold (DateTextYear).
int16_t DatedYear(EventSlotCache& cache, const SubjectRecord& record, uint16_t double_date_year,
                  bool gedcom = false);
// What the date DatedYear takes its year from says of that year, read
// through the subject's own slot table.
DateQualifier DatedYearQualifier(const SubjectRecord& record, uint16_t double_date_year,
                                 bool gedcom = false);
// PersonYear and YearMark from that year, or estimated from the child's.
void SetPersonYear(const SubjectRecord& record, int16_t dated_year, int16_t child_year,
                   PersonDating& dating);

// The year the chart places `record` at as its first person (no child to
// estimate from): his own dates, read through a slot table built afresh as
// at the start of a chart; 0 when they give none.
int16_t FirstPersonYear(const SubjectRecord& record, uint16_t double_date_year,
                        bool gedcom = false);

// The start year offered for a first person of `person_year` (0: none, and
// nothing is offered): in Normal mode his year rounded up to a whole decade,
// so that he stands at the left edge; in Reverse mode the decade that puts
// him as far right as the chart lets him stand with room for a first given
// name (16 characters) after him (on a chart too narrow for that, the
// decade he stands in).
std::optional<int16_t> OfferedStartYear(const Settings& settings, int16_t person_year);

bool InChartArea(const Settings& settings, int16_t column);
int16_t PersonColumn(const Settings& settings, int16_t year);
int16_t ConnectorColumn(const Settings& settings, int16_t marriage_year);
int16_t AxisYear(const Settings& settings, int16_t position);
