// How many individuals and families a GEDCOM file holds, counted from its
// bytes before its lines are read: the one look that decides whether the
// whole file is imported into an image or only indexed, so that no import
// is begun that would be thrown away. Only the lines of level 0 are read;
// the rest of the file is passed at the speed of its bytes.
#pragma once

#include <cstddef>
#include <string_view>

struct GedcomRecordCounts {
  size_t individuals = 0, families = 0;
};

// Adds to `counts` the INDI and FAM records whose lines start from `begin`
// up to `end` in `file` (its bytes of one byte a character or UTF-8; a line
// led by a tab counts where the first tab before a blank or '0' is), each
// line read as the line reader reads a line of level 0: a file read in
// parts from start to end is counted as if read whole.
void CountGedcomRecords(std::string_view file, size_t begin, size_t end,
                        GedcomRecordCounts& counts);
