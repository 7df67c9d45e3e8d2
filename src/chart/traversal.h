// The chart loop: the ancestors taken off the stack depth-first, father
// before mother, each drawn on the line of his child or starting a line of
// her own, with the Ahnentafel numbers and the connections to mothers' lines.
#pragma once

#include "chart/chart_state.h"
#include "database/database_file.h"
#include "platform/output_file.h"
#include "settings/settings.h"

struct Console;

// The starting condition: stack empty, every connector Column 0 (Targets kept).
void ResetChart(ChartState& state);

// Runs until the stack is empty; the last line may still be pending.
// A full stack writes "Stack Full!" at the cursor and ends the program.
void RunChartLoop(ChartState& state, const Database& db, const Settings& settings,
                  OutputFile& out, Console& console);
