#include "database/person_lookup.h"

#include <algorithm>

#include "database/gedcom_database.h"
#include "database/names.h"
#include "database/whole_names.h"
#include "platform/ascii_case.h"
#include "platform/search_fold.h"

namespace {

// The subject of the image whose cross-reference is `xref`: spelt exactly
// so, else the first differing only in the case of a to z (the command line
// upper-cases what it is given).
std::optional<SubjectIndex> SubjectWithXref(const Database& db, const GedcomSource& source,
                                            std::string_view xref) {
  // Only subjects the database holds: the header counts them.
  const size_t count =
      std::min<size_t>(source.cross_references.size(), db.header.SubjectCount);
  const auto at = [&](size_t i) { return XrefOf(source, SubjectIndex{static_cast<uint16_t>(i)}); };
  for (size_t i = 0; i < count; ++i)
    if (at(i) == xref) return SubjectIndex{static_cast<uint16_t>(i)};
  for (size_t i = 0; i < count; ++i)
    if (SameIgnoringAsciiCase(at(i), xref)) return SubjectIndex{static_cast<uint16_t>(i)};
  return std::nullopt;
}

PersonFound LookUpIndexed(const GedcomIndex& index, const PersonKey& key) {
  PersonFound found;
  found.individual = key.xref.empty() ? IndividualNumbered(index, key.number.value)
                                      : FindIndividualByXref(index, key.xref);
  if (found.individual == kNoRecord) return found;
  found.record_number = static_cast<uint16_t>(IndexedRecordNumber(index, found.individual));
  found.xref = IndividualXref(index, found.individual);
  return found;
}

// Whether the whole name, in any script, holds the folded text.
bool NameHolds(const Database& db, const GedcomSource& source, SubjectIndex index,
               const SubjectRecord& record, const std::u32string& text) {
  return FoldedUtf8(WholeNameUtf8(db, source, index, record)).find(text) != std::u32string::npos;
}

// The persons of an image, numbered by `number`.
bool SeeImagePersons(const Database& db, const GedcomSource& source, size_t count,
                     const std::u32string& text,
                     const std::function<std::string(SubjectIndex, const SubjectRecord&)>& number,
                     const std::function<void(const PersonSeen&)>& seen) {
  bool any = false;
  for (size_t i = 0; i < count; ++i) {
    const SubjectIndex index{static_cast<uint16_t>(i)};
    SubjectRecord record;
    ReadSubject(db, record, index);
    if (!NameHolds(db, source, index, record, text)) continue;
    seen(PersonSeen{db, source, index, record, number(index, record)});
    any = true;
  }
  return any;
}

// A large file's persons, a part at a time in an image of their own.
bool SeeIndexedPersons(const GedcomSource& source, const std::u32string& text,
                       const std::function<void(const PersonSeen&)>& seen) {
  constexpr size_t kPart = 16384;
  bool any = false;
  const GedcomIndex& index = *source.index;
  const size_t count = index.individuals.size();
  for (size_t first = 0; first < count;) {
    size_t part = std::min(kPart, count - first);
    Database batch;
    GedcomSource batch_source;
    // Names that do not fit one image: fewer persons at a time.
    while (!ReadIndexedIndividuals(source, first, part, batch, batch_source)) {
      if (part == 1) DiskReadError();
      part = (part + 1) / 2;
    }
    const auto number = [&](SubjectIndex at, const SubjectRecord&) {
      const uint32_t n = IndexedRecordNumber(index, static_cast<uint32_t>(first + at.value));
      return n != 0 ? std::to_string(n) : std::string();
    };
    if (SeeImagePersons(batch, batch_source, part, text, number, seen)) any = true;
    first += part;
  }
  return any;
}

}  // namespace

PersonFound LookUpPerson(const Database& db, const GedcomSource& source, const PersonKey& key) {
  if (source.index) return LookUpIndexed(*source.index, key);
  PersonFound found;
  SubjectRecord record;
  if (!key.xref.empty()) {
    const std::optional<SubjectIndex> index = SubjectWithXref(db, source, key.xref);
    if (!index) return found;
    ReadSubject(db, record, *index);
    found.subjects.push_back(*index);
    found.record_number = RecordNumberOf(record).value;
    found.xref = XrefOf(source, *index);
    return found;
  }
  const uint16_t count = db.header.SubjectCount;
  for (uint32_t position = 1; position <= count; ++position) {
    const SubjectIndex index{static_cast<uint16_t>(position - 1)};
    ReadSubject(db, record, index);
    if (RecordNumberOf(record) != key.number) continue;
    found.subjects.push_back(index);
    found.record_number = key.number.value;
    found.xref = XrefOf(source, index);
    // A GEDCOM file's image gives every subject a number of its own.
    if (source.gedcom) break;
  }
  return found;
}

void TakeFoundPerson(Database& db, GedcomSource& source, PersonFound& found,
                     size_t generations) {
  if (!NeedsAncestorImage(found)) return;
  found.subjects = {NarrowGedcomDatabase(db, source, found.individual, generations)};
}

bool ForEachPersonNamed(const Database& db, const GedcomSource& source,
                        const std::u32string& folded_text,
                        const std::function<void(const PersonSeen&)>& seen) {
  if (source.index) return SeeIndexedPersons(source, folded_text, seen);
  const auto number = [](SubjectIndex, const SubjectRecord& record) {
    return std::to_string(RecordNumberOf(record).value);
  };
  return SeeImagePersons(db, source, db.header.SubjectCount, folded_text, number, seen);
}
