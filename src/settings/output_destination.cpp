// Placeholder until output destinations land.
#include "settings/output_destination.h"

bool OpenDestination(std::string_view, const Database&, const Settings&, OutputFile&) { return false; }
