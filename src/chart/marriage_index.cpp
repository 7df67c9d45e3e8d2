#include "chart/marriage_index.h"

#include <algorithm>
#include <memory>

#include "chart/years_columns.h"
#include "database/event_dates.h"
#include "database/records.h"

namespace {

constexpr uint32_t kBlockEntries = MarriageIndex::kBlockEntries;

// The index entry of marriage number m (1 to MarriageCount): block
// (m - 1) div 4096, position (m - 1) mod 4096 + 1.
uint16_t WifeEntry(const MarriageIndex& index, uint32_t m) {
  return (*index.blocks[(m - 1) / kBlockEntries])[(m - 1) % kBlockEntries];
}

// Chains the marriages of each wife. Built from the highest marriage number
// down, so that every chain comes out in increasing order.
void ChainMarriagesOfEachWife(MarriageIndex& index) {
  uint32_t count = index.MarriageCount;
  uint16_t highest_wife = 0;
  for (uint32_t m = 1; m <= count; ++m) highest_wife = std::max(highest_wife, WifeEntry(index, m));
  index.first_of_wife.assign(uint32_t{highest_wife} + 1, 0);
  index.next_of_same_wife.assign(count + 1, 0);
  for (uint32_t m = count; m >= 1; --m) {
    uint16_t wife = WifeEntry(index, m);
    index.next_of_same_wife[m] = index.first_of_wife[wife];
    index.first_of_wife[wife] = static_cast<uint16_t>(m);
  }
}

// The year of the matching record, number m, in the marriage buffer: from
// its wedding date; a date that yields no year number gives the child's year.
int16_t YearOfMarriage(ChartState& state, const Database& db, uint16_t m, int16_t child_year) {
  int16_t year = 0;
  if (!MarriageDatedYear(state.memo, state.slots, state.marriage, m, db.header.DoubleDateYear,
                         year, HasGedcomDates(state)))
    return 0;
  return year != 0 ? year : child_year;
}

}  // namespace

void CollectMarriages(ChartState& state, const Database& db) {
  // A new chart: nothing is remembered of records drawn before.
  ResetMemo(state.memo);
  MarriageIndex& index = state.marriages;
  uint32_t count = db.header.MarriageCount;
  index.blocks.clear();
  index.MarriageCount = db.header.MarriageCount;
  // Always at least one block; a count that is a multiple of 4,096 (0 too)
  // leaves the last block empty.
  uint32_t last_block = count / kBlockEntries;
  for (uint32_t b = 0; b <= last_block; ++b) {
    index.blocks.push_back(std::make_unique<std::array<uint16_t, kBlockEntries>>());
    auto& block = *index.blocks.back();
    for (uint32_t j = 1; j <= kBlockEntries && b * kBlockEntries + j <= count; ++j) {
      ReadMarriage(db, state.marriage, static_cast<uint16_t>(b * kBlockEntries + j - 1));
      block[j - 1] = WifeOf(state.marriage).value;
    }
    index.LastBlock = static_cast<int16_t>(b);
  }
  ChainMarriagesOfEachWife(index);
}

void PrefetchMarriageOf(const ChartState& state, const Database& db, SubjectNumber mother) {
  const MarriageIndex& index = state.marriages;
  const uint16_t wife = mother.value;
  if (wife == 0 || wife >= index.first_of_wife.size()) return;
  const uint32_t m = index.first_of_wife[wife];
  if (m == 0) return;
  PrefetchMarriage(db, static_cast<uint16_t>(m - 1));
  if (m < state.memo.marriage_index.size()) __builtin_prefetch(&state.memo.marriage_index[m]);
}

// Visits exactly the marriages a scan from number 1 would read - those whose
// Wife is the mother, in increasing order - and reads each through the
// marriage buffer, so the first record naming both parents decides and the
// buffer ends holding the last record read, as with the scan.
int16_t FindMarriageYear(ChartState& state, const Database& db, SubjectNumber father,
                         SubjectNumber mother, int16_t child_year) {
  const MarriageIndex& index = state.marriages;
  const uint16_t wife = mother.value;
  if (wife == 0 || wife >= index.first_of_wife.size()) return 0;
  for (uint32_t m = index.first_of_wife[wife]; m != 0; m = index.next_of_same_wife[m]) {
    if (ReadMarriageJoining(db, state.marriage, static_cast<uint16_t>(m - 1), father, mother)) {
      return YearOfMarriage(state, db, static_cast<uint16_t>(m), child_year);
    }
  }
  return 0;
}
