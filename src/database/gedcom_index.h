// The individuals and families of a GEDCOM file too large for one database
// image: where each record starts in the file, found by its cross-reference,
// so that the records of one person's ancestors can be read alone, without
// building records for everybody. Built in one pass over the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/gedcom_lines.h"
#include "platform/mapped_file.h"

constexpr uint32_t kNoRecord = 0xFFFFFFFF;
// Marks the start of a family record among those of individuals.
constexpr uint64_t kFamilyRecordBit = uint64_t{1} << 63;

struct GedcomIndex {
  std::string_view file;          // the file's bytes: `mapping`'s or `copy`'s
  MappedFile mapping;
  std::string copy;               // the file read, where it could not be mapped
  GedcomCharset charset = GedcomCharset::kUtf8;  // ChooseGedcomCharset's
  std::vector<uint64_t> individuals;  // where each INDI record starts, in file order
  std::vector<uint64_t> families;     // the same for FAM records
  size_t lines_passed_over = 0;
  // By record number (0 to 65,535): the individual + 1 whose cross-reference
  // holds that number and no other's does, else 0.
  std::vector<uint32_t> by_number;

  // Most programs number their records with one prefix ("I123", "F45"),
  // in the order they write them: such a record is found by its number in
  // a table of its kind (record + 1 by number, 0 for none), the others by
  // the table of slots.
  struct Direct {
    std::string prefix;  // letters; empty while none is chosen
    std::vector<uint32_t> records;
  };
  Direct direct[2];  // individuals, families

  // Records by cross-reference: open addressing, the first record of a kind
  // with a given cross-reference kept. A slot holds the hash of the
  // cross-reference, which is read from the record's first line to compare.
  struct Slot {
    uint32_t hash = 0;
    uint32_t record = kNoRecord;  // kFamilyBit | family, or the individual
  };
  std::vector<Slot> slots;
};

// Indexes `index.file`: one pass over its lines that keeps the records'
// first lines and counts the lines passed over as the import does. With the
// file's `mapping`, a file that changes meanwhile ends the program with the
// disk read error, found at the next megabyte.
void BuildGedcomIndex(GedcomIndex& index, const MappedFile* mapping = nullptr);

// The same for a file whose import stopped, too large for an image, at
// `stopped_at`: the records it had read (`record_starts`, as the import
// keeps them; each first line is read again) and those from there on, and
// as passed over the `passed_over` lines it counted and those from there on.
void ContinueGedcomIndex(GedcomIndex& index, const std::vector<uint64_t>& record_starts,
                         size_t stopped_at, size_t passed_over, const MappedFile* mapping);

// The cross-reference of a record (without its @ signs), empty for none.
std::string IndividualXref(const GedcomIndex& index, uint32_t individual);

// The individual whose cross-reference is exactly `xref`; kNoRecord for none.
uint32_t FindIndexedIndividual(const GedcomIndex& index, std::string_view xref);

// The individual a cross-reference names as FindCrossReference does: spelt
// exactly so, else the first that differs only in the case of a to z.
uint32_t FindIndividualByXref(const GedcomIndex& index, std::string_view xref);

// The record number the user names an individual by: the number of his
// cross-reference when no other individual's has it; 0 for none.
uint32_t IndexedRecordNumber(const GedcomIndex& index, uint32_t individual);
uint32_t IndividualNumbered(const GedcomIndex& index, uint32_t number);

// The family of an individual's first FAMC line; of a family, the
// individuals of its first HUSB and WIFE lines. kNoRecord for none.
uint32_t IndexedFamilyOfChild(const GedcomIndex& index, uint32_t individual);
void IndexedSpouses(const GedcomIndex& index, uint32_t family, uint32_t& husband, uint32_t& wife);
