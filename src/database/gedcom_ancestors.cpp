#include "database/gedcom_ancestors.h"

#include "database/database_file.h"
#include "platform/interrupt.h"

namespace {

// The file is looked at for a change, and the signals, every this many
// records read (plus one); lost pages after every record.
constexpr uint32_t kReadsBetweenLooks = 0x3F;

// After each record read: a file changed meanwhile ends the program with the
// disk read error, before the bytes it now holds (zeros, another file's
// lines) are read on; a signal ends it at once.
void LookAtFile(const GedcomIndex& index, uint32_t& reads) {
  if (index.mapping.LostPages()) DiskReadError();
  if ((++reads & kReadsBetweenLooks) != 0) return;
  if (index.mapping.FileChanged()) DiskReadError();
  CheckInterrupt();
}

}  // namespace

AncestorGenerations FindAncestorGenerations(const GedcomIndex& index, uint32_t root,
                                            size_t most_generations, size_t most_individuals,
                                            size_t most_families) {
  AncestorGenerations found;
  std::vector<bool> seen_individual(index.individuals.size(), false);
  std::vector<bool> seen_family(index.families.size(), false);
  seen_individual[root] = true;
  found.individuals.push_back({root});
  found.families.emplace_back();
  size_t individuals = 1, families_found = 0;
  uint32_t reads = 0;
  while (most_generations == 0 || found.individuals.size() < most_generations) {
    std::vector<uint32_t> parents, families;
    // A generation that would not fit is given up as soon as it is known
    // not to, and the search ends there.
    const auto too_many = [&] {
      return individuals + parents.size() > most_individuals ||
             families_found + families.size() > most_families;
    };
    for (const uint32_t child : found.individuals.back()) {
      const uint32_t family = IndexedFamilyOfChild(index, child);
      LookAtFile(index, reads);
      if (family == kNoRecord || seen_family[family]) continue;
      seen_family[family] = true;
      families.push_back(family);
      uint32_t husband = kNoRecord, wife = kNoRecord;
      IndexedSpouses(index, family, husband, wife);
      LookAtFile(index, reads);
      for (const uint32_t parent : {husband, wife}) {
        if (parent == kNoRecord || seen_individual[parent]) continue;
        seen_individual[parent] = true;
        parents.push_back(parent);
      }
      if (too_many()) {
        found.stopped_for_room = true;
        return found;
      }
    }
    if (parents.empty() && families.empty()) break;
    if (parents.empty()) {
      // Families of parents met already (or of none): they belong with the
      // generation that links to them, and no generation follows.
      std::vector<uint32_t>& last = found.families.back();
      last.insert(last.end(), families.begin(), families.end());
      break;
    }
    individuals += parents.size();
    families_found += families.size();
    found.individuals.push_back(std::move(parents));
    found.families.push_back(std::move(families));
  }
  return found;
}

namespace {

// Record numbers marked a bit each, so that those marked are taken in
// order, 64 at a look.
class RecordMarks {
 public:
  explicit RecordMarks(size_t count) : words_((count + 63) / 64, 0) {}
  void Mark(uint32_t record) { words_[record / 64] |= uint64_t{1} << record % 64; }
  // The first marked from `at` on; kNoRecord for none.
  uint32_t NextFrom(uint32_t at) const {
    size_t word = at / 64;
    if (word >= words_.size()) return kNoRecord;
    uint64_t bits = words_[word] >> at % 64 << at % 64;
    while (bits == 0) {
      if (++word == words_.size()) return kNoRecord;
      bits = words_[word];
    }
    return static_cast<uint32_t>(word * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
  }

 private:
  std::vector<uint64_t> words_;
};

}  // namespace

std::vector<uint64_t> RecordsOfGenerations(const GedcomIndex& index,
                                           const AncestorGenerations& generations, size_t count,
                                           uint32_t& root_position) {
  // Individuals and families each in file order, as their numbers run, and
  // the two merged by where they start.
  RecordMarks individual(index.individuals.size()), family(index.families.size());
  size_t records_kept = 0;
  for (size_t g = 0; g < count && g < generations.individuals.size(); ++g) {
    for (const uint32_t i : generations.individuals[g]) individual.Mark(i);
    for (const uint32_t f : generations.families[g]) family.Mark(f);
    records_kept += generations.individuals[g].size() + generations.families[g].size();
  }
  const uint32_t root = generations.individuals[0][0];
  root_position = 0;
  std::vector<uint64_t> records;
  records.reserve(records_kept);
  uint32_t i = individual.NextFrom(0), f = family.NextFrom(0);
  while (i != kNoRecord || f != kNoRecord) {
    if (f == kNoRecord || (i != kNoRecord && index.individuals[i] < index.families[f])) {
      if (i < root) ++root_position;
      records.push_back(index.individuals[i]);
      i = individual.NextFrom(i + 1);
    } else {
      records.push_back(index.families[f]);
      f = family.NextFrom(f + 1);
    }
  }
  return records;
}
