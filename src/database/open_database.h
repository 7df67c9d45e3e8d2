// Opening the database by name, whichever kind the file is: an .EDB file as
// it stands, a GEDCOM file converted into the image of one. The one place
// that knows both readers.
#pragma once

#include <string>

#include "database/database_file.h"
#include "database/gedcom_source.h"

// The name as opened: ".EDB" added when it has no dot.
std::string WithDefaultExtension(std::string name);

// The name a database given as `name` is opened under: WithDefaultExtension,
// but a name without a dot that has no .EDB file and a .GED one is that
// GEDCOM file.
std::string DatabaseFileName(const std::string& name);

struct DatabaseOpening {
  bool opened = false;
  // When not opened: empty when the file cannot be opened at all, else what
  // is wrong with a file that opened but cannot be used as a database (a
  // GEDCOM file that cannot be converted, a file too short for the areas its
  // header lays out, a chart).
  std::string problem;
};

// Opens `file_name` (taken as it is) into `db`, header and area starts read,
// and what a GEDCOM file holds beside the image into `source` (emptied for
// an .EDB file). A name holding a NUL character, or of more than 255
// characters, is refused.
DatabaseOpening OpenDatabaseFile(const std::string& file_name, Database& db, GedcomSource& source);
