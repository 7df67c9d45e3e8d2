/*
 * Adds and removes entries last-in, first-out, with the count marking the next free slot.
 */
#include "chart/ancestor_stack.h"

bool PushAncestor(AncestorStack& stack, const StackEntry& entry) {
  if (stack.count == AncestorStack::kCapacity) return false;
  stack.entries[stack.count++] = entry;
  return true;
}

// Needs a count above 0: decrementing 0 wraps to 255, past the last index, 254.
StackEntry PopAncestor(AncestorStack& stack) { return stack.entries[--stack.count]; }

bool StackEmpty(const AncestorStack& stack) { return stack.count == 0; }
