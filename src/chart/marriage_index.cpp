// Placeholder until the marriage index lands.
#include "chart/marriage_index.h"

void CollectMarriages(ChartState&, const Database&) {}
int16_t FindMarriageYear(ChartState&, const Database&, uint16_t, uint16_t, int16_t) { return 0; }
