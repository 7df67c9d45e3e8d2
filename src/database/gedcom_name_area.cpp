#include "database/gedcom_name_area.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "database/record_layout.h"

namespace {

constexpr uint32_t kMostNameUnits = 0xFFFF;
constexpr size_t kFirstSlots = 1024;

struct Key {
  uint64_t low = 0, high = 0;
};

// The bytes of the first and second eight of a text of each length that are
// part of it.
constexpr std::array<uint64_t, 17> kLowKept = [] {
  std::array<uint64_t, 17> kept{};
  for (size_t size = 1; size <= 16; ++size)
    kept[size] = size >= 8 ? ~uint64_t{0} : ~uint64_t{0} >> (64 - 8 * size);
  return kept;
}();
constexpr std::array<uint64_t, 17> kHighKept = [] {
  std::array<uint64_t, 17> kept{};
  for (size_t size = 9; size <= 16; ++size) kept[size] = ~uint64_t{0} >> (128 - 8 * size);
  return kept;
}();

// The sixteen bytes are read at once and those past the text masked off,
// which is cheaper than copying a text of its own length into zeros.
Key KeyOf(const NameCodes& codes) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  const size_t size = std::min<size_t>(codes.size, sizeof codes.bytes);
  Key key;
  std::memcpy(&key.low, codes.bytes, 8);
  std::memcpy(&key.high, codes.bytes + 8, 8);
  key.low &= kLowKept[size];
  key.high &= kHighKept[size];
  return key;
}

size_t HashOf(const Key& key, uint8_t size) {
  uint64_t h = (key.low ^ (key.high * 0x9E3779B97F4A7C15u) ^ size) * 0xFF51AFD7ED558CCDu;
  return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace

uint16_t NameArea::units() const { return static_cast<uint16_t>(bytes_.size() / kNameUnitSize); }

void NameArea::Grow() {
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

// Most texts placed are there already: they are found without more ado.
uint16_t NameArea::Place(const NameCodes& codes) {
  const Key key = KeyOf(codes);
  if (!slots_.empty()) {
    const size_t mask = slots_.size() - 1;
    for (size_t at = HashOf(key, codes.size) & mask; slots_[at].size != 0; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.size == codes.size && slot.low == key.low && slot.high == key.high)
        return slot.reference;
    }
  }
  return PlaceNew(codes);
}

uint16_t NameArea::PlaceNew(const NameCodes& codes) {
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const Key key = KeyOf(codes);
  const size_t mask = slots_.size() - 1;
  size_t at = HashOf(key, codes.size) & mask;
  while (slots_[at].size != 0) at = (at + 1) & mask;
  const uint32_t reference = static_cast<uint32_t>(bytes_.size()) / kNameUnitSize + 1;
  const uint32_t units = (uint32_t{codes.size} + kNameUnitSize - 1) / kNameUnitSize;
  if (reference - 1 + units > kMostNameUnits) return 0;
  bytes_.insert(bytes_.end(), codes.bytes, codes.bytes + codes.size);
  bytes_.resize((reference - 1 + units) * kNameUnitSize, 0);
  slots_[at] = Slot{key.low, key.high, codes.size, static_cast<uint16_t>(reference)};
  ++used_;
  return static_cast<uint16_t>(reference);
}
