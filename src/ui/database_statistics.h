// The statistics screen shown once the database is open: the counts of its
// header and the room left to each, under the program's name and version.
#pragma once

#include <string>

#include "database/database_file.h"
#include "ui/console.h"

// From the header held in `db`; `database_name` gives the title.
void ShowDatabaseInfo(Console& console, const Database& db, const std::string& database_name);
