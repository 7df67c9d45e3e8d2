#include "database/gedcom_xrefs.h"

#include <cstring>

namespace {

constexpr size_t kFirstSlots = 1024;

uint32_t HashOf(std::string_view text) {
  // FNV-1a: cross-references are short, and mostly differ in their digits.
  uint32_t hash = 2166136261u;
  for (char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
  return hash;
}

}  // namespace

std::string_view XrefTable::Text(uint32_t id) const {
  const uint32_t start = id == 0 ? 0 : ends_[id - 1];
  return std::string_view(text_).substr(start, ends_[id] - start);
}

void XrefTable::Grow() {
  std::vector<uint32_t> slots(slots_.empty() ? kFirstSlots : slots_.size() * 2, 0);
  const size_t mask = slots.size() - 1;
  for (uint32_t id = 0; id < ends_.size(); ++id) {
    size_t at = hashes_[id] & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = id + 1;
  }
  slots_.swap(slots);
}

uint32_t XrefTable::Intern(std::string_view xref, size_t limit) {
  if (2 * (ends_.size() + 1) > slots_.size()) Grow();
  const uint32_t hash = HashOf(xref);
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (slots_[at] != 0) {
    const uint32_t id = slots_[at] - 1;
    if (hashes_[id] == hash && Text(id) == xref) return id;
    at = (at + 1) & mask;
  }
  if (ends_.size() >= limit) return kNoXref;
  text_.append(xref);
  ends_.push_back(static_cast<uint32_t>(text_.size()));
  hashes_.push_back(hash);
  slots_[at] = static_cast<uint32_t>(ends_.size());
  return static_cast<uint32_t>(ends_.size() - 1);
}
