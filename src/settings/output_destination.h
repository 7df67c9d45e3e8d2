// Opening a chart destination by name: a file (resolved as DOS names are),
// the print spooler for PRN and LPT1-3, the null device for NUL. Devices that
// are no printer, directories, missing directories, files without write
// access and the open database itself cannot be written.
#pragma once

#include <string_view>

#include "database/database_file.h"
#include "platform/output_file.h"
#include "settings/settings.h"

// True when `name` could be opened for writing from its start.
bool OpenDestination(std::string_view name, const Database& db, const Settings& settings,
                     OutputFile& out);
