// The statistics screen shown once the database is open: the counts of its
// header and the room left to each, under the program's name and version.
#pragma once

#include <string>

#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "ui/console.h"

// From the header held in `db`; `database_name` gives the title.
void ShowDatabaseInfo(Console& console, const Database& db, const GedcomSource& source,
                      const std::string& database_name);

// The row below the box: the lines of a GEDCOM file passed over, the counts
// of a large one that do not fit their fields, and the generations of the
// first person's ancestors left out; nothing when there is nothing to say.
void ShowBelowStatistics(Console& console, const GedcomSource& source);
