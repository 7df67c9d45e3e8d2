/*
 * Each lookup scans the cross-references linearly in subject order, so its cost grows with the
 * database.
 */
#include "database/cross_references.h"

#include <algorithm>

#include "platform/ascii_case.h"


std::optional<SubjectIndex> FindCrossReference(const Database& db, std::string_view xref) {
  // Only subjects the database holds: the header counts them.
  const size_t count = std::min<size_t>(db.cross_references.ends.size(), db.header.SubjectCount);
  const auto at = [&](size_t i) {
    // The cast loses nothing: `count` is at most the 16-bit SubjectCount.
    return XrefOf(db.cross_references, SubjectIndex{static_cast<uint16_t>(i)});
  };
  for (size_t i = 0; i < count; ++i)
    if (at(i) == xref) return SubjectIndex{static_cast<uint16_t>(i)};
  // Needs its own pass: with "i1" before "I1", one merged loop would answer "I1" with the wrong
  // subject.
  for (size_t i = 0; i < count; ++i)
    if (SameIgnoringAsciiCase(at(i), xref)) return SubjectIndex{static_cast<uint16_t>(i)};
  return std::nullopt;
}
