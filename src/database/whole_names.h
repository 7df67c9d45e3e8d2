// A person's whole name as the outputs show it: for a GEDCOM file as the
// file writes it, in any script (given names, surname, suffix), for an .EDB
// database as its name parts code it. In UTF-8 for the UTF-8 chart, the
// picture and --find, in code page 437 letters for the CP437 chart, the
// printer and the screen.
#pragma once

#include <string>
#include <string_view>

#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "database/records.h"

// The words of `name`, given names, surname and suffix (the surname first
// where the file writes it first), joined by one blank; composed (NFC), a
// control code as '?', the no-break space within a name a blank.
std::string WholeNameText(const WholeName& name);

// A name or a part of one (a first given name) so: composed, a control code
// as '?', a no-break space a blank.
std::string NameAsShown(std::string_view utf8);

// The whole name of the subject at `index`, whose record is `record`: the
// GEDCOM file's where `source` has one, else the record's name parts.
std::string WholeNameUtf8(const Database& db, const GedcomSource& source, SubjectIndex index,
                          const SubjectRecord& record);
std::string WholeNameCp437(const Database& db, const GedcomSource& source, SubjectIndex index,
                           const SubjectRecord& record);
