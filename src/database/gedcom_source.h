// What a GEDCOM file holds beside the database image made of it: the
// subjects' cross-references, the whole names and the event texts as the
// file writes them, the header's words about the file, the lines passed
// over, and for a file too large for one image its index and its real
// counts. It is opened with the database and lives beside it; for an .EDB
// database it is empty, and every accessor finds nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/gedcom_index.h"
#include "database/records.h"
#include "platform/mapped_file.h"
#include "platform/memory_pages.h"

// A person's name whole, in UTF-8: the given names, the surname and the
// suffix as the file writes them (its NAME value, or GIVN, SURN and NSFX
// where they say what is what; a prefix that NPFX names is no given name),
// the words of each part joined by one blank, none cut; an underscore
// between the words of one name ("George_III") is a no-break space. The
// image's name parts are these words coded and cut to fit. The views are
// into the source's texts or its file, and live as long as it does.
struct WholeName {
  std::string_view given, surname, suffix;
  // The file writes the surname before the given names ("/Liu/ Qin" with
  // "GIVN Qin"), as Chinese, Japanese, Korean and Hungarian names go.
  bool surname_first = false;
};

// An event's DATE and PLAC values as the file writes them, in UTF-8 (the
// first of each among the events of its kind); empty where there is none.
struct EventTexts {
  std::string_view date, place;
};

struct PersonEvents {
  EventTexts birth, christening, death;  // christening: CHR, else BAPM
};

// Where a kept text stands: in the file's own bytes, where the file writes
// it as it is shown (UTF-8, or ASCII in any set; a plain stretch of a NAME
// value), or else in the source's texts, made there (letters of another
// set, words joined, an underscore turned into a no-break space). The texts
// are one run of bytes, appended as the file is read, so that a person
// costs a few numbers and nothing is allocated for a text on its own. A text
// that would start past 2 GB of either is made, or not kept (empty) past
// 2 GB of the texts.
struct TextSpan {
  // Set in `at` for a text in the file.
  static constexpr uint32_t kInFile = uint32_t{1} << 31;
  uint32_t at = 0, length = 0;
  bool in_file() const { return (at & kInFile) != 0; }
  uint32_t offset() const { return at & ~kInFile; }
};

struct KeptName {
  TextSpan given, surname, suffix;
  bool surname_first = false;
};

struct KeptEventTexts {
  TextSpan date, place;
};

struct KeptPersonEvents {
  KeptEventTexts birth, christening, death;
};

// The bytes appended to `texts` since `start`, as a span; none (and the
// bytes taken back) where they would not fit the span's numbers.
TextSpan SpanFrom(std::string& texts, size_t start);

// Whether the bytes of `text` are some of `file`'s own.
inline bool LiesWithin(std::string_view file, std::string_view text) {
  const auto at = reinterpret_cast<uintptr_t>(text.data());
  const auto file_at = reinterpret_cast<uintptr_t>(file.data());
  return at >= file_at && at + text.size() <= file_at + file.size();
}

// `text` as a span of `file`, where it lies within it and the span's
// numbers can say where; else nothing.
inline std::optional<TextSpan> SpanIn(std::string_view file, std::string_view text) {
  const auto at = reinterpret_cast<uintptr_t>(text.data());
  const auto file_at = reinterpret_cast<uintptr_t>(file.data());
  if (!LiesWithin(file, text) || at - file_at >= TextSpan::kInFile || text.size() > UINT32_MAX)
    return std::nullopt;
  return TextSpan{static_cast<uint32_t>(at - file_at) | TextSpan::kInFile,
                  static_cast<uint32_t>(text.size())};
}

// Where an import keeps the texts it reads: in place, as spans of `file`,
// where the file writes them as they are shown (an empty `file`: never),
// else made anew in `texts`.
struct TextKeeping {
  std::string_view file;
  std::string& texts;
};

// The text of `span` (one that the import gave): in `file`, the bytes the
// import read, or in `texts`.
inline std::string_view KeptText(std::string_view file, std::string_view texts, TextSpan span) {
  return std::string_view((span.in_file() ? file : texts).data() + span.offset(), span.length);
}

// The header's words about the file: `1 SOUR` (the program that wrote
// it) and its `2 VERS`, `1 GEDC` `2 VERS`, `1 CHAR`; in UTF-8, empty where
// the file has none.
struct GedcomHeaderTexts {
  std::string source, source_version, gedcom_version, charset;
};

// The tables of whole names and texts: some tens of megabytes in a large
// file, written whole as the file is read.
template <typename T>
using KeptTable = std::vector<T, LargePageAllocator<T>>;

struct GedcomSource {
  bool gedcom = false;  // the database is a GEDCOM file's image
  GedcomHeaderTexts header;
  size_t lines_passed_over = 0;  // lines that could not be read, and those below them
  // The file's own counts of INDI and FAM records, which an image of a
  // large file's ancestors holds only some of.
  size_t individuals = 0, families = 0;
  // A file too large for one image: its index, until the image of the first
  // person's ancestors is made (then null, and `generations_left_out` says
  // how many of his generations found no room).
  std::unique_ptr<GedcomIndex> index;
  size_t generations_left_out = 0;
  // By subject index, for the subjects of the image: each one's
  // cross-reference without the @ signs ("I104", "P_SMITH_1"), by which the
  // user may name a person, and its name and texts.
  KeptTable<TextSpan> cross_references;
  KeptTable<KeptName> names;
  KeptTable<KeptPersonEvents> events;
  // By marriage index: each family's MARR.
  KeptTable<KeptEventTexts> marriages;
  std::string texts;  // the bytes of the names and texts above made anew
  // The file's bytes, that the rest of the names and texts stand in: its
  // mapping, or (for a file that is not mapped) the copy of it read, or a
  // UTF-16 file's UTF-8 form.
  MappedFile file_mapping;
  std::string file_copy;
};

// Nothing where there is nothing: nobody, a number beyond the image, an
// .EDB database. `marriage` is a marriage number (1 for the first).
std::optional<WholeName> WholeNameOf(const GedcomSource& source, SubjectNumber subject);
std::optional<PersonEvents> EventsOf(const GedcomSource& source, SubjectNumber subject);
std::optional<EventTexts> MarriageEventsOf(const GedcomSource& source, uint16_t marriage);

// A subject's cross-reference; empty for an index beyond the image, an
// individual without one, an .EDB database.
std::string_view XrefOf(const GedcomSource& source, SubjectIndex index);
