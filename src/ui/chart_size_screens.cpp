/*
 * Shows how many lines a chart takes, reports one that is too large, and shows progress while it
 * is written. The report either ends the program or returns after a yes, so a caller that gets
 * control back goes on with the chart that draws repeated ancestors once. Progress keeps its times
 * in ChartProgress, which StartChartProgress must set before the first ShowChartProgress.
 */
#include "ui/chart_size_screens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/program_end.h"

namespace {

constexpr int kLinesBoxRow = 17;  // below the start year, above the first person shown
constexpr int kMessageRow = 24;

// Progress shows once the chart has taken this long, and then this often.
constexpr auto kProgressAfter = std::chrono::seconds(1);
constexpr auto kProgressEvery = std::chrono::milliseconds(250);

std::string Number(uint64_t n) { return std::to_string(n); }

std::string LinesText(const ChartSize& size) {
  return (size.at_least ? "at least " : "") + Number(size.lines) + " lines";
}

std::string BytesText(const ChartSize& size) {
  return (size.at_least ? "at least " : "") + Number(size.bytes) + " bytes";
}

// Also the text by which ClearWhatNoLongerHolds finds its row again, so it must begin that row.
constexpr char kNothingWritten[] = "Nothing was written. Smaller charts:";

// The chart is drawn after all, with repeated ancestors once: from "Nothing
// was written." down, the rows (the smaller charts, the question) no longer
// hold; what the chart takes now stands there instead.
void ClearWhatNoLongerHolds(Console& console, const ChartSize& once) {
  // The row is searched for by its text because the lines written after it can scroll it up. If no
  // row matches, the screen stays as it is.
  TextScreen& screen = console.screen;
  std::vector<uint8_t> scratch;
  for (int y = 1; y <= kScreenRows; ++y) {
    if (RowText(screen, y, scratch).rfind(kNothingWritten, 0) != 0) continue;
    // The window limits the clearing to this row and those below; the full screen is restored
    // before the new line is written.
    SetWindow(screen, 1, y, console.ScreenCols, kScreenRows);
    ClearWindow(screen);
    FullScreenWindow(console);
    GotoXY(screen, 1, y);
    WriteText(screen, "Repeated ancestors drawn once: " + Number(once.lines) + " lines.");
    return;
  }
}

}  // namespace

void ShowChartLines(Console& console, const ChartSize& size) {
  ShowResultBox(console, kLinesBoxRow, kLinesBoxRow, "Lines: " + Number(size.lines));
}

void ReportChartTooLarge(Console& console, const ChartSize& size, const SizeLimits& limits,
                         SizeVerdict verdict, const ChartSize* once) {
  FullScreenWindow(console);
  TextScreen& screen = console.screen;
  GotoXY(screen, 1, kMessageRow);
  WriteLine(screen);
  const std::string need = "The chart would need " + LinesText(size) + ", " + BytesText(size) + ";";
  const std::string limit =
      verdict == SizeVerdict::kTooManyLines
          ? "the limit is " + Number(limits.max_lines) + " lines (l=, MAXLINES)."
          : "the output's file system has " + Number(limits.room) + " bytes free.";
  WriteLine(screen, "\a" + need);
  WriteLine(screen, "  " + limit);
  // The same report as a single line, for ending the program.
  const std::string error_line = need + " " + limit + " Nothing was written (r=O, g=, l=).";
  WriteLine(screen, kNothingWritten);
  if (once != nullptr) {
    WriteLine(screen, "  r=O draws repeated ancestors once: " + Number(once->lines) + " lines,");
  } else {
    WriteLine(screen, "  r=O draws repeated ancestors once,");
  }
  WriteLine(screen, "  g=N draws N generations, a larger l=N allows N lines.");
  // Past this point `once` is not null, which the last line of the function relies on.
  if (once == nullptr || !console.keyboard.raw) EndProgramReporting(kStatusStopped, error_line);

  WriteText(screen, "Draw repeated ancestors once instead (Y/N)? ");
  // Set only while the answer is awaited, and cleared as soon as ReadLine returns.
  console.keyboard.unanswered = error_line;
  const std::string answer = ReadLine(console);
  console.keyboard.unanswered.clear();
  // An empty answer counts as no.
  if (answer.empty() || (answer[0] != 'Y' && answer[0] != 'y'))
    EndProgramReporting(kStatusStopped, error_line);
  ClearWhatNoLongerHolds(console, *once);
}

void StartChartProgress(ChartProgress& progress) {
  progress.started = std::chrono::steady_clock::now();
  progress.shown = progress.started;
  progress.showing = false;
}

void ShowChartProgress(Console& console, ChartProgress& progress, uint64_t lines_written,
                       uint64_t chart_lines) {
  const auto now = std::chrono::steady_clock::now();
  if (now - progress.started < kProgressAfter) return;
  // The first display doesn't wait for the interval, as `showing` is still false.
  if (progress.showing && now - progress.shown < kProgressEvery) return;
  progress.showing = true;
  progress.shown = now;
  // A chart of no lines counts as complete, which avoids dividing by zero. The share is capped at
  // 1 and the percentage cut down: 150 of 400 lines show as 37%.
  const double share = chart_lines == 0 ? 1.0 : static_cast<double>(lines_written) / chart_lines;
  const int percent = static_cast<int>(std::min(share, 1.0) * 100);
  ShowStatusProgress(console, "Building chart " + std::to_string(percent) + "%");
}
