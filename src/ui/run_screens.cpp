#include "ui/run_screens.h"

void ShowControlBreakHint(Console& console) {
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
  WriteLine(console.screen, message);
}

std::string NobodyInChartYearsMessage(int16_t first_year, int16_t last_year, bool any_year,
                                      int16_t earliest, int16_t latest) {
  std::string message = "Nobody falls in the chart's years " + std::to_string(first_year) +
                        " to " + std::to_string(last_year) + "; ";
  if (!any_year) return message + "none of its persons has a year.";
  if (earliest == latest) return message + "persons are of " + std::to_string(earliest) + ".";
  return message + "persons are of " + std::to_string(earliest) + " to " +
         std::to_string(latest) + ".";
}
