// The small screens of a run around the dialogs: the Control-Break hint, the
// mode box of the right-hand column, and the message an end leaves.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart/chart_state.h"
#include "database/database_file.h"
#include "settings/settings.h"
#include "ui/console.h"

constexpr std::array<const char*, 2> ModeName = {"Normal ", "Reverse"};

// "To quit use Control-Break" in a box at the left, rows 10 to 13 (on one
// line, row 21, of a 40-column screen).
void ShowControlBreakHint(Console& console);

// "Mode: " and the mode's name on row 12 of the right-hand column.
void ShowMode(Console& console, uint8_t mode);

// The chart's years and the years of its persons, when nobody stood within
// them: "Nobody falls in the chart's years ...", at row 24 as an end's
// message. The chart's years are named from the earlier to the later,
// whichever way the chart runs. `earliest` and `latest` only when
// `any_year`.
std::string NobodyInChartYearsMessage(int16_t first_year, int16_t last_year, bool any_year,
                                      int16_t earliest, int16_t latest);

// What a finished chart does not show, from row 24 on, one line each: what
// was said before it of the persons outside its years (`said_before`, when
// not empty); that nobody falls in its years; how many persons another's text covered there,
// naming the first few ("Rudolph I under Albert IV, line 3"); how many
// mothers' lines stand apart for a marriage without a year.
void ShowAfterChart(Console& console, const Database& db, const Settings& settings,
                    ChartState& chart, const std::string& said_before = "");

// The message of an end (a run-time error, the end of input) at column 1 of
// row 24 of the whole screen, in the current colours, then a line end; cut
// to the row.
void ShowEndMessage(Console& console, const std::string& message);
