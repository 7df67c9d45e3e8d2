/*
 * Decides whether a person's parents are drawn again, and writes the mark that points back to his
 * earlier drawing.
 */
#include "chart/repeats.h"

#include <cstdio>

namespace {

constexpr char kRepeatSign = '=';

}  // namespace

ParentChoice ChooseParentsOnce(RepeatTable& table, const Settings& settings,
                               SubjectNumber subject, uint32_t generation,
                               const RepeatMark& drawing) {
  const uint16_t above = GenerationsAbove(settings, generation);
  ParentChoice choice;
  choice.draw_parents = above > 0;
  // One entry for each 16-bit subject number, made on first use, so the index below is always in
  // range.
  if (table.by_subject.empty()) table.by_subject.resize(size_t{UINT16_MAX} + 1);
  DrawnBefore& before = table.by_subject[subject.value];
  // If 3 generations were shown before, a drawing with room for 2 is a repeat; one with room for 5
  // replaces the entry.
  if (before.drawn.line != 0 && before.shown_above >= above) {
    choice.draw_parents = false;
    choice.repeat = before.drawn;
    return choice;
  }
  before = DrawnBefore{drawing, above};
  return choice;
}

void AppendRepeatMark(const RepeatMark& repeat, uint8_t* chars, int& length, int room) {
  if (repeat.line == 0) return;
  char mark[16];
  const int count = std::snprintf(mark, sizeof mark, "%c%u", kRepeatSign, repeat.line);
  for (int i = 0; i < count && length < room; ++i) chars[length++] = static_cast<uint8_t>(mark[i]);
}
