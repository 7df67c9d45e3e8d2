#include "ui/prompts.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "chart/short_math.h"
#include "chart/years_columns.h"
#include "database/names.h"
#include "database/person_lookup.h"
#include "database/family_files.h"
#include "database/records.h"
#include "database/whole_names.h"
#include "platform/cp437.h"
#include "platform/nfc.h"
#include "platform/utf8.h"
#include "platform/program_end.h"
#include "settings/installation_file.h"
#include "settings/output_destination.h"
#include "settings/parse_integer.h"
#include "settings/setting_values.h"
#include "ui/database_statistics.h"

namespace {

// The prompt line, the second message line and the colours of both.
constexpr int kPromptRow = 22;
constexpr int kSecondMessageRow = 23;
constexpr int kThirdMessageRow = 24;
constexpr int kPromptTextColor = 15;    // white
constexpr int kPromptBackground = 1;    // blue
constexpr int kFieldTextColor = 0;      // black
constexpr int kFieldBackground = 7;     // light grey
constexpr int kScreenBackground = 0;    // black
constexpr int kNumberFieldWidth = 5;
constexpr int kDestinationFieldWidth = 14;

// The first row of the database statistics.
constexpr int kStatisticsTop = 9;
// The result boxes of the right-hand column.
constexpr int kOutputBoxTop = 9;
constexpr int kOutputBoxBottom = 10;
constexpr int kFirstPersonBoxRow = 14;
constexpr int kStartYearBoxRow = 16;
// Below the boxes: the first person's name, on up to two rows, and his year
// on the row after it.
constexpr int kPersonTopRow = 18;
constexpr int kPersonNameRows = 2;
constexpr int kPersonBottomRow = kPersonTopRow + kPersonNameRows;
constexpr int kBoxWidth = kResultBoxWidth;

// The prompt line's first column: 15, or 1 on a 40-column screen, where a
// prompt needs the whole row and the next.
int PromptColumn(const Console& console) { return console.ScreenCols >= 80 ? 15 : 1; }

// Under a first person that was not found: how to find one.
constexpr char kFindHint[] = "To find a number by name: korva --find NAME d=DATABASE";

constexpr char kInvalidNumberMessage[] = "\aInvalid number - Press any key to try again";

// Writes the prompt in white on blue, then the input field, and leaves the
// cursor on the field's first blank in the field's colours. Whatever an
// earlier question or message left on the rows below goes, their colours
// stay.
void ShowPrompt(Console& console, std::string_view prompt, int field_width) {
  TextScreen& screen = console.screen;
  BlankCharacters(screen, PromptColumn(console), kSecondMessageRow, kThirdMessageRow);
  SetTextColor(screen, kPromptTextColor);
  SetBackground(screen, kPromptBackground);
  GotoXY(screen, PromptColumn(console), kPromptRow);
  ClearToEndOfLine(screen);
  WriteText(screen, prompt);
  SetTextColor(screen, kFieldTextColor);
  SetBackground(screen, kFieldBackground);
  const int field_x = WhereX(screen), field_y = WhereY(screen);
  WriteText(screen, std::string(field_width, ' '));
  GotoXY(screen, field_x, field_y);
}

// What the answer awaited is for, said when the input ends before it comes
// (a script, or no terminal to ask): what was wrong and the setting that
// gives it.
void Unanswered(Console& console, std::string what) {
  console.keyboard.unanswered = std::move(what);
}

// A message on the prompt line, in the colours current at that moment.
void ShowPromptMessage(Console& console, std::string_view message) {
  GotoXY(console.screen, PromptColumn(console), kPromptRow);
  ClearToEndOfLine(console.screen);
  WriteText(console.screen, message);
}

// Digits only; an empty line is 0. A number above 65535 or any other
// character (a blank or a sign too) makes the entry invalid.
bool ParseRecordNumber(std::string_view line, uint16_t& number) {
  uint32_t value = 0;
  for (char c : line) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    if (value > UINT16_MAX) return false;
  }
  number = static_cast<uint16_t>(value);
  return true;
}

