// The rows a GEDCOM file's records are read into: what the image builder
// needs of each individual and family, with the records each
// cross-reference names and the name area the names are placed in. The
// record reader (gedcom_import) fills them; the image builder turns them
// into the bytes of a database image.
#pragma once

#include <array>
#include <cstdint>

#include "database/gedcom_name_area.h"
#include "database/gedcom_source.h"
#include "database/gedcom_xrefs.h"

using PackedDate = std::array<uint8_t, 3>;  // as a date entry stores it

struct IndividualRow {
  uint32_t xref = kNoXref;
  uint32_t family = kNoXref;  // the first FAMC pointer
  uint32_t number = 0;        // the number in its cross-reference, 0 for none
  bool has_family = false;    // a FAMC line, pointer or not
  bool sex_given = false;
  bool female = false;
  bool birth = false, christening = false;  // a date is given
  PackedDate birth_date{}, christening_date{};
  uint8_t name_order = 0;  // the name order code of its parts
  std::array<uint16_t, 5> name_refs{};  // into the name area, 0 for an empty part
};

struct FamilyRow {
  uint32_t husband = kNoXref, wife = kNoXref;
  bool has_husband = false, has_wife = false;
  bool wedding = false;
  PackedDate wedding_date{};
};

// The records each cross-reference names: the first of its kind (1-based
// positions, 0 for none), and the first family that lists it as a child.
struct XrefRecords {
  uint16_t individual = 0;
  uint16_t family = 0;
  uint16_t child_of = 0;
};

// In large pages, as the image is: they are written almost whole.
struct GedcomRows {
  KeptTable<IndividualRow> individuals;
  KeptTable<FamilyRow> families;
  KeptTable<XrefRecords> records_of;  // by cross-reference number (and some beyond)
  NameArea names;
};
