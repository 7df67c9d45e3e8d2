// Placeholder until line output lands.
#include "chart/line_output.h"

void FlushLine(ChartState& state, const Settings&, OutputFile&) { state.LinePending = false; }
void WriteYearScale(ChartState&, const Settings&, OutputFile&) {}
