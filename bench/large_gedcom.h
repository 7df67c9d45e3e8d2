// The GEDCOM file of a large population, for the benchmark of a file of more
// individuals than one database holds: `generations` of 25,000 persons
// (40: 1,000,000 in all), every person but the oldest the child of a couple of the
// generation before, chosen near his own place in his generation, so that a
// person of a middle generation has some thousands of ancestors over 13
// generations, with pedigree collapse in the farthest of them, among many
// persons who are not his ancestors. (Deeper, every ancestor drawn each time
// he is reached would give a chart of billions of lines.)
// UTF-8 GEDCOM 5.5.1, as PedigreeGedcom writes one: NAME, SEX, BIRT/DATE,
// FAMC and FAMS a person; HUSB, WIFE, CHIL and MARR/DATE a family; oldest
// generation first.
#pragma once

#include <string>

// Of 40 generations, the person to chart is @I337501@, the one in the
// middle of the fourteenth generation from the oldest; of fewer, the one in
// the middle of the youngest, @I(generations - 1) * 25000 + 12501@.
std::string LargeGedcom(int generations);
