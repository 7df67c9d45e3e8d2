#include "ui/chart_years_screens.h"

#include <optional>
#include <utility>

#include "chart/years_columns.h"
#include "platform/program_end.h"
#include "ui/prompts.h"

namespace {

constexpr int kMessageRow = 24;

// The start year offered for the first person with `years_per_col` years a
// column (in Reverse mode it moves with them).
std::optional<int16_t> OfferFor(const Settings& settings, int16_t root_year,
                                uint8_t years_per_col) {
  Settings trial = settings;
  trial.YearsPerCol = years_per_col;
  return OfferedStartYear(trial, root_year);
}

// A setting that brings every person within the chart: its words ("y=10",
// "s=1960 y=10") and the settings it gives.
struct Showing {
  std::string words;
  Settings settings;
};

// Whether a person of the chart stands before its start year (later than
// it in Normal mode, earlier in Reverse mode): then no years a column show
// him where he belongs, another start year does.
bool AnyBeforeTheStart(const ChartYears& years, const Settings& settings) {
  if (years.counts.empty()) return false;
  return settings.Mode == kReverse ? years.counts.front().first < settings.StartYear
                                   : years.counts.back().first > settings.StartYear;
}

std::optional<Showing> SettingThatShowsAll(const Settings& settings, const ChartYears& years,
                                           int16_t root_year, int16_t start) {
  uint64_t outside = 0;
  Showing showing{"", settings};
  uint8_t per_column = 0;
  if (!AnyBeforeTheStart(years, settings))
    per_column = FittingYearsPerCol(years, settings, [&](uint8_t) { return start; }, outside);
  if (per_column != 0 && outside == 0) {
    showing.words = "y=" + std::to_string(per_column);
    showing.settings.YearsPerCol = per_column;
    showing.settings.StartYear = RoundedStartYear(start, per_column);
    return showing;
  }
  if (root_year == 0) return std::nullopt;
  // Another start year too: the one offered for the first person.
  per_column = FittingYearsPerCol(
      years, settings, [&](uint8_t p) { return *OfferFor(settings, root_year, p); }, outside);
  if (outside != 0) return std::nullopt;
  const int16_t offered = *OfferFor(settings, root_year, per_column);
  showing.words = "s=" + std::to_string(offered);
  if (per_column != settings.YearsPerCol) showing.words += " y=" + std::to_string(per_column);
  showing.settings.YearsPerCol = per_column;
  showing.settings.StartYear = RoundedStartYear(offered, per_column);
  return showing;
}

}  // namespace

int16_t SettleChartYears(Console& console, Settings& settings, const ChartYears& years,
                         int16_t root_year) {
  if (settings.StartYearOffered && root_year == 0)
    EndProgram(kStatusBadSetting, kNoYearToOfferMessage);
  uint64_t outside = 0;
  // y=A first, with the start year that will be offered: in Reverse mode
  // it moves with the years a column.
  if (settings.YearsPerColFitted && settings.StartYear == 0 && root_year != 0)
    settings.YearsPerCol = FittingYearsPerCol(
        years, settings, [&](uint8_t p) { return *OfferFor(settings, root_year, p); }, outside);
  const std::optional<int16_t> offered = OfferFor(settings, root_year, settings.YearsPerCol);
  const bool to_be_settled = settings.StartYear == 0;
  if (settings.StartYearOffered) settings.StartYear = *offered;
  const int16_t start = AskStartYear(console, settings, offered);
  // A start year given or typed: the years a column fitted to it.
  const bool offer_taken = to_be_settled && offered && start == *offered;
  if (settings.YearsPerColFitted && !offer_taken) {
    settings.YearsPerCol =
        FittingYearsPerCol(years, settings, [&](uint8_t) { return start; }, outside);
    settings.StartYear = RoundedStartYear(start, settings.YearsPerCol);
  }
  return start;
}

std::string TellPersonsOutside(Console& console, Settings& settings, const ChartYears& years,
                               int16_t root_year, int16_t start) {
  if (settings.MaxCols <= settings.LabelWidth || years.persons == 0) return "";
  const uint64_t outside = PersonsOutside(years, settings);
  if (outside == 0) return "";
  int16_t first = settings.StartYear;
  int16_t last = AxisYear(settings, settings.MaxCols);
  if (first > last) std::swap(first, last);
  std::string message = std::to_string(outside) + " of " + std::to_string(years.persons) +
                        (years.persons == 1 ? " person " : " persons ") +
                        (outside == 1 ? "falls" : "fall") + " outside " +
                        std::to_string(first) + " to " + std::to_string(last);
  const std::optional<Showing> showing = SettingThatShowsAll(settings, years, root_year, start);
  if (showing) message += "; " + showing->words + " shows them all";

  // The cursor goes back where it was: what the run writes later stands
  // where it always did.
  FullScreenWindow(console);
  TextScreen& screen = console.screen;
  const int x = WhereX(screen), y = WhereY(screen);
  // A question goes on row 24, the message above it: the answer's line end
  // then scrolls nothing.
  const bool asking = showing && 2 * outside > years.persons && console.keyboard.raw;
  GotoXY(screen, 1, asking ? kMessageRow - 1 : kMessageRow);
  ClearToEndOfLine(screen);
  WriteText(screen, message);
  bool instead = false;
  if (asking) {
    GotoXY(screen, 1, kMessageRow);
    ClearToEndOfLine(screen);
    WriteText(screen, "Use " + showing->words + " instead (Y/N)? ");
    const std::string answer = ReadLine(console);
    instead = !answer.empty() && (answer[0] == 'Y' || answer[0] == 'y');
    GotoXY(screen, 1, kMessageRow);
    ClearToEndOfLine(screen);
  }
  GotoXY(screen, x, y);
  if (!instead) return message;
  settings = showing->settings;
  return "";
}
