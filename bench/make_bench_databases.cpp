// Writes the two benchmark databases into a folder:
//   FULL16.EDB      a complete 16-generation pedigree: 65,535 subjects and
//                   32,767 marriages, all dated, the marriage records stored
//                   in the reverse order of their wives' subject numbers so
//                   that a scan from marriage 1 is long.
//   COLLAPSE20.EDB  41 subjects, one couple a generation over 20 generations,
//                   every person's parents being the next generation's
//                   couple: 2^21 - 1 persons drawn on 2^20 lines.
//   FULL16.GED      FULL16 as the UTF-8 GEDCOM file a typical program writes.
//   BIG1M.GED       a population of 1,000,000 persons as such a file, one of
//                   whom has some thousands of ancestors.
//   POP100K.GED     the same of 100,000 persons (under 32 MB).
//   PED17.GED       a complete pedigree of 17 generations, 131,071 persons.
//   PED20.GED       the same of 20 generations, 1,048,575 persons.
// All chart from record number 1 (BIG1M.GED from its person in the middle)
// with start year 2000 and 170 columns.
#include <cstdio>
#include <fstream>
#include <string>

#include "large_gedcom.h"
#include "pedigree_gedcom.h"
#include "support/pedigree_databases.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::string folder = argv[1];
  const EdbDatabase full = FullPedigree(16);
  WriteEdb(folder + "/FULL16.EDB", full);
  std::ofstream(folder + "/FULL16.GED", std::ios::binary) << PedigreeGedcom(full);
  WriteEdb(folder + "/COLLAPSE20.EDB", CollapsedPedigree(20));
  std::ofstream(folder + "/BIG1M.GED", std::ios::binary) << LargeGedcom(40);
  std::ofstream(folder + "/POP100K.GED", std::ios::binary) << LargeGedcom(4);
  std::ofstream(folder + "/PED17.GED", std::ios::binary) << FullPedigreeGedcom(17);
  std::ofstream(folder + "/PED20.GED", std::ios::binary) << FullPedigreeGedcom(20);
  return 0;
}
