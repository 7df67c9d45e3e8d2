// A GEDCOM file opened as the database: its contents are replaced by the
// database image converted from the whole file, so that every reader reads
// the image as it would an .EDB file.
#pragma once

#include <string>

#include "database/database_file.h"

// Converts the GEDCOM file `db` was opened on (mapped whole where the system
// allows it, else read) and holds the image as its contents, with the
// subjects' cross-references and the count of lines passed over. False, with
// `problem` saying what is wrong ("line 7 is not a GEDCOM line"), for a file
// that cannot be read or converted.
bool ConvertGedcomDatabase(Database& db, std::string& problem);
