#include "driver/find_persons.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "chart/years_columns.h"
#include "database/names.h"
#include "database/whole_names.h"
#include "database/open_database.h"
#include "database/person_lookup.h"
#include "platform/cp437.h"
#include "platform/program_end.h"
#include "platform/search_fold.h"
#include "platform/write_all.h"
#include "settings/command_line.h"
#include "settings/installation_file.h"
#include "settings/settings.h"

namespace {

constexpr char kUsage[] = "Usage: korva --find TEXT d=DATABASE";

void WriteLines(std::FILE* to, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) {
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
  }
}

// A cross-reference as it stands in the file, but for bytes that would
// break the line or the terminal.
std::string PrintableXref(std::string_view xref) {
  std::string text(xref);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') c = '?';
  if (!IsValidUtf8(text)) {
    for (char& c : text)
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return text;
}

// The settings that name the database: defaults, KORVA.INS, the parameters.
// False, after the fault's message, when one of them is faulty.
bool GatherSettings(const std::vector<std::string>& parameters, Settings& settings,
                    std::FILE* out, std::FILE* err, bool& help_asked) {
  LoadDefaults(settings);
  if (std::optional<InstallationFault> fault = ReadInstallationFile(settings)) {
    // Every character as its glyph, as the screen shows the line: a
    // control code in it does not reach the terminal.
    const auto glyphs = [](std::string_view cp437) {
      std::string text;
      for (char c : cp437) AppendGlyphUtf8(text, static_cast<uint8_t>(c));
      return text;
    };
    WriteLines(err, {"Invalid line in Installation file:", glyphs(fault->line),
                     glyphs(FaultText(*fault))});
    return false;
  }
  const CommandLineOutcome outcome = ParseCommandLine(settings, parameters);
  if (outcome.kind == CommandLineOutcome::kHelpAsked) {
    for (const char* line : HelpText) WriteLines(out, {line});
    help_asked = true;
    return false;
  }
  if (outcome.kind == CommandLineOutcome::kFaultyParameter) {
    WriteLines(err, {"Invalid Parameter in command line:", outcome.parameter,
                     outcome.message + outcome.parameter});
    return false;
  }
  return true;
}

// The line of one person: his record number (empty for none), tab,
// cross-reference (GEDCOM, else empty), tab, the whole name as the chart
// heading writes it, tab, the year the chart places him at as its first
// person (empty when none). UTF-8, so that it reads on a Linux terminal and
// matches what is typed there.
std::string PersonLine(const PersonSeen& person) {
  std::string line = person.number;
  line += '\t';
  line += PrintableXref(XrefOf(person.source, person.index));
  line += '\t';
  line += WholeNameUtf8(person.db, person.source, person.index, person.record);
  line += '\t';
  const int16_t year = FirstPersonYear(person.record, person.db.header.DoubleDateYear,
                                       person.source.gedcom);
  if (year != 0) line += std::to_string(year);
  return line;
}

}  // namespace

int FindPersons(int argc, char** argv, std::FILE* out, std::FILE* err) {
  // argv[0] the program, argv[1] the option, argv[2] the text.
  if (argc < 3) {
    WriteLines(err, {kUsage});
    return kStatusBadSetting;
  }
  const std::u32string text = FoldedUtf8(argv[2]);
  // The parameters after the text, split as the command line's are.
  const std::vector<std::string> parameters = SplitCommandTail(argc - 2, argv + 2);

  Settings settings;
  bool help_asked = false;
  if (!GatherSettings(parameters, settings, out, err, help_asked)) {
    std::fflush(out);
    return help_asked ? 0 : kStatusBadSetting;
  }
  if (settings.DatabaseName.empty()) {
    WriteLines(err, {"No database given.", kUsage});
    return kStatusBadSetting;
  }

  Database db;
  GedcomSource source;
  int status = 1;
  try {
    const std::string name = DatabaseFileName(settings.DatabaseName);
    const DatabaseOpening opening = OpenDatabaseFile(name, db, source);
    if (!opening.opened) {
      WriteLines(err, {"Can't open " + NameForTerminal(name) +
                       (opening.problem.empty() ? "" : ": " + NameForTerminal(opening.problem))});
      return kStatusBadSetting;
    }
    const auto write = [&](const PersonSeen& person) { WriteLines(out, {PersonLine(person)}); };
    if (ForEachPersonNamed(db, source, text, write)) status = 0;
  } catch (const ProgramEnd& end) {
    std::fflush(out);
    if (!end.message.empty()) WriteLines(err, {end.message});
    return end.status;
  } catch (const std::bad_alloc&) {
    std::fflush(out);
    WriteLines(err, {"Runtime error 203: out of memory"});
    return kStatusOutOfMemory;
  }
  if (std::fflush(out) != 0 || std::ferror(out)) {
    // Read by a program that has taken what it wanted (head): a quiet end.
    if (ReaderHasGone(fileno(out))) return kStatusClosedPipe;
    WriteLines(err, {"Runtime error 101: standard output cannot be written"});
    return kStatusWriteError;
  }
  return status;
}
