// The database dialog: the name asked for in a window over rows 13 to 23
// when the settings give none, the failure to open it reported under it, and
// the question asked again until a database opens.
#pragma once

#include <string>

#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "ui/console.h"

// Opens the database named by `database_name` (asking when it is empty,
// asking again on failure), with its header and area starts. On return
// `database_name` holds the name opened, ".EDB" added when it had no dot.
// A GEDCOM file's texts and counts beside the image go to `source`.
void OpenDatabase(Console& console, Database& db, GedcomSource& source,
                  std::string& database_name);
