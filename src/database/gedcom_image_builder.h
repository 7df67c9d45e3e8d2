// The last stage of reading a GEDCOM file: its rows turned into the bytes of
// a database image, the one place that knows their layout. Individuals
// become subjects in file order, families marriages; the cross-references
// are resolved into the subjects' parents and the marriages' spouses.
#pragma once

#include "database/database_file.h"
#include "database/gedcom_rows.h"

// The image of `rows` (at most 65,535 individuals and families), in `image`.
// Each subject's record number is the number in its cross-reference when
// that is 1 to 65,535 and no other individual's, else its position (or, were
// that taken, the next free number). Pointers to records that do not exist
// are absent parents; of two records with the same cross-reference,
// pointers name the first.
void BuildGedcomImage(const GedcomRows& rows, ImageBytes& image);
