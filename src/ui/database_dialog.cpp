#include "ui/database_dialog.h"

#include <algorithm>

#include <iterator>

#include "database/open_database.h"
#include "platform/cp437.h"

namespace {

// The last line names a GEDCOM file, which is read as well.
constexpr const char* kPrompt80[] = {
    " Please enter path\\filename of your Roots",
    " data base.  Example: ",
    "        C:\\ROOTS3\\JONES\\JONES ",
    "   or a GEDCOM file:  family/jones.ged ",
};
constexpr const char* kPrompt40[] = {
    " Please enter path\\filename of your",
    " ROOTS data base.  Example: ",
    "        C:\\ROOTS3\\JONES\\JONES ",
    "   or a GEDCOM file:  jones.ged ",
};

// The prompt window spans rows 13 to 23 over the whole width; the answer is
// typed at column 3 of its line 6.
std::string AskDatabaseName(Console& console, bool first_pass) {
  TextScreen& screen = console.screen;
  FullScreenWindow(console);
  CenteredWindow(console, 13, 11, static_cast<uint8_t>(console.ScreenCols));
  if (first_pass) ClearWindow(screen);
  const bool wide = console.ScreenCols >= 80;
  const auto& lines = wide ? kPrompt80 : kPrompt40;
  for (int line = 0; line < static_cast<int>(std::size(kPrompt80)); ++line) {
    GotoXY(screen, wide ? 21 : 1, line + 1);
    WriteText(screen, lines[line]);
  }
  GotoXY(screen, 3, 7);
  ClearToEndOfLine(screen);
  GotoXY(screen, 3, 6);
  ClearToEndOfLine(screen);
  if (wide) SetTextColor(screen, console.palette.HighlightColor);
  // Held as typed, as the file system names files: in UTF-8.
  ReadLine(console);
  return console.keyboard.line_as_typed;
}

// Lines 9 and 10 of the current window: under the input line of the prompt
// window, or rows 9 and 10 of the screen for a name from the settings. A
// GEDCOM file that opened but cannot be used has its problem after its name.
void ShowOpenFailure(Console& console, const std::string& name, const std::string& problem) {
  TextScreen& screen = console.screen;
  GotoXY(screen, 2, 9);
  ClearToEndOfLine(screen);
  SetTextColor(screen, console.palette.ErrorColor);
  WriteChar(screen, 7);
  WriteText(screen, "Can't open ");
  SetTextColor(screen, console.palette.HighlightColor);
  // The line keeps to its row (from column 2 to the last but one): a long
  // name shows its end.
  const int room = console.ScreenCols - 2 - 11 - (problem.empty() ? 0 : 2 + static_cast<int>(problem.size()));
  WriteText(screen, NameThatFits(NameAsCp437(name), static_cast<size_t>(std::max(room, 20))));
  if (!problem.empty()) {
    SetTextColor(screen, console.palette.ErrorColor);
    WriteText(screen, ": " + NameAsCp437(problem));
  }
  WriteLine(screen);
  GotoXY(screen, 2, 10);
  WriteText(screen, "Try again -- To give up use Control-Break.");
  SetTextColor(screen, console.palette.NormalColor);
}

}  // namespace

void OpenDatabase(Console& console, Database& db, GedcomSource& source,
                  std::string& database_name) {
  bool first_pass = true;
  // Said when the input ends before a name comes.
  console.keyboard.unanswered = "No database given (d=)";
  for (;;) {
    if (database_name.empty()) database_name = AskDatabaseName(console, first_pass);
    database_name = DatabaseFileName(database_name);
    first_pass = false;
    const DatabaseOpening opening = OpenDatabaseFile(database_name, db, source);
    if (opening.opened) {
      console.keyboard.unanswered.clear();
      return;
    }
    ShowOpenFailure(console, database_name, opening.problem);
    console.keyboard.unanswered =
        "Can't open " + NameAsCp437(database_name) +
        (opening.problem.empty() ? "" : ": " + NameAsCp437(opening.problem)) + " (d=)";
    database_name.clear();
  }
}
