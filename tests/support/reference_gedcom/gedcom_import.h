// GEDCOM files read as databases: the individuals of a GEDCOM 5.5.1 file (or
// a GEDCOM 7 file that keeps to its older features), their names, sexes,
// parents and birth or christening dates, and the families' marriage dates,
// turned into a database image that the reader then reads like an .EDB file.
// This is the importer that read the whole file into lines before building
// anything, kept as it was so that the images of the importer in use can be
// compared with its own for files that both read the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace reference_gedcom {

// True when the database `name` with the contents `file` is a GEDCOM file:
// the name ends in ".GED" (any case), or the first line is "0 HEAD".
bool IsGedcomDatabase(std::string_view name, std::string_view file);

// The database image of the GEDCOM `file`. Individuals become subjects in
// file order; each one's record number is the number in its cross-reference
// (@I123@ gives 123) when that is 1 to 65,535 and no other individual's,
// else its position (or, were that taken, the next free number). Pointers to
// records that do not exist are absent parents. False, with `error` saying
// what is wrong (shown after the file's name in the database dialog), for a
// line that is not a GEDCOM line, no individuals, more than 65,535
// individuals or families, or more names than the name area holds.
bool ImportGedcom(std::string_view file, std::vector<uint8_t>& image, std::string& error);

}  // namespace reference_gedcom
