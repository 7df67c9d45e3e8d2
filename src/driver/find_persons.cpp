#include "driver/find_persons.h"

#include <algorithm>
#include <functional>
#include <new>
#include <string_view>
#include <vector>

#include "chart/years_columns.h"
#include "database/gedcom_database.h"
#include "database/gedcom_index.h"
#include "database/names.h"
#include "database/open_database.h"
#include "platform/cp437.h"
#include "platform/program_end.h"
#include "platform/search_fold.h"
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
    WriteLines(err, {"Invalid line in Installation file:", Cp437ToUtf8Text(fault->line),
                     Cp437ToUtf8Text(FaultText(*fault))});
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

// The line of one subject: `number` (his record number, empty for none),
// tab, cross-reference (GEDCOM, else empty), tab, the whole name as the
// chart heading writes it, tab, the year the chart places him at as its
// first person (empty when none). UTF-8, so that it reads on a Linux
// terminal and matches what is typed there.
std::string PersonLine(const Database& db, SubjectIndex index, const SubjectRecord& record,
                       const std::string& number) {
  std::string line = number;
  line += '\t';
  line += PrintableXref(XrefOf(db.cross_references, index));
  line += '\t';
  // Every character as its glyph: a control code in a name shows, and
  // cannot end the line or a field.
  for (char c : SubjectName(db, record)) AppendGlyphUtf8(line, static_cast<uint8_t>(c));
  line += '\t';
  const int16_t year = FirstPersonYear(record, db.header.DoubleDateYear);
  if (year != 0) line += std::to_string(year);
  return line;
}

// Writes the line of each of the first `count` subjects of `db` whose whole
// name holds `text`, each record read once; `number` gives the number shown
// for a subject. True when anybody matched.
bool WriteMatches(const Database& db, size_t count, const std::u32string& text,
                  const std::function<std::string(SubjectIndex, const SubjectRecord&)>& number,
                  std::FILE* out) {
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const SubjectIndex index{static_cast<uint16_t>(i)};
    SubjectRecord record;
    ReadSubject(db, record, index);
    if (FoldedCp437(SubjectName(db, record)).find(text) == std::u32string::npos) continue;
    WriteLines(out, {PersonLine(db, index, record, number(index, record))});
    any = true;
  }
  return any;
}

// A GEDCOM file too large for one image, read a part at a time: the number
// shown is the one the user names the person by, none for one named only by
// his cross-reference.
int FindIndexedPersons(const Database& db, const std::u32string& text, std::FILE* out) {
  constexpr size_t kPart = 16384;
  int status = 1;
  const size_t count = db.gedcom_index->individuals.size();
  for (size_t first = 0; first < count;) {
    size_t part = std::min(kPart, count - first);
    Database batch;
    // Names that do not fit one image: fewer persons at a time.
    while (!ReadIndexedIndividuals(db, first, part, batch)) {
      if (part == 1) DiskReadError();
      part = (part + 1) / 2;
    }
    const auto number = [&](SubjectIndex index, const SubjectRecord&) {
      const uint32_t n =
          IndexedRecordNumber(*db.gedcom_index, static_cast<uint32_t>(first + index.value));
      return n != 0 ? std::to_string(n) : std::string();
    };
    if (WriteMatches(batch, part, text, number, out)) status = 0;
    first += part;
  }
  return status;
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
  int status = 1;
  try {
    const std::string name = DatabaseFileName(settings.DatabaseName);
    const DatabaseOpening opening = OpenDatabaseFile(name, db);
    if (!opening.opened) {
      WriteLines(err, {"Can't open " + NameForTerminal(name) +
                       (opening.problem.empty() ? "" : ": " + NameForTerminal(opening.problem))});
      return kStatusBadSetting;
    }
    if (db.gedcom_index) {
      status = FindIndexedPersons(db, text, out);
    } else {
      const auto number = [](SubjectIndex, const SubjectRecord& record) {
        return std::to_string(RecordNumberOf(record).value);
      };
      if (WriteMatches(db, db.header.SubjectCount, text, number, out)) status = 0;
    }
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
    WriteLines(err, {"Runtime error 101: standard output cannot be written"});
    return kStatusWriteError;
  }
  return status;
}
