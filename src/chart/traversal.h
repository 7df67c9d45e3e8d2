// The chart loop: the ancestors taken off the stack depth-first, father
// before mother, each drawn on the line of his child or starting a line of
// her own, with the Ahnentafel numbers and the connections to mothers' lines.
#pragma once

#include <cstdint>

#include "chart/chart_state.h"
#include "chart/chart_writer.h"
#include "database/database_file.h"
#include "settings/settings.h"

// The starting condition: stack empty, every connector Column 0 (Targets kept).
void ResetChart(ChartState& state);

// The Ahnentafel numbers of a person's father and mother: 2n and 2n + 1 while
// both fit in 31 bits, otherwise 0 for both (and so for all their ancestors).
struct ParentNumbers {
  int32_t father = 0;
  int32_t mother = 0;
};
ParentNumbers ParentAhnentafel(int32_t n);

// How the chart loop ended.
enum class ChartLoopEnd {
  kStackEmpty,  // every ancestor drawn; the last line may still be pending
  // The stack was full when a person's parents went on it: the chart stops
  // unfinished, and the user gets kStackFullMessage. A line of descent
  // longer than there can be persons (parents leading round in a circle
  // through mothers alone, which does not fill the stack) ends it so too.
  kStackFull,
  // The passes asked for are done and the chart goes on at the next call:
  // the caller may show how far it is.
  kPaused,
};
constexpr char kStackFullMessage[] = "Stack Full!";

// Runs until the stack is empty or full, or after `max_passes` entries
// taken off the stack, each line written by `writer`.
ChartLoopEnd RunChartLoop(ChartState& state, const Database& db, const Settings& settings,
                          ChartWriter& writer, uint64_t max_passes = UINT64_MAX);
