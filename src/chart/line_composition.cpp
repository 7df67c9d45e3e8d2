// Placeholder until line composition lands.
#include "chart/line_composition.h"

std::string NumberField(int32_t) { return std::string(11, ' '); }
bool StartLine(ChartState&, const Database&, const Settings&, uint16_t) { return false; }
void ComposeLine(ChartState&, const Database&, const Settings&, uint16_t) {}
