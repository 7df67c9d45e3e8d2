// libFuzzer target: arbitrary bytes as a GEDCOM file (in any character set:
// the seeds hold UTF-16 of both byte orders, ANSEL and UTF-8), turned into a
// database image. A file the importer refuses says why and keeps nothing; a
// file it takes gives a database the reader reads whole without a read
// error, with record numbers unique and not 0, parents and partners among
// the subjects, marriage keys unique and not 0, one cross-reference for each
// subject, and no more lines passed over than the file has (UTF-16 read as
// the program reads it, turned into UTF-8 first). The same bytes indexed as
// a file too large for an image would be give the importer's counts of
// individuals and families, as does counting them from its bytes (whole or
// in parts), and the ancestors of its first and last individual give such a
// database too; a file refused as too large is
// indexed on from where its import stopped as it is indexed anew. Every
// whole name shows in the charts and on the screen without a control code
// and, in a UTF-8 chart, in as many columns as it takes positions.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_memo.h"
#include "chart/name_cells.h"
#include "database/database_file.h"
#include "database/event_dates.h"
#include "database/gedcom_ancestors.h"
#include "database/gedcom_import.h"
#include "database/gedcom_index.h"
#include "database/gedcom_record_count.h"
#include "database/gedcom_utf16.h"
#include "database/names.h"
#include "database/records.h"
#include "database/whole_names.h"
#include "platform/column_width.h"
#include "platform/cp437.h"
#include "platform/program_end.h"
#include "platform/search_fold.h"
#include "platform/text_screen.h"
#include "platform/utf8.h"

