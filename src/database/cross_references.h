// The cross-references of a GEDCOM file's individuals ("I104", "P_SMITH_1"),
// by subject index, and the subject a cross-reference names. A user may name
// the first person by them; an .EDB database has none.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/database_file.h"
#include "database/records.h"

// The cross-reference of every `0 @X@ INDI` record of `file`, in file order,
// which is the order of the subjects of its database image.
std::vector<std::string> IndividualCrossReferences(std::string_view file);

// The same of the file at `path`; false when it cannot be read.
bool ReadIndividualCrossReferences(const std::string& path, std::vector<std::string>& xrefs);

// The subject whose cross-reference is `xref` (without its @ signs): the
// first one spelt exactly so, else the first that differs only in the case
// of the letters a to z (the command line upper-cases what it is given).
// Nothing for a database without cross-references.
std::optional<SubjectIndex> FindCrossReference(const Database& db, std::string_view xref);