// A record number, or for a GEDCOM database a cross-reference ("I104",
// "@I104@"); anything else makes the entry invalid.
bool ReadFirstPerson(Console& console, const GedcomSource& source, Settings& settings) {
  const std::string line = ReadLine(console);
  if (ParseRecordNumber(line, settings.FirstPerson)) {
    settings.FirstPersonXref.clear();
    return true;
  }
  // A cross-reference is matched as typed, letters beyond code page 437
  // too.
  const std::string& typed = console.keyboard.line_as_typed;
  std::string xref;
  if (!source.gedcom || !ParseCrossReference(typed, xref)) {
    Unanswered(console, "Invalid record number " + line + " (f=)");
    return false;
  }
  settings.FirstPerson = 0;
  settings.FirstPersonXref = typed;
  return true;
}

void RequestRecordNumber(Console& console, const GedcomSource& source, Settings& settings) {
  for (;;) {
    ShowPrompt(console, "Please enter record number of initial individual: ", kNumberFieldWidth);
    if (ReadFirstPerson(console, source, settings)) return;
    ShowPromptMessage(console, kInvalidNumberMessage);
    WaitForKey(console);
  }
}

// The person asked for is not there: the message, how to find one on the
// line below, a key, and the first person is asked for.
void ReportNotFound(Console& console, Settings& settings, const std::string& what) {
  TextScreen& screen = console.screen;
  Unanswered(console, what + " (f=)");
  ShowPromptMessage(console, "\a" + what + " - Press any key to try again");
  GotoXY(screen, PromptColumn(console), kSecondMessageRow);
  ClearToEndOfLine(screen);
  WriteText(screen, kFindHint);
  WaitForKey(console);
  SetTextColor(screen, kPromptTextColor);
  SetBackground(screen, kPromptBackground);
  GotoXY(screen, PromptColumn(console), kSecondMessageRow);
  ClearToEndOfLine(screen);
  settings.FirstPerson = 0;
  settings.FirstPersonXref.clear();
}

// `name` cut into at most `rows` rows of `width` columns, at a blank where
// one lets a row end within the width: code page 437 characters one column
// each, letters of any script as the terminal shows them.
template <typename Char>
std::vector<std::basic_string<Char>> WrappedRows(std::basic_string_view<Char> name, int width,
                                                 int rows) {
  const auto columns = [](Char c) {
    if constexpr (sizeof(Char) == 1) {
      return 1;
    } else {
      return LetterColumns(std::u32string_view(&c, 1));
    }
  };
  std::vector<std::basic_string<Char>> result;
  while (!name.empty() && static_cast<int>(result.size()) < rows) {
    size_t take = 0;
    for (int used = 0; take < name.size() && used + columns(name[take]) <= width; ++take)
      used += columns(name[take]);
    if (take < name.size()) {
      const size_t blank = name.substr(0, take + 1).rfind(' ');
      if (blank != std::basic_string_view<Char>::npos && blank > 0) take = blank;
    }
    take = std::max<size_t>(take, 1);  // a letter wider than the row
    result.emplace_back(name.substr(0, take));
    name.remove_prefix(take);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
  }
  return result;
}

// The root entry of the subject at `index`; a full stack is a catastrophe.
void PushRoot(Console& console, AncestorStack& stack, SubjectIndex index) {
  StackEntry root;
  root.Subject = NumberAt(index);
  root.ChildYear = 0;
  root.AhnentafelNumber = 1;
  if (!PushAncestor(stack, root)) {
    WriteText(console.screen, "catastrophic error!");
    EndProgramReporting(kStatusStopped, "catastrophic error!");
  }
}

}  // namespace

