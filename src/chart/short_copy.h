// Copies of a few bytes, as the chart makes several of for every person (a
// name into the line): a call of memcpy costs more than such a copy itself.
#pragma once

#include <cstdint>
#include <cstring>

// Copies `count` bytes (any number; few are quick) from `from` to `to`,
// which do not overlap; nothing outside the `count` bytes is touched. From
// 4 to 16 bytes, as two fixed-size copies that overlap in the middle.
inline void CopyShort(uint8_t* to, const uint8_t* from, int count) {
  if (count > 16) {
    std::memcpy(to, from, static_cast<size_t>(count));
  } else if (count >= 8) {
    uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + count - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + count - 8, &tail, 8);
  } else if (count >= 4) {
    uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + count - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + count - 4, &tail, 4);
  } else {
    for (int i = 0; i < count; ++i) to[i] = from[i];
  }
}
