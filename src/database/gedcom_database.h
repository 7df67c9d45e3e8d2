// A GEDCOM file opened as the database: once the file is open, its contents
// are replaced by the database image converted from the whole file, so that
// every reader reads the image as it would an .EDB file.
#pragma once

#include <string>

#include "database/database_file.h"

// When the database just opened under `database_name` is a GEDCOM file,
// converts it and keeps the image as the contents (and sets `db.gedcom`).
// True for any other file, left as it is. False, with `problem` saying what
// is wrong ("line 7 is not a GEDCOM line"), for a GEDCOM file that cannot be
// converted.
bool ConvertGedcomDatabase(const std::string& database_name, Database& db, std::string& problem);
