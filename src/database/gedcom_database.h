// A GEDCOM file opened as the database: its contents are replaced by the
// database image converted from the whole file, so that every reader reads
// the image as it would an .EDB file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Converts the whole file at `path` into a database image. False, with
// `problem` saying what is wrong ("line 7 is not a GEDCOM line"), for a file
// that cannot be read or converted.
bool ConvertGedcomFile(const std::string& path, std::vector<uint8_t>& image, std::string& problem);
