// Placeholder until the chart loop lands.
#include "chart/traversal.h"

void ResetChart(ChartState& state) {
  state.stack.count = 0;
  for (auto& slot : state.connectors.slots) slot.Column = 0;
}
void RunChartLoop(ChartState&, const Database&, const Settings&, OutputFile&, Console&) {}
