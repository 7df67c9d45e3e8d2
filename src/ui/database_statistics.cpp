#include "ui/database_statistics.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/cp437.h"

namespace {

// The first row below the statistics box (rows 9 to 19).
constexpr int kBelowStatisticsRow = 20;
// The box's text window is 32 columns wide: a line stops short of its
// last column, where the window would wrap and scroll.
constexpr size_t kLongestLine = 31;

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

// The line below the box ends before the column of the first person's name.
constexpr int kBelowStatisticsLastColumn = 59;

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

// The counts of the header and, highlighted, the room each area has left.
void WriteEdbStatistics(TextScreen& screen, const Palette& palette, const DatabaseHeader& header) {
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
    WriteText(screen, RightAligned5(static_cast<unsigned>(kMaxCount - header.*count)));
  }
}

// What the file says of itself, and what it holds: its own counts, those
// of a file too large for one image too.
void WriteGedcomStatistics(TextScreen& screen, const GedcomSource& source) {
  const auto count = [](size_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%7zu", value);
    return std::string(text);
  };
  // The names are counted in the image: a large file's are not known yet.
  std::string names;
  if (!source.index) {
    size_t named = 0;
    for (const KeptName& name : source.names)
      named += name.given.length != 0 || name.surname.length != 0 || name.suffix.length != 0;
    names = count(named);
  }
  const std::string lines[] = {
      "Written by       : " + Utf8ToCp437(source.header.source),
      "Its version      : " + Utf8ToCp437(source.header.source_version),
      "GEDCOM version   : " + Utf8ToCp437(source.header.gedcom_version),
      "Character set    : " + Utf8ToCp437(source.header.charset),
      "Individuals      : " + count(source.individuals),
      "Families         : " + count(source.families),
      "Names            : " + names,
      "Lines passed over: " + count(source.lines_passed_over),
  };
  int line = 2;
  for (std::string text : lines) {
    if (text.size() > kLongestLine) text.resize(kLongestLine);
    GotoXY(screen, 1, line++);
    WriteText(screen, text);
  }
}

}  // namespace

void ShowDatabaseInfo(Console& console, const Database& db, const GedcomSource& source,
                      const std::string& database_name) {
  TextScreen& screen = console.screen;
  const Palette& palette = console.palette;

  // The counts of the header read when the database was opened.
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

  if (source.gedcom) {
    WriteGedcomStatistics(screen, source);
  } else {
    WriteEdbStatistics(screen, palette, header);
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

  ShowBelowStatistics(console, source);
}

void ShowBelowStatistics(Console& console, const GedcomSource& source) {
  // The generations of the first person's ancestors that found no room in
  // the image of a large file are said on the row below the box, which
  // stays as it is.
  if (source.generations_left_out == 0) return;
  const size_t left_out = source.generations_left_out;
  const std::string note = "at least " + std::to_string(left_out) +
                           (left_out == 1 ? " generation left out" : " generations left out");
  TextScreen& screen = console.screen;
  const int cols = console.ScreenCols;
  const int size = static_cast<int>(note.size());
  int column = std::max(1, (cols - size) / 2 + 1);
  if (column + size - 1 > kBelowStatisticsLastColumn)
    column = std::max(1, kBelowStatisticsLastColumn - size + 1);
  // In the colours of the statistics, whatever the prompt left; the cursor
  // and the colours are given back.
  const int x = WhereX(screen), y = WhereY(screen);
  const int text_color = TextColorOf(screen), background = BackgroundOf(screen);
  FullScreenWindow(console);
  GotoXY(screen, column, kBelowStatisticsRow);
  SetTextColor(screen, console.palette.NormalColor);
  SetBackground(screen, console.palette.BackgroundColor);
  WriteText(screen, note);
  SetTextColor(screen, text_color);
  SetBackground(screen, background);
  GotoXY(screen, x, y);
}
