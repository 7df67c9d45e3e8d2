// Texts of the picture made once for each key and then copied: a chart
// that draws the same ancestors again and again writes the same few
// surnames, escaped for XML, on a million labels.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "chart/svg_text.h"

// A few keys and their texts; one key takes the place of another that
// falls in the same entry, so it holds what is met often.
struct TextMemo {
  static constexpr size_t kEntries = 64;
  struct Entry {
    bool known = false;
    std::string key;
    SvgText text;
  };
  std::array<Entry, kEntries> entries;
};

// The text kept for `key`, made by `make(SvgText&)` where it is not: the
// same as `make` would append, whatever the memo held before.
template <class Make>
std::string_view MemoText(TextMemo& memo, std::string_view key, Make make) {
  const size_t last = key.empty() ? 0 : static_cast<uint8_t>(key.back());
  const size_t first = key.empty() ? 0 : static_cast<uint8_t>(key.front());
  TextMemo::Entry& entry = memo.entries[(key.size() * 31 + first * 7 + last) % TextMemo::kEntries];
  // Compared as bytes: a string's own comparison orders as well, at twice
  // the cost.
  if (!entry.known || entry.key.size() != key.size() ||
      (!key.empty() && std::memcmp(entry.key.data(), key.data(), key.size()) != 0)) {
    entry.known = true;
    entry.key.assign(key);
    entry.text.clear();
    make(entry.text);
  }
  return entry.text.view();
}
