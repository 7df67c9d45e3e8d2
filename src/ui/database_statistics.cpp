#include "ui/database_statistics.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace {

// The first row below the statistics box (rows 9 to 19).
constexpr int kBelowStatisticsRow = 20;

// The room to the 16-bit limit of a count.
constexpr uint16_t kMaxCount = 0xFFFF;

struct StatisticsLine {
  const char* label;
  uint16_t DatabaseHeader::*count;
};
constexpr StatisticsLine kStatistics[] = {
    {"Data version    : ", &DatabaseHeader::DataVersion},
    {"Double date year: ", &DatabaseHeader::DoubleDateYear},
    {"Subject count   : ", &DatabaseHeader::SubjectCount},
    {"Name count      : ", &DatabaseHeader::NameCount},
    {"Place count     : ", &DatabaseHeader::PlaceCount},
    {"Marriage count  : ", &DatabaseHeader::MarriageCount},
    {"Text count      : ", &DatabaseHeader::TextCount},
    {"Footnote count  : ", &DatabaseHeader::FootnoteCount},
};
// The counts whose room to the 16-bit limit is shown as "Spares".
constexpr uint16_t DatabaseHeader::*kSpareCounts[] = {
    &DatabaseHeader::SubjectCount, &DatabaseHeader::NameCount,
    &DatabaseHeader::PlaceCount,   &DatabaseHeader::MarriageCount,
    &DatabaseHeader::TextCount,    &DatabaseHeader::FootnoteCount,
};

std::string RightAligned5(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%5u", value);
  return text;
}

// The name without its directories, DOS and Linux ones alike.
std::string TitleOf(const std::string& database_name) {
  size_t last = database_name.find_last_of("\\/");
  return last == std::string::npos ? database_name : database_name.substr(last + 1);
}

// The title is centred over the 32 columns of the box, followed by ":".
// A title of 32 characters or more has no centred place: it starts at column
// 1, cut to its first 31 characters so that it and the ":" fill line 1
// exactly and never run into the lines below.
void WriteTitle(TextScreen& screen, std::string title) {
  constexpr int kBoxWidth = 32;
  int column = kBoxWidth / 2 - static_cast<int>(title.size() / 2);
  if (column < 1) {
    column = 1;
    title.resize(kBoxWidth - 1);
  }
  GotoXY(screen, column, 1);
  WriteText(screen, title);
  WriteText(screen, ":");
}

}  // namespace

void ShowDatabaseInfo(Console& console, const Database& db, const std::string& database_name) {
  TextScreen& screen = console.screen;
  const Palette& palette = console.palette;

  // The counts of the header read when the database was opened: for a
  // GEDCOM file, those of the database converted from it.
  const DatabaseHeader& header = db.header;
  FullScreenWindow(console);
  SetBackground(screen, 0);
  ClearWindow(screen);
  ShowStatus(console, " Reading database ");

  CenteredWindow(console, 9, 11, 34);
  SetBackground(screen, palette.BackgroundColor);
  ClearWindow(screen);
  FullScreenWindow(console);
  CenteredWindow(console, 10, 9, 32);
  SetTextColor(screen, palette.NormalColor);
  ClearWindow(screen);

  SetTextColor(screen, palette.HighlightColor);
  WriteTitle(screen, NameAsCp437(TitleOf(database_name)));

  SetTextColor(screen, palette.NormalColor);
  int line = 2;
  for (const StatisticsLine& statistic : kStatistics) {
    GotoXY(screen, 1, line++);
    WriteText(screen, statistic.label);
    WriteText(screen, RightAligned5(header.*statistic.count));
  }

  SetTextColor(screen, palette.HighlightColor);
  GotoXY(screen, 26, 3);
  WriteText(screen, "Spares");
  line = 4;
  for (uint16_t DatabaseHeader::*count : kSpareCounts) {
    GotoXY(screen, 26, line++);
    WriteText(screen, RightAligned5(kMaxCount - header.*count));
  }

  // The program box is 50 columns wide; a 40-column screen gets it over its
  // whole width instead, as a window that does not fit would be ignored and
  // the clearing would wipe the whole screen.
  FullScreenWindow(console);
  SetTextColor(screen, palette.NormalColor);
  CenteredWindow(console, 3, 3, static_cast<uint8_t>(std::min(50, console.ScreenCols)));
  ClearWindow(screen);
  GotoXY(screen, 13, 2);
  WriteText(screen, "Program ");
  WriteText(screen, ProgramName);
  WriteText(screen, " Version ");
  WriteText(screen, ProgramVersion);
  FullScreenWindow(console);

  // A GEDCOM file that was not read whole says so on the row below the box,
  // which stays as it is.
  if (db.lines_passed_over > 0) {
    const std::string note = std::to_string(db.lines_passed_over) +
                             (db.lines_passed_over == 1 ? " line passed over" : " lines passed over");
    const int cols = console.ScreenCols;
    GotoXY(screen, std::max(1, (cols - static_cast<int>(note.size())) / 2 + 1), kBelowStatisticsRow);
    SetTextColor(screen, palette.NormalColor);
    WriteText(screen, note);
  }
}

