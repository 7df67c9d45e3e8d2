// The name area of a database image as it is filled: each name text placed
// once, in units of 8 bytes, and every later equal text given the same
// reference, as the area holds at most 65,535 units and most names recur.
#pragma once

#include <cstdint>
#include <vector>

#include "database/name_coding.h"

class NameArea {
 public:
  // The reference of `codes` (not empty), placed now when new; 0 when the
  // area has no room for it.
  uint16_t Place(const NameCodes& codes);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  uint16_t units() const;

 private:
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
