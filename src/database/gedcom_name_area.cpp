/*
 * Adds a text that the inline lookup did not find: its bytes go zero-padded to the area's end, and
 * its key into an open-addressed table that later lookups probe.
 */
#include "database/gedcom_name_area.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "database/record_layout.h"

namespace {

constexpr uint32_t kMostNameUnits = 0xFFFF;
constexpr size_t kFirstSlots = 1024;

}  // namespace

uint16_t NameArea::units() const { return static_cast<uint16_t>(bytes_.size() / kNameUnitSize); }

void NameArea::Grow() {
  // Doubling from 1024 keeps the size a power of two, which the mask needs.
  std::vector<Slot> slots(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : slots_) {
    if (slot.size == 0) continue;
    size_t at = HashOf({slot.low, slot.high}, slot.size) & mask;
    while (slots[at].size != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_.swap(slots);
}

uint16_t NameArea::PlaceNew(const NameCodes& codes) {
  // Keeps at least half the slots free, so that every probe ends.
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const Key key = KeyOf(codes);
  const size_t mask = slots_.size() - 1;
  size_t at = HashOf(key, codes.size) & mask;
  while (slots_[at].size != 0) at = (at + 1) & mask;
  // Counted from 1, as 0 means no room: in an empty area 11 bytes take reference 1 and two units,
  // the next text 3.
  const uint32_t reference = static_cast<uint32_t>(bytes_.size()) / kNameUnitSize + 1;
  const uint32_t units = (uint32_t{codes.size} + kNameUnitSize - 1) / kNameUnitSize;
  if (reference - 1 + units > kMostNameUnits) return 0;
  bytes_.insert(bytes_.end(), codes.bytes, codes.bytes + codes.size);
  bytes_.resize((reference - 1 + units) * kNameUnitSize, 0);
  slots_[at] = Slot{key.low, key.high, codes.size, static_cast<uint16_t>(reference)};
  ++used_;
  return static_cast<uint16_t>(reference);
}
