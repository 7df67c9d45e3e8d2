// The one record of everything the user can choose about a chart, and its
// defaults. Its values come from the defaults, KORVA.INS, the command line and
// the prompts, each overriding the one before; a 0 or an empty name means
// "still to be asked for".
#pragma once

#include <cstdint>
#include <string>

enum ChartMode : uint8_t { kNormal = 0, kReverse = 1 };

// Whether an ancestor reached again is drawn again with all his ancestors,
// or drawn once in full and after that marked as drawn before. Unset until
// the database is open when nobody set it; it is then drawn as kRepeatAll.
enum RepeatMode : uint8_t { kRepeatAll = 0, kRepeatOnce = 1, kRepeatUnset = 0xFF };
// Whether a mother whose marriage has no date is joined to her child's line;
// unset as Repeats is, and drawn as kUndatedApart.
enum UndatedMode : uint8_t { kUndatedApart = 0, kUndatedJoined = 1, kUndatedUnset = 0xFF };
// MaxLines when nobody set it: the destination decides (kPrinterMaxLines
// for the printer, no limit otherwise).
constexpr int32_t kMaxLinesUnset = -1;
constexpr int32_t kPrinterMaxLines = 5000;
// The characters a text chart is written in: code page 437 with CR LF line
// ends, as on DOS, or UTF-8 with LF.
enum ChartCharset : uint8_t { kCharset437 = 0, kCharsetUtf8 = 1 };

// The five line-drawing characters of the chart (code page 437).
struct LineChars {
  uint8_t VerticalChar = 179;       // │ a connection crossing a line
  uint8_t ReverseCornerChar = 217;  // ┘ a connection arriving, Reverse mode
  uint8_t NormalCornerChar = 192;   // └ a connection arriving, Normal mode
  uint8_t BranchChar = 194;         // ┬ a connection leaving the child's line
  uint8_t HorizontalChar = 196;     // ─ runs
};

struct Settings {
  uint8_t Mode = kNormal;
  int16_t StartYear = 0;
  // s=A: the start year is the one the prompt offers, taken without asking
  // (StartYear stays 0 until then).
  bool StartYearOffered = false;
  std::string OutFileName;
  std::string DatabaseName;
  // The database's name was typed at its prompt rather than set (then the
  // chart heading names an .EDB database in capitals, as it always did).
  bool DatabaseNameTyped = false;
  uint16_t FirstPerson = 0;
  // The first person named by a GEDCOM cross-reference instead, as given
  // ("@I104@" or "I104"); FirstPerson is then 0. Empty for none.
  std::string FirstPersonXref;
  uint8_t YearsPerCol = 2;
  // y=A: YearsPerCol becomes the fewest years a column that bring every
  // person of the chart within its columns, before the start year is rounded.
  bool YearsPerColFitted = false;
  uint8_t MaxCols = 170;
  LineChars Chars;
  std::string PrinterInit;
  uint8_t LabelWidth = 11;
  bool Ahnentafel = false;  // print each person's Ahnentafel number in the label

  // How large the chart may grow.
  uint8_t Repeats = kRepeatUnset;
  uint8_t Generations = 0;           // generations drawn, the first person's one; 0 = all
  int32_t MaxLines = kMaxLinesUnset;  // lines the output may take; 0 = no limit
  uint8_t Undated = kUndatedUnset;

  // The characters of a text chart (c=, CHARSET).
  uint8_t Charset = kCharset437;
};

// The lines the chart output may take (0 = no limit): MaxLines, or when it
// was not set, what the destination allows (a printer's paper is finite).
inline int32_t MaxLinesFor(const Settings& settings, bool to_printer) {
  if (settings.MaxLines != kMaxLinesUnset) return settings.MaxLines;
  return to_printer ? kPrinterMaxLines : 0;
}

// Every field to its default, in one step.
void LoadDefaults(Settings& settings);

// Repeats and Undated where neither KORVA.INS nor the command line set
// them, by the kind of database: a GEDCOM file, exported by a program that
// seldom records a marriage's date and often reaches an ancestor twice,
// joins every mother's line (kUndatedJoined) and draws a repeated ancestor
// once (kRepeatOnce); an .EDB database keeps kUndatedApart and kRepeatAll.
void SettleDatabaseDefaults(Settings& settings, bool gedcom);

// Texts are length-counted strings of at most 255 characters.
constexpr size_t kMaxTextLength = 255;
