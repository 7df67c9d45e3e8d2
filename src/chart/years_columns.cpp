// Placeholder until years and columns land.
#include "chart/years_columns.h"

int16_t YearOfDateText(std::string_view) { return 0; }
void DeriveYear(EventSlotCache&, const SubjectRecord&, int16_t, uint16_t, PersonDating&) {}
bool InChartArea(const Settings&, int16_t) { return false; }
int16_t PersonColumn(const Settings&, int16_t) { return 0; }
int16_t ConnectorColumn(const Settings&, int16_t) { return 0; }
int16_t AxisYear(const Settings&, int16_t) { return 0; }
