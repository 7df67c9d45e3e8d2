// Telling family-history files from other files before anything is done with
// them: whether a file can be a database (its header and the areas the
// header lays out lie inside it), and whether an existing file is a database
// or a GEDCOM file, which the chart output must never overwrite.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Why the file whose first bytes are `start` (at least its first 1,024, or
// all of it) and whose size is `file_size` cannot be a database; empty when
// it can. Shown after the name: "Can't open X: the header needs 1,234,567
// bytes and the file has 10,240".
std::string DatabaseLayoutProblem(std::span<const uint8_t> start, uint64_t file_size);

// What family-history file the existing regular file read by `read_fd`
// (-1 for one that cannot be read), whose own name is `name`, is: "a GEDCOM
// file" (it begins as one, LooksLikeGedcom, or its name ends in .GED), "a
// database" (a name ending in .EDB, or a header that reads as one), or empty
// for any other file. The descriptor stays open.
std::string FamilyFileKind(int read_fd, std::string_view name);
