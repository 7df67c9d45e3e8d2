// A person's ancestors in a GEDCOM file too large for one database image,
// generation by generation from the person through the FAMC links, found
// only as far as the image can keep them and the chart asks for them, and
// the records of the generations found.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/gedcom_index.h"

// Generation 1 is the person alone; generation g + 1 the parents of
// generation g not met before, with the families that join them to it. Each
// person and family comes once, at the nearest generation it is reached in,
// so that a person who is his own ancestor ends the search.
struct AncestorGenerations {
  std::vector<std::vector<uint32_t>> individuals;
  std::vector<std::vector<uint32_t>> families;
  // The search stopped at a generation that would have made the
  // generations found hold more than the image holds.
  bool stopped_for_room = false;
};

// The search stops after `most_generations` (0: no limit), and before the
// first generation that would make those found hold more than
// `most_individuals` persons or `most_families` families. Every record read
// is looked at for a change of the file (the disk read error) and now and
// then for a signal.
AncestorGenerations FindAncestorGenerations(const GedcomIndex& index, uint32_t root,
                                            size_t most_generations, size_t most_individuals,
                                            size_t most_families);

// The offsets of the records of the first `count` generations, in file
// order, and where the root stands among their individuals.
std::vector<uint64_t> RecordsOfGenerations(const GedcomIndex& index,
                                           const AncestorGenerations& generations, size_t count,
                                           uint32_t& root_position);
