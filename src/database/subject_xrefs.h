// The cross-reference of each subject of a database converted from a GEDCOM
// file ("I104", "P_SMITH_1"; without the @ signs), by which the user may name
// a person. An .EDB database has none.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/records.h"

struct SubjectXrefs {
  // Subject index i's cross-reference is text[ends[i - 1] .. ends[i]) (from 0
  // for the first): one block of text rather than a string a subject.
  std::string text;
  std::vector<uint32_t> ends;
};

// Empty for an index beyond the table and for an individual without one.
inline std::string_view XrefOf(const SubjectXrefs& xrefs, SubjectIndex index) {
  if (index.value >= xrefs.ends.size()) return {};
  const uint32_t start = index.value == 0 ? 0 : xrefs.ends[index.value - 1];
  return std::string_view(xrefs.text).substr(start, xrefs.ends[index.value] - start);
}
