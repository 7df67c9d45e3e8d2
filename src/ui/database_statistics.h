// The statistics screen shown once the database is open, under the
// program's name and version: for an .EDB file the counts of its header and
// the room left to each; for a GEDCOM file what it says of itself and what
// it holds.
#pragma once

#include <string>

#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "ui/console.h"

// From the header held in `db`; `database_name` gives the title.
void ShowDatabaseInfo(Console& console, const Database& db, const GedcomSource& source,
                      const std::string& database_name);

// The row below the box: the generations of the first person's ancestors
// that a large GEDCOM file's image had no room for; nothing when there are
// none.
void ShowBelowStatistics(Console& console, const GedcomSource& source);