namespace {

void CheckImage(const Database& db) {
  const uint16_t subjects = db.header.SubjectCount;
  if (subjects == 0) std::abort();  // a file without individuals is refused
  EventSlotCache cache;
  std::vector<bool> numbered(65536, false);
  SubjectRecord subject;
  for (uint32_t index = 0; index < subjects; ++index) {
    ReadSubject(db, subject, SubjectIndex{static_cast<uint16_t>(index)});
    const uint16_t number = RecordNumberOf(subject).value;
    if (number == 0 || numbered[number]) std::abort();
    numbered[number] = true;
    if (FatherOf(subject).value > subjects || MotherOf(subject).value > subjects) std::abort();
    SubjectName(db, subject);
    SurnameText(db, subject);
    GivenNamesText(db, subject);
    for (int event = 0; event <= 1; ++event)
      EventDateText(cache, subject, event, db.header.DoubleDateYear);
  }
  std::vector<bool> keyed(65536, false);
  MarriageRecord marriage;
  for (uint32_t index = 0; index < db.header.MarriageCount; ++index) {
    ReadMarriage(db, marriage, static_cast<uint16_t>(index));
    if (HusbandOf(marriage).value > subjects || WifeOf(marriage).value > subjects) std::abort();
    const uint16_t key = MarriageKeyOf(marriage);
    if (key == 0 || keyed[key]) std::abort();
    keyed[key] = true;
    MarriageDateText(cache, marriage, kWeddingEvent, db.header.DoubleDateYear);
  }
}

// Every whole name through what shows it: the text is valid UTF-8 without a
// control code, and as the cells of a UTF-8 chart line it takes as many
// columns in a terminal as it has positions; on the screen it stays within
// the screen.
void CheckWholeNames(std::string_view file, const GedcomImport& import) {
  TextScreen screen;
  for (const KeptName& kept : import.names) {
    const auto text = [&](TextSpan span) { return KeptText(file, import.texts, span); };
    const WholeName name{text(kept.given), text(kept.surname), text(kept.suffix),
                         kept.surname_first};
    const std::string whole = WholeNameText(name);
    if (!IsValidUtf8(whole)) std::abort();
    for (char c : whole)
      if (static_cast<unsigned char>(c) < ' ' || c == '\x7F') std::abort();
    FoldedUtf8(whole);
    Cp437Letters(whole);
    for (const bool utf8 : {false, true}) {
      NameCells cells;
      AppendNameCells(cells, FirstGivenWord(name.given), utf8);
      AppendNameCells(cells, name.surname, utf8);
      if (cells.length < 0 || cells.length > ChartLine::kMaxLength) std::abort();
      ChartLine line;
      CopyCellsToLine(line, 1, cells, 0, cells.length);
      std::string shown;
      AppendLineUtf8(shown, line, 1, cells.length);
      if (!IsValidUtf8(shown)) std::abort();
      int columns = 0;
      for (char32_t c : DecodedUtf8(shown)) columns += ColumnWidth(c);
      if (columns != cells.length) std::abort();
    }
    ResetScreen(screen, 80);
    WriteLetters(screen, whole);
  }
}

// The index of the file and the images of some individuals' ancestors.
void CheckIndex(std::string_view file, const Database* imported) {
  GedcomIndex index;
  index.file = file;
  BuildGedcomIndex(index);
  if (imported != nullptr && (index.individuals.size() != imported->header.SubjectCount ||
                              index.families.size() != imported->header.MarriageCount))
    std::abort();
  // Counted from the bytes, whole and in two parts, as the index reads them.
  for (const size_t split : {file.size(), file.size() / 3}) {
    GedcomRecordCounts counts;
    CountGedcomRecords(file, 0, split, counts);
    CountGedcomRecords(file, split, file.size(), counts);
    if (counts.individuals != index.individuals.size() ||
        counts.families != index.families.size())
      std::abort();
  }
  const size_t count = index.individuals.size();
  if (count == 0) return;
  for (const size_t root : {size_t{0}, count - 1}) {
    const AncestorGenerations generations =
        FindAncestorGenerations(index, static_cast<uint32_t>(root), 0, 0xFFFF, 0xFFFF);
    const size_t kept = generations.individuals.size();
    if (kept == 0) std::abort();
    uint32_t position = 0;
    const std::vector<uint64_t> records = RecordsOfGenerations(index, generations, kept, position);
    GedcomImport import;
    if (!ReadGedcomRecords(file, index.charset, records, import)) continue;  // names too many
    Database db;
    OpenDatabaseImage(db, std::move(import.image));
    if (position >= db.header.SubjectCount) std::abort();
    CheckImage(db);
  }
}

// A file too large for an image is indexed from where its import stopped:
// the index must be that of the file read anew.
void CheckContinuedIndex(std::string_view file, const GedcomImport& import) {
  GedcomIndex continued, anew;
  continued.file = anew.file = file;
  ContinueGedcomIndex(continued, import.record_starts, import.stopped_at, import.lines_passed_over,
                      nullptr);
  BuildGedcomIndex(anew);
  if (continued.individuals != anew.individuals || continued.families != anew.families ||
      continued.by_number != anew.by_number)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Turned from UTF-16 as the file is when it is opened.
  std::string utf8;
  const std::string_view file =
      GedcomBytes(std::string_view(reinterpret_cast<const char*>(data), size), utf8);
  GedcomImport import;
  const bool read = ReadGedcomImport(file, import);
  if (!read) {
    if (import.error.empty() || !import.image.empty() || !import.xrefs.empty()) std::abort();
    try {
      if (import.too_large) {
        CheckIndex(file, nullptr);
        CheckContinuedIndex(file, import);
      }
    } catch (const ProgramEnd&) {
      std::abort();
    }
    return 0;
  }
  if (import.lines_passed_over > size) std::abort();
  Database db;
  try {
    OpenDatabaseImage(db, std::move(import.image));
    if (import.xrefs.size() != db.header.SubjectCount) std::abort();
    CheckImage(db);
    CheckWholeNames(file, import);
    CheckIndex(file, &db);
  } catch (const ProgramEnd&) {
    std::abort();  // the image reads past its own end
  }
  return 0;
}
