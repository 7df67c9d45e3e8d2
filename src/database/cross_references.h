// The subject a GEDCOM cross-reference ("I104", "P_SMITH_1") names: a user
// may name the first person by it; an .EDB database has none.
#pragma once

#include <optional>
#include <string_view>

#include "database/database_file.h"
#include "database/records.h"

// The subject whose cross-reference is `xref` (without its @ signs): the
// first one spelt exactly so, else the first that differs only in the case
// of the letters a to z (the command line upper-cases what it is given).
// Nothing for a database without cross-references.
std::optional<SubjectIndex> FindCrossReference(const Database& db, std::string_view xref);
