// GEDCOM files read as databases: the individuals of a GEDCOM file (5.5,
// 5.5.1, 5.5.5 or 7), their names, sexes, parents and birth or christening
// dates, and the families' marriage dates, turned into a database image that
// the reader then reads like an .EDB file. The file is read once, line by
// line in place; what the image needs is written into it as it is read, and
// the cross-references are resolved at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/gedcom_lines.h"
#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "platform/mapped_file.h"

// What reading a GEDCOM file gave.
struct GedcomImport {
  ImageBytes image;               // the database image; empty when refused
  std::string error;              // what is wrong when it is refused
  size_t lines_passed_over = 0;   // lines that could not be read, and those below them
  KeptTable<TextSpan> xrefs;      // each subject's cross-reference
  KeptTable<KeptName> names;            // each subject's, whole
  KeptTable<KeptPersonEvents> events;   // each subject's event texts
  KeptTable<KeptEventTexts> marriages;  // each marriage's
  // The bytes of the cross-references, names and texts above made anew; the
  // rest are spans of the file read (in_file).
  std::string texts;
  GedcomHeaderTexts header;
  bool too_large = false;         // refused for more individuals, families or names than it holds
  // A file refused as too large, so that its index goes on from where the
  // import stopped instead of reading it again: where each INDI and FAM
  // record read starts (kFamilyRecordBit marks a family), and the line where
  // it stopped.
  std::vector<uint64_t> record_starts;
  size_t stopped_at = 0;
};

// Reads the GEDCOM `file`, whose bytes are of one byte a character or UTF-8
// (a UTF-16 file turned into UTF-8 first: GedcomBytes). Individuals become
// subjects in file order; each one's record number is the number in its
// cross-reference (@I123@ gives 123) when that is 1 to 65,535 and no other
// individual's, else its position (or, were that taken, the next free
// number). Pointers to records that do not exist, and @VOID@, are absent
// parents; of two records with the same cross-reference, pointers name the
// first. A line that cannot be read is passed over with the lines below it,
// and counted. False, with `error` saying what is wrong (shown after the
// file's name in the database dialog), when no line can be read ("line 1 is
// not a GEDCOM line"), for no individuals, more than 65,535 individuals or
// families, or more names than the name area holds, each found as soon as it
// is so. `charset`, when given, is ChooseGedcomCharset's for the file, found
// once already.
//
// With a `mapping`, `file` is its bytes, whose pages are given back to the
// system as they are read, so that the file takes no memory beside the
// records kept; at each megabyte the file is looked at, and one that
// changed meanwhile ends the program with the disk read error.
bool ReadGedcomImport(std::string_view file, GedcomImport& import,
                      std::optional<GedcomCharset> charset = std::nullopt,
                      const MappedFile* mapping = nullptr);

// The header's words about the file, from its HEAD record (the first).
GedcomHeaderTexts ReadGedcomHeader(std::string_view file, GedcomCharset charset);

// The same for some of the file's records alone: those whose first lines
// start at `records` (offsets that a GedcomLineReader gave, in file order),
// read as if the file held nothing else, its characters in `charset`
// (ChooseGedcomCharset's, found once for the file). Lines passed over are
// not counted. With a `mapping` (whose bytes `file` is), the file is looked
// at every few records, as above. The names and texts are kept in place in
// `file` where they can be when `in_place` (the caller then keeps the file
// as long as them), else every one is made anew in `texts`.
bool ReadGedcomRecords(std::string_view file, GedcomCharset charset,
                       const std::vector<uint64_t>& records, GedcomImport& import,
                       const MappedFile* mapping = nullptr, bool in_place = false);

// The same, for the image and the error alone, of a file as it stands
// (UTF-16 too).
bool ImportGedcom(std::string_view file, std::vector<uint8_t>& image, std::string& error);
