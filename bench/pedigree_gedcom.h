// A benchmark database written as the GEDCOM file a typical program exports:
// UTF-8 GEDCOM 5.5.1, for each person one NAME, SEX, BIRT with its DATE, and
// the FAMC and FAMS pointers, for each couple one FAM with HUSB, WIFE, CHIL
// and MARR with its DATE, in the order of the database's own records, so
// that it charts as the database does.
#pragma once

#include <string>

#include "support/edb_writer.h"

// The GEDCOM text of `db`, whose persons have a given name and a surname
// (name order 6), a birth in slot 1 and whose marriages have a wedding.
std::string PedigreeGedcom(const EdbDatabase& db);

// A complete pedigree of `generations` as such a file, of any size: person
// k (from 1) is the child of persons 2k and 2k + 1, of one of 5,000 given
// names and 997 surnames, born 25 years after his parents; one FAM a couple.
std::string FullPedigreeGedcom(int generations);
