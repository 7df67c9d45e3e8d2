// The chart loop: the ancestors taken off the stack depth-first, father
// before mother, each drawn on the line of his child or starting a line of
// her own, with the Ahnentafel numbers and the connections to mothers' lines.
#pragma once

#include <cstdint>

#include "chart/chart_state.h"
#include "database/database_file.h"
#include "platform/output_file.h"
#include "settings/settings.h"

struct Console;

// The starting condition: stack empty, every connector Column 0 (Targets kept).
void ResetChart(ChartState& state);

// The Ahnentafel numbers of a person's father and mother: 2n and 2n + 1 while
// both fit in 31 bits, otherwise 0 for both (and so for all their ancestors).
struct ParentNumbers {
  int32_t father = 0;
  int32_t mother = 0;
};
ParentNumbers ParentAhnentafel(int32_t n);

// Runs until the stack is empty; the last line may still be pending.
// A full stack writes "Stack Full!" at the cursor and ends the program with
// kStatusStopped; what was written to the chart output stays there. A line
// of descent longer than there can be persons (parents leading round in a
// circle through mothers alone, which does not fill the stack) ends it so
// too.
void RunChartLoop(ChartState& state, const Database& db, const Settings& settings,
                  OutputFile& out, Console& console);
