// The persons still to be drawn: a fixed table of 255 entries with a count.
// The root search puts the root on it; the chart loop takes one entry off a
// pass and puts the two parents of every person it draws back on.
#pragma once

#include <array>
#include <cstdint>

#include "database/records.h"

struct StackEntry {
  SubjectNumber Subject;          // nobody for a parent not recorded
  int16_t ChildYear = 0;          // PersonYear of the child it was reached through
  int32_t AhnentafelNumber = 0;   // 0 = no number
};

// Subject numbers run from 1 to 65,535, so a line of descent of more persons
// meets someone twice: the parents in the database lead round in a circle.
// A circle through fathers fills the stack, as each father stays on his
// son's line; one through mothers alone would not (every mother starts a
// line of her own and leaves the stack as deep as she found it) and would
// go on writing lines for ever. The chart, and its count, stop there too.
constexpr uint32_t kLongestLineOfDescent = 65535;

struct AncestorStack {
  static constexpr int kCapacity = 255;
  std::array<StackEntry, kCapacity> entries{};
  uint8_t count = 0;
};

// A person's parents go on the stack only while it holds fewer entries: the
// count of a chart stops, as the chart does, where a line of descent holds
// more fathers than that.
constexpr uint32_t kStackRoomForParents = AncestorStack::kCapacity - 1;

// Inline: the chart loop pushes two entries for every person it draws, and
// an entry built in the caller is then stored field by field instead of
// being read back as a whole from memory it has just been written to.

// False (and nothing changed) when the stack already holds 255 entries.
inline bool PushAncestor(AncestorStack& stack, const StackEntry& entry) {
  if (stack.count == AncestorStack::kCapacity) return false;
  stack.entries[stack.count++] = entry;
  return true;
}
// Only called when the stack is not empty.
inline StackEntry PopAncestor(AncestorStack& stack) { return stack.entries[--stack.count]; }
inline bool StackEmpty(const AncestorStack& stack) { return stack.count == 0; }
