// Finding the persons a user names: the first person of a chart by his
// record number or his cross-reference, and the persons whose names hold a
// text. The one place that knows how each kind of database numbers its
// persons: an .EDB file (several subjects may carry one number), a GEDCOM
// file's image (each subject a number and a cross-reference of its own),
// and a large GEDCOM file's index, where a person found becomes the root of
// an image of his ancestors.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "database/records.h"

// A person as the user names him: by cross-reference when `xref` is not
// empty (without its @ signs; spelt exactly so, else differing only in the
// case of a to z), else by record number.
struct PersonKey {
  RecordNumber number;
  std::string xref;
};

struct PersonFound {
  // In the image: every subject carrying the number, in file order; the
  // one a cross-reference names. Empty for nobody, and for a person of a
  // large file's index until TakeFoundPerson.
  std::vector<SubjectIndex> subjects;
  uint32_t individual = kNoRecord;  // in a large file's index
  // The number the user knows him by; 0 for one of a large file named only
  // by his cross-reference.
  uint16_t record_number = 0;
  std::string xref;  // his cross-reference, empty for none
};

inline bool Found(const PersonFound& found) {
  return !found.subjects.empty() || found.individual != kNoRecord;
}

// Looks the person up; reads records, changes nothing.
PersonFound LookUpPerson(const Database& db, const GedcomSource& source, const PersonKey& key);

// True when the person found is in a large file's index: TakeFoundPerson
// then reads his ancestors, which takes a moment.
inline bool NeedsAncestorImage(const PersonFound& found) {
  return found.subjects.empty() && found.individual != kNoRecord;
}

// For a person of a large file's index: the database becomes the image of
// his ancestors, as many generations as fit and at most `generations` (0:
// all; a chart that draws no more needs no more), and `found.subjects` his
// place in it. Nothing to do for one found in the image.
void TakeFoundPerson(Database& db, GedcomSource& source, PersonFound& found,
                     size_t generations = 0);

// One person as the search by name shows him. `db` and `source` are those
// he is read from: a large file's persons are read a part at a time.
struct PersonSeen {
  const Database& db;
  const GedcomSource& source;
  SubjectIndex index;
  const SubjectRecord& record;
  std::string number;  // his record number, empty for one who has none
};

// Calls `seen` for every person whose whole name as the chart heading
// writes it (SubjectName), folded, holds `folded_text` (FoldedUtf8's), in
// file order. True when anybody did.
bool ForEachPersonNamed(const Database& db, const GedcomSource& source,
                        const std::u32string& folded_text,
                        const std::function<void(const PersonSeen&)>& seen);