void OpenOutput(Console& console, const Database& db, const Settings& settings,
                std::string out_file_name, OutputFile& out) {
  TextScreen& screen = console.screen;
  std::string destination = std::move(out_file_name);
  Unanswered(console, "No output given (o=)");
  for (;;) {
    while (destination.empty()) {
      ShowPrompt(console, "Please enter output destination:(PRN or file name) ",
                 kDestinationFieldWidth);
      // Held as typed, as the file system names files: in UTF-8.
      ReadLine(console);
      destination = console.keyboard.line_as_typed;
    }
    // A family-history file is never overwritten by a chart, whatever its
    // name or the names of the links to it, nor is the database being read
    // or the installation file.
    std::vector<RefusedFile> refused = {{{db.device, db.inode}, "it is the database being read"}};
    if (const std::optional<FileIdentity> installation = ExistingFileIdentity(kInstallationFileName))
      refused.push_back({*installation, "it is the installation file"});
    std::string reason;
    if (OpenDestination(destination, settings, refused, out, &reason, FamilyFileKind)) break;
    // The message keeps to its row: a long name shows its end.
    const int row_cells = console.ScreenCols - PromptColumn(console);  // up to the last column but one
    const size_t name_room = static_cast<size_t>(std::max(3, row_cells - 31));
    ShowPromptMessage(console, "Cannot write to " + NameThatFits(NameAsCp437(destination), name_room) +
                                   " as called for.");
    GotoXY(screen, PromptColumn(console), kSecondMessageRow);
    ClearToEndOfLine(screen);
    WriteText(screen, NameAsCp437(reason).substr(0, static_cast<size_t>(std::max(0, row_cells))));
    Unanswered(console, "Cannot write to " + NameAsCp437(destination) + ": " + NameAsCp437(reason) +
                            " (o=)");
    GotoXY(screen, PromptColumn(console), kThirdMessageRow);
    ClearToEndOfLine(screen);
    WriteText(screen, "\aPress any key to enter output destination manually.");
    WaitForKey(console);
    // Row 24 goes back to the black of the screen, row 23 is left in the
    // prompt's colours, which stay current.
    SetBackground(screen, kScreenBackground);
    GotoXY(screen, PromptColumn(console), kThirdMessageRow);
    ClearToEndOfLine(screen);
    SetTextColor(screen, kPromptTextColor);
    SetBackground(screen, kPromptBackground);
    GotoXY(screen, PromptColumn(console), kSecondMessageRow);
    ClearToEndOfLine(screen);
    destination.clear();
  }
  Unanswered(console, {});
  if (console.ScreenCols < 80) {
    // The statistics take the rows of the boxes on a 40-column screen: they
    // give way once the questions are answered.
    const uint8_t attr = screen.attr;
    SetWindow(screen, 1, kStatisticsTop, console.ScreenCols, kPersonBottomRow);
    SetBackground(screen, kScreenBackground);
    ClearWindow(screen);
    FullScreenWindow(console);
    screen.attr = attr;
  }
  ShowResultBox(console, kOutputBoxTop, kOutputBoxBottom,
                BoxText("Output to ", NameAsCp437(destination), kOutputBoxBottom - kOutputBoxTop + 1));
}

void AskFirstPerson(Console& console, Database& db, GedcomSource& source, Settings& settings,
                    AncestorStack& stack, SubjectRecord& buffer, SubjectIndex& root_index) {
  std::string label;
  Unanswered(console, "No first person given (f=)");
  while (StackEmpty(stack)) {
    if (settings.FirstPerson == 0 && settings.FirstPersonXref.empty())
      RequestRecordNumber(console, source, settings);
    ShowStatus(console, "KORVA searching for record");
    PersonKey key{RecordNumber{settings.FirstPerson}, {}};
    const bool by_xref = !settings.FirstPersonXref.empty();
    const bool xref_read = by_xref && ParseCrossReference(settings.FirstPersonXref, key.xref);
    PersonFound found;
    if (!by_xref || (xref_read && !key.xref.empty())) found = LookUpPerson(db, source, key);
    if (!Found(found)) {
      ReportNotFound(console, settings,
                     by_xref ? "No such cross-reference @" + key.xref + "@"
                             : "No such record number " + std::to_string(settings.FirstPerson));
      continue;
    }
    if (NeedsAncestorImage(found)) {
      // A large file's person: the one named only by his cross-reference
      // shows it in the box.
      if (found.record_number == 0) label = "@" + found.xref + "@";
      ShowStatus(console, "KORVA reading the ancestors");
      TakeFoundPerson(db, source, found, settings.Generations);
      ShowBelowStatistics(console, source);
    }
    // One named by his cross-reference becomes his record number, for the box.
    settings.FirstPerson = found.record_number;
    settings.FirstPersonXref.clear();
    for (const SubjectIndex index : found.subjects) {
      ReadSubject(db, buffer, index);
      root_index = index;
      PushRoot(console, stack, index);
    }
  }
  // One named by his cross-reference alone shows it, alone when the words
  // before it do not leave room, and its end when it does not fit itself.
  std::string box = "First Person: " + (label.empty() ? std::to_string(settings.FirstPerson) : label);
  if (static_cast<int>(box.size()) >= kBoxWidth) box = BoxText("", label, 1);
  Unanswered(console, {});
  ShowResultBox(console, kFirstPersonBoxRow, kFirstPersonBoxRow, box);
}

