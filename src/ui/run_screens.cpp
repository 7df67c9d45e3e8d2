#include "ui/run_screens.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/chart_memo.h"
#include "chart/name_cells.h"
#include "chart/years_columns.h"
#include "database/names.h"
#include "database/whole_names.h"
#include "platform/cp437.h"
#include "platform/utf8.h"

void ShowControlBreakHint(Console& console) {
  if (console.ScreenCols < 80) {
    // A 40-column screen has the statistics where the box would stand: the
    // hint takes the free row above the prompt instead.
    FullScreenWindow(console);
    GotoXY(console.screen, 1, 21);
    WriteText(console.screen, "To quit use Control-Break");
    return;
  }
  SetWindow(console.screen, 1, 10, 17, 13);
  ClearWindow(console.screen);
  WriteLine(console.screen);
  WriteLine(console.screen, "  To quit use");
  WriteLine(console.screen, " Control-Break");
  FullScreenWindow(console);
}

namespace {

constexpr int kModeBoxRow = 12;

}  // namespace

void ShowMode(Console& console, uint8_t mode) {
  ShowResultBox(console, kModeBoxRow, kModeBoxRow, std::string("Mode: ") + ModeName[mode & 1]);
}

void ShowEndMessage(Console& console, const std::string& message) {
  FullScreenWindow(console);
  GotoXY(console.screen, 1, 24);
  // Row 24 may still hold the request of a prompt.
  ClearToEndOfLine(console.screen);
  // One row, that nothing above it scrolls away; standard error has it whole.
  WriteLine(console.screen, std::string_view(message).substr(0, console.ScreenCols - 1));
}

std::string NobodyInChartYearsMessage(int16_t first_year, int16_t last_year, bool any_year,
                                      int16_t earliest, int16_t latest) {
  if (first_year > last_year) std::swap(first_year, last_year);
  std::string message = "Nobody falls in the chart's years " + std::to_string(first_year) +
                        " to " + std::to_string(last_year) + "; ";
  if (!any_year) return message + "none of its persons has a year.";
  if (earliest == latest) return message + "persons are of " + std::to_string(earliest) + ".";
  return message + "persons are of " + std::to_string(earliest) + " to " +
         std::to_string(latest) + ".";
}

namespace {

// The first given name a person is shown by in the chart, in UTF-8, "?" for
// none: a GEDCOM file's as it writes it, in any script, as the first
// person's box shows his name.
std::string ShownName(ChartState& chart, const Database& db, SubjectNumber subject) {
  if (const std::optional<WholeName> whole =
          chart.gedcom ? WholeNameOf(*chart.gedcom, subject) : std::nullopt) {
    const std::string name = NameAsShown(FirstGivenWord(whole->given));
    return name.empty() ? "?" : name;
  }
  SubjectRecord record;
  ReadSubject(db, record, IndexOf(subject));
  uint8_t buffer[kMaxJoinedLength];
  const NameChars name = FirstGivenName(chart.memo, db, record, subject, buffer);
  if (name.length == 0) return "?";
  return Cp437ToUtf8Text(
      std::string_view(reinterpret_cast<const char*>(name.chars), static_cast<size_t>(name.length)));
}

std::string CoveredPersonsMessage(ChartState& chart, const Database& db) {
  const CoveredPersons& covered = chart.covered;
  std::string message = std::to_string(covered.count) +
                        (covered.count == 1 ? " person is" : " persons are") +
                        " covered by another's name in the chart: ";
  const uint64_t named = std::min<uint64_t>(covered.count, CoveredPersons::kFirstKept);
  for (uint64_t i = 0; i < named; ++i) {
    const CoveredPerson& person = covered.first[i];
    if (i > 0) message += "; ";
    message += ShownName(chart, db, person.person) + " under " + ShownName(chart, db, person.by) +
               ", line " + std::to_string(person.line);
  }
  return message + (covered.count > named ? "; ..." : ".");
}

std::string UnjoinedMothersMessage(uint64_t count) {
  if (count == 1) return "1 mother's line stands apart: her marriage has no year; u=C joins it.";
  return std::to_string(count) +
         " mothers' lines stand apart: their marriages have no year; u=C joins them.";
}

}  // namespace

void ShowAfterChart(Console& console, const Database& db, const Settings& settings,
                    ChartState& chart, const std::string& said_before) {
  std::vector<std::string> messages;
  if (!said_before.empty()) messages.push_back(said_before);
  const YearsPlaced& placed = chart.placed;
  if (settings.MaxCols > settings.LabelWidth && !placed.any_in_chart)
    messages.push_back(NobodyInChartYearsMessage(settings.StartYear,
                                                 AxisYear(settings, settings.MaxCols),
                                                 placed.any_year, placed.earliest, placed.latest));
  if (chart.covered.count > 0) messages.push_back(CoveredPersonsMessage(chart, db));
  if (chart.unjoined_mothers > 0) messages.push_back(UnjoinedMothersMessage(chart.unjoined_mothers));
  if (messages.empty()) return;
  // The last line ends on row 24, as a single message does, so that
  // nothing above scrolls away: the lines before it go up from there.
  // Each line ends with a line end, after a wrap too. The messages are
  // UTF-8: the names in them keep their letters.
  FullScreenWindow(console);
  TextScreen& screen = console.screen;
  int rows = 0;
  for (const std::string& message : messages)
    rows += LetterColumns(DecodedUtf8(message)) / screen.cols + 1;
  const int first_row = std::max(kScreenRows - rows, 1);
  for (int row = first_row; row < kScreenRows; ++row) {
    // A row may still hold the request of a prompt.
    GotoXY(screen, 1, row);
    ClearToEndOfLine(screen);
  }
  GotoXY(screen, 1, first_row);
  for (const std::string& message : messages) {
    WriteLetters(screen, message);
    WriteLine(screen);
  }
}
