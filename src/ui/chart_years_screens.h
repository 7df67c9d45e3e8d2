// The years a chart spans, settled before it is drawn: years a column that
// bring everybody in (y=A), the start year taken, offered (s=A) or asked
// for, and the word on the persons that fall outside the chart's years,
// with the question whether to draw them all instead.
#pragma once

#include <cstdint>
#include <string>

#include "chart/chart_years.h"
#include "settings/settings.h"
#include "ui/console.h"

// The message of s=A for a first person without a year.
constexpr char kNoYearToOfferMessage[] =
    "s=A: the first person has no year to start the chart from; give s= a year.";

// Settles YearsPerCol (y=A: the fewest that bring every person of `years`
// within the chart) and the start year, asked for, offered for the first
// person's `root_year` or given, rounded to YearsPerCol. Returns the start
// year as it was before rounding. s=A without a `root_year` ends the
// program (status 2).
int16_t SettleChartYears(Console& console, Settings& settings, const ChartYears& years,
                         int16_t root_year);

// When persons of `years` fall outside the chart's years, says so on row
// 24, with the setting that shows them all when there is one ("301 of 310
// persons fall outside 1890 to 1950; y=10 shows them all"). When more than
// half fall outside and the keyboard is a terminal, asks whether to use
// that setting instead; Y does. Returns what was said when the chart is
// drawn as it was set, else an empty text. `start` is the start year
// before rounding.
std::string TellPersonsOutside(Console& console, Settings& settings, const ChartYears& years,
                               int16_t root_year, int16_t start);