int16_t ShowFirstPersonTaken(Console& console, const Database& db, const GedcomSource& gedcom,
                             SubjectRecord& buffer, SubjectIndex root_index) {
  ReadSubject(db, buffer, root_index);
  const int16_t year = FirstPersonYear(buffer, db.header.DoubleDateYear, gedcom.gedcom);
  TextScreen& screen = console.screen;
  SetWindow(screen, ResultBoxLeft(console), kPersonTopRow, ResultBoxRight(console), kPersonBottomRow);
  ClearWindow(screen);
  // A GEDCOM file's name in its own letters, an .EDB one in the codes of
  // its records.
  size_t shown_rows = 0;
  if (WholeNameOf(gedcom, NumberAt(root_index))) {
    const std::u32string letters =
        ComposedNfc(DecodedUtf8(WholeNameUtf8(db, gedcom, root_index, buffer)));
    const std::vector<std::u32string> rows =
        WrappedRows(std::u32string_view(letters), kBoxWidth, kPersonNameRows);
    for (size_t i = 0; i < rows.size(); ++i) {
      GotoXY(screen, 1, static_cast<int>(i) + 1);
      std::string utf8;
      for (char32_t c : rows[i]) AppendUtf8(utf8, c);
      WriteLetters(screen, utf8);
    }
    shown_rows = rows.size();
  } else {
    const std::string name = SubjectName(db, buffer);
    const std::vector<std::string> rows =
        WrappedRows(std::string_view(name), kBoxWidth, kPersonNameRows);
    for (size_t i = 0; i < rows.size(); ++i) {
      GotoXY(screen, 1, static_cast<int>(i) + 1);
      WriteText(screen, rows[i]);
    }
    shown_rows = rows.size();
  }
  GotoXY(screen, 1, static_cast<int>(std::max<size_t>(shown_rows, 1)) + 1);
  WriteText(screen, year != 0 ? "Year: " + std::to_string(year) : std::string("Year: none"));
  FullScreenWindow(console);
  return year;
}

int16_t AskStartYear(Console& console, Settings& settings, std::optional<int16_t> offered) {
  // Any number typed is accepted, 0 too: only a configured 0 asks. s=A
  // has taken the offer already, whatever it is.
  bool asking = settings.StartYear == 0 && !settings.StartYearOffered;
  Unanswered(console, "No start year given (s=)");
  while (asking) {
    ShowPrompt(console, "Please enter year for left edge of chart: ", kNumberFieldWidth);
    std::optional<std::string> answer;
    if (offered) {
      // The offer stands in the field; Enter alone takes it.
      const std::string offer = std::to_string(*offered);
      const int x = WhereX(console.screen), y = WhereY(console.screen);
      WriteText(console.screen, offer);
      GotoXY(console.screen, x, y);
      answer = ReadWordOrOffered(console, static_cast<int>(offer.size()));
      if (!answer) {
        settings.StartYear = *offered;
        break;
      }
    } else {
      answer = ReadWord(console);
    }
    int32_t year = 0;
    // Outside the 16-bit range a year is as invalid as no number at all.
    if (ParseInteger(*answer, year) && year >= INT16_MIN && year <= INT16_MAX) {
      settings.StartYear = static_cast<int16_t>(year);
      asking = false;
    } else {
      Unanswered(console, "Invalid year " + *answer + " (s=)");
      ShowPromptMessage(console, kInvalidNumberMessage);
      WaitForKey(console);
    }
  }
  Unanswered(console, {});
  ShowResultBox(console, kStartYearBoxRow, kStartYearBoxRow,
                "Start Year: " + std::to_string(settings.StartYear));

  // Toward zero to a whole number of columns: the remainder has the sign of
  // the year, so 1801 becomes 1800 and -1801 becomes -1800.
  const int16_t unrounded = settings.StartYear;
  const int16_t years_per_col = settings.YearsPerCol;
  settings.StartYear = Sub16(settings.StartYear, Mod16(settings.StartYear, years_per_col));
  return unrounded;
}
