// A GEDCOM file opened as the database: its contents are replaced by the
// database image converted from the whole file, so that every reader reads
// the image as it would an .EDB file, and what the file holds beside the
// image goes to its GedcomSource. A UTF-16 file is turned into UTF-8 first,
// and that is read. Its individuals and families are first counted from its
// bytes (gedcom_record_count.h): a file of more than one image holds is
// indexed, any other imported, and indexed on from the record where its
// names turn out to be more than the image holds; the image of an indexed
// file is made of the first person's ancestors once he is known.
#pragma once

#include <cstdint>
#include <string>

#include "database/database_file.h"
#include "database/gedcom_source.h"

// Converts the GEDCOM file `db` was opened on (mapped whole where the system
// allows it, else read) and holds the image as its contents, with what the
// file holds beside the image in `source`; for a file too large for an
// image, its index in `source` and a header of no records. False, with
// `problem` saying what is wrong ("line 7 is not a GEDCOM line"), for a
// file that cannot be read or converted.
bool ConvertGedcomDatabase(Database& db, GedcomSource& source, std::string& problem);

// For a database holding a large GEDCOM file's index: the image of the
// ancestors of its individual `root` (nearest generations first, as many
// whole generations as fit, at most `most_generations`, 0 for all), read as
// the database's contents. Returns where the root stands in it. The index
// is given up.
SubjectIndex NarrowGedcomDatabase(Database& db, GedcomSource& source, uint32_t root,
                                  size_t most_generations);

// For the same database: `count` of its individuals from `first` on, in a
// database image of their own (without their families), for a search
// through all of them; subject i is individual first + i. False when their
// names do not fit one image.
bool ReadIndexedIndividuals(const GedcomSource& source, size_t first, size_t count,
                            Database& batch, GedcomSource& batch_source);
