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

// A count that does not fit the field is said in the line below the box.
constexpr char kTooLargeForField[] = "*****";
constexpr char kUnknownCount[] = "     ";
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

}  // namespace

void ShowDatabaseInfo(Console& console, const Database& db, const GedcomSource& source,
                      const std::string& database_name) {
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

  // A GEDCOM file too large for one image: its own counts where they fit;
  // its names are counted only in the image of the first person's ancestors.
  const bool indexed = source.index != nullptr;
  const auto count_text = [&](uint16_t DatabaseHeader::*count, bool spare) -> std::string {
    size_t value = header.*count;
    if (indexed) {
      if (count == &DatabaseHeader::SubjectCount) {
        value = source.individuals;
      } else if (count == &DatabaseHeader::MarriageCount) {
        value = source.families;
      } else if (count == &DatabaseHeader::NameCount) {
        return kUnknownCount;
      }
    }
    if (value > kMaxCount) return spare ? RightAligned5(0) : kTooLargeForField;
    return RightAligned5(static_cast<unsigned>(spare ? kMaxCount - value : value));
  };

  SetTextColor(screen, palette.NormalColor);
  int line = 2;
  for (const StatisticsLine& statistic : kStatistics) {
    GotoXY(screen, 1, line++);
    WriteText(screen, statistic.label);
    WriteText(screen, count_text(statistic.count, false));
  }

  SetTextColor(screen, palette.HighlightColor);
  GotoXY(screen, 26, 3);
  WriteText(screen, "Spares");
  line = 4;
  for (uint16_t DatabaseHeader::*count : kSpareCounts) {
    GotoXY(screen, 26, line++);
    WriteText(screen, count_text(count, true));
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
  // A GEDCOM file that was not read whole, counts too large for their
  // fields and generations left out are said on the row below the box,
  // which stays as it is.
  // The counts of the file in short words when the whole does not fit.
  const auto note_of = [&](bool short_counts) {
    std::string note;
    const auto add = [&](size_t count, const char* one, const char* many) {
      if (!note.empty()) note += "; ";
      note += std::to_string(count) + (count == 1 ? one : many);
    };
    if (source.lines_passed_over > 0)
      add(source.lines_passed_over, " line passed over", " lines passed over");
    if (source.individuals > kMaxCount)
      add(source.individuals, "", short_counts ? " indiv." : " individuals");
    if (source.families > kMaxCount)
      add(source.families, "", short_counts ? " fam." : " families");
    if (source.generations_left_out > 0)
      add(source.generations_left_out, " generation left out", " generations left out");
    return note;
  };
  std::string note = note_of(false);
  if (static_cast<int>(note.size()) > kBelowStatisticsLastColumn) note = note_of(true);
  if (note.empty()) return;
  TextScreen& screen = console.screen;
  if (static_cast<int>(note.size()) > kBelowStatisticsLastColumn)
    note.resize(kBelowStatisticsLastColumn);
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
