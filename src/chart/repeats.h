// Keeping a chart to the size the user chose: the ancestors beyond the
// generation limit are not drawn, and with repeats once an ancestor met
// again is drawn at his place, marked with the chart line (and Ahnentafel
// number) of his first drawing, without his ancestors. The chart loop and
// the count of the chart's lines decide alike, through ChooseParents.
#pragma once

#include <cstdint>
#include <vector>

#include "database/records.h"
#include "settings/settings.h"

// A drawing of a person, as a repeat refers to it; line 0 = not a repeat.
// Lines are counted from 1, the first chart line below the top year scale;
// drawings likewise, in the order the persons are drawn (a picture's links
// name them).
struct RepeatMark {
  uint32_t line = 0;
  int32_t ahnentafel = 0;  // the first drawing's number; 0 = none
  uint32_t drawing = 0;
};

// What the chart remembers of a person's fullest drawing so far.
struct DrawnBefore {
  RepeatMark drawn;          // line 0 = not drawn yet
  uint16_t shown_above = 0;  // generations of his ancestors it showed
};

// By subject number; filled only with repeats once.
struct RepeatTable {
  std::vector<DrawnBefore> by_subject;
};

// Generations shown above a person when there is no generation limit.
constexpr uint16_t kAllGenerations = UINT16_MAX;

// How many generations above a person of `generation` (0 for a first
// person) the chart draws.
inline uint16_t GenerationsAbove(const Settings& settings, uint32_t generation) {
  if (settings.Generations == 0) return kAllGenerations;
  const uint32_t last = settings.Generations - 1u;
  return generation < last ? static_cast<uint16_t>(last - generation) : 0;
}

// A person's parents as the chart takes them: nobody when not recorded, or
// when they are not to be drawn.
struct Parents {
  SubjectNumber father, mother;
};

struct ParentChoice {
  bool draw_parents = true;  // false: his parents count as not recorded
  RepeatMark repeat;
};

// For a person drawn as `drawing`: whether his parents are drawn,
// and whether he is a repeat. With repeats once a person is a repeat when
// an earlier drawing of his showed at least as many generations above him
// as this one would; otherwise this drawing is remembered as his fullest.
ParentChoice ChooseParentsOnce(RepeatTable& table, const Settings& settings,
                               SubjectNumber subject, uint32_t generation,
                               const RepeatMark& drawing);
// Asked for every person drawn: without repeats once only the generation
// limit decides, here.
inline ParentChoice ChooseParents(RepeatTable& table, const Settings& settings,
                                  SubjectNumber subject, uint32_t generation,
                                  const RepeatMark& drawing) {
  ParentChoice choice;
  if (settings.Repeats == kRepeatOnce) {
    choice = ChooseParentsOnce(table, settings, subject, generation, drawing);
  } else {
    choice.draw_parents = GenerationsAbove(settings, generation) > 0;
  }
  return choice;
}

// Appends the mark of a repeat ("=" and the line of the first drawing) to a
// person's text of `length` characters, within `room` characters.
void AppendRepeatMark(const RepeatMark& repeat, uint8_t* chars, int& length, int room);
