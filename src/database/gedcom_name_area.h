// The name area of a database image as it is filled: each name text placed
// once, in units of 8 bytes, and every later equal text given the same
// reference, as the area holds at most 65,535 units and most names recur.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/name_coding.h"

class NameArea {
 public:
  // The reference of `codes` (not empty), placed now when new; 0 when the
  // area has no room for it. Most texts placed are there already: they are
  // found inline, without more ado.
  uint16_t Place(const NameCodes& codes) {
    const Key key = KeyOf(codes);
    if (!slots_.empty()) {
      const size_t mask = slots_.size() - 1;
      for (size_t at = HashOf(key, codes.size) & mask; slots_[at].size != 0;
           at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.size == codes.size && slot.low == key.low && slot.high == key.high)
          return slot.reference;
      }
    }
    return PlaceNew(codes);
  }
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint16_t units() const;

 private:
  struct Key {
    uint64_t low = 0, high = 0;
  };
  // The bytes of the first and second eight of a text of each length that
  // are part of it.
  static constexpr std::array<uint64_t, 17> kLowKept = [] {
    std::array<uint64_t, 17> kept{};
    for (size_t size = 1; size <= 16; ++size)
      kept[size] = size >= 8 ? ~uint64_t{0} : ~uint64_t{0} >> (64 - 8 * size);
    return kept;
  }();
  static constexpr std::array<uint64_t, 17> kHighKept = [] {
    std::array<uint64_t, 17> kept{};
    for (size_t size = 9; size <= 16; ++size) kept[size] = ~uint64_t{0} >> (128 - 8 * size);
    return kept;
  }();
  // The sixteen bytes are read at once and those past the text masked off,
  // which is cheaper than copying a text of its own length into zeros.
  static Key KeyOf(const NameCodes& codes) {
    static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
    const size_t size = codes.size < sizeof codes.bytes ? codes.size : sizeof codes.bytes;
    Key key;
    std::memcpy(&key.low, codes.bytes, 8);
    std::memcpy(&key.high, codes.bytes + 8, 8);
    key.low &= kLowKept[size];
    key.high &= kHighKept[size];
    return key;
  }
  // Mixed so that every byte moves the low bits, which pick the slot: a
  // product's low bits depend on the first bytes alone, and names that
  // share them ("Given1", "Given2" ...) would crowd one run of slots.
  static size_t HashOf(const Key& key, uint8_t size) {
    uint64_t h = (key.low ^ (key.high * 0x9E3779B97F4A7C15u) ^ size) * 0xFF51AFD7ED558CCDu;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53u;
    return static_cast<size_t>(h ^ (h >> 33));
  }

  struct Slot {
    uint64_t low = 0, high = 0;
    uint8_t size = 0;  // 0 = free
    uint16_t reference = 0;
  };
  // `codes` placed as a new text, or 0.
  [[gnu::noinline]] uint16_t PlaceNew(const NameCodes& codes);
  void Grow();

  std::vector<uint8_t> bytes_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
};
