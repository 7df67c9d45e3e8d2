#include "chart/traversal.h"

#include "chart/line_composition.h"
#include "chart/line_output.h"
#include "chart/marriage_index.h"
#include "chart/repeats.h"
#include "chart/years_columns.h"
#include "database/records.h"
#include "platform/interrupt.h"

namespace {

// The loop looks for a signal after so many passes.
constexpr uint64_t kPassesBetweenInterruptChecks = 64;

// From this number on, 2n + 1 no longer fits in 31 bits.
constexpr int32_t kLastNumberWithParents = 0x3FFFFFFF;

// False when the stack is full.
bool PushAt(ChartState& state, const StackEntry& entry, uint32_t generation) {
  if (!PushAncestor(state.stack, entry)) return false;
  state.generation[state.stack.count - 1] = generation;
  return true;
}

// The lowest free slot a connection may take (slot 70 never is), or -1.
int FreeConnectorSlot(const ConnectorTable& table) {
  for (int k = table.free_from; k < ConnectorTable::kUsableSlots; ++k)
    if (table.slots[k].Column == 0) return k;
  return -1;
}

// A connection from the current person's line, at the column of the parents'
// marriage year, down to the mother's line. The column is kept even outside
// the chart area; only the branch mark needs it inside (and short of
// MaxCols). A column of 0 leaves the slot free: that connection is lost.
void OpenConnection(ChartState& state, const Settings& settings, int16_t marriage_year,
                    SubjectNumber mother) {
  const int k = FreeConnectorSlot(state.connectors);
  if (k < 0) return;  // all 70 in use: the mother's line gets no corner
  if (k >= state.connectors.scan_end) state.connectors.scan_end = k + 1;
  ConnectorSlot& slot = state.connectors.slots[k];
  slot.Column = ConnectorColumn(settings, marriage_year);
  // A Column of 0 leaves the slot free.
  state.connectors.free_from = slot.Column != 0 ? k + 1 : k;
  const int column = slot.Column;
  if (settings.LabelWidth < column && column < settings.MaxCols) {
    uint8_t& ch = state.line.chars[column];
    if (ch == ' ' || ch == '.') {
      ch = settings.Chars.BranchChar;
      if (state.details) state.content.connectors.push_back({slot.Column, ConnectorMark::kBranch});
    }
  }
  slot.Target = mother;
}

// Reads the person of `entry` into the subject buffer and works out where he
// stands on the time axis.
PersonDrawn ReadPerson(ChartState& state, const Database& db, const StackEntry& entry) {
  PersonDrawn person;
  person.subject = entry.Subject;
  person.ahnentafel = entry.AhnentafelNumber;
  ReadSubject(db, state.subject, IndexOf(entry.Subject));
  NoteSubjectDrawn(state.memo, entry.Subject);
  SetPersonYear(state.subject,
                SubjectDatedYear(state.memo, state.slots, state.subject, entry.Subject,
                                 db.header.DoubleDateYear, HasGedcomDates(state)),
                entry.ChildYear, person.dating);
  return person;
}

// Both parents go on the stack, also when not recorded; the father last, so
// that he is drawn next, on this line. False when the stack is full. Their
// ChildYear is the year before ComposeLine replaces a negative one by 0.
bool PushParents(ChartState& state, const PersonDrawn& person, const Parents& parents,
                 uint32_t generation) {
  const ParentNumbers numbers = ParentAhnentafel(person.ahnentafel);
  const int16_t child_year = person.dating.PersonYear;
  return PushAt(state, StackEntry{parents.mother, child_year, numbers.mother}, generation + 1) &&
         PushAt(state, StackEntry{parents.father, child_year, numbers.father}, generation + 1);
}

// The parents' records, read next (the father) and later (the mother), and
// the marriage looked up for them are fetched while the line is composed.
void PrefetchParents(const ChartState& state, const Database& db, const Parents& parents) {
  if (!IsNobody(parents.father)) PrefetchSubject(db, IndexOf(parents.father));
  if (!IsNobody(parents.mother)) PrefetchSubject(db, IndexOf(parents.mother));
  PrefetchMarriageOf(state, db, parents.mother);
}

}  // namespace

void ResetChart(ChartState& state) {
  state.stack.count = 0;
  for (auto& slot : state.connectors.slots) slot.Column = 0;
  state.connectors.scan_end = 0;
  state.connectors.free_from = 0;
  state.generation.fill(0);
  state.placed = YearsPlaced{};
  state.lines_written = 0;
  state.repeats.by_subject.clear();
  state.drawings = 0;
  state.covered = CoveredPersons{};
  state.unjoined_mothers = 0;
  state.line_start_given_of = SubjectNumber{};
}

ParentNumbers ParentAhnentafel(int32_t n) {
  if (n <= 0 || n >= kLastNumberWithParents) return {};
  return {2 * n, 2 * n + 1};
}

ChartLoopEnd RunChartLoop(ChartState& state, const Database& db, const Settings& settings,
                          ChartWriter& writer, uint64_t max_passes) {
  state.details = writer.WantsDetails();
  // The settings stay as they are while the chart is drawn.
  const ChartLayout& layout = LayoutFor(state.layout, settings);
  for (uint64_t pass = 0; !StackEmpty(state.stack); ++pass) {
    if (pass == max_passes) return ChartLoopEnd::kPaused;
    // Often enough for a signal to end the chart at once, as seen.
    if (pass % kPassesBetweenInterruptChecks == 0) CheckInterrupt();
    const uint32_t generation = state.generation[state.stack.count - 1];
    const StackEntry entry = PopAncestor(state.stack);
    // A parent who is not recorded ends the line being built.
    if (IsNobody(entry.Subject)) {
      if (state.LinePending) ++state.lines_written;
      FlushLineWith(layout, state, settings, writer);
      continue;
    }
    if (generation >= kLongestLineOfDescent) return ChartLoopEnd::kStackFull;
    PersonDrawn person = ReadPerson(state, db, entry);
    // Beyond the generation limit, and above a repeat, nobody is drawn.
    const RepeatMark drawing{static_cast<uint32_t>(state.lines_written + 1),
                             entry.AhnentafelNumber, state.drawings + 1};
    const ParentChoice choice =
        ChooseParents(state.repeats, settings, entry.Subject, generation, drawing);
    // Most are no repeat, and their repeat stays as read (none).
    if (choice.repeat.line != 0) person.repeat = choice.repeat;
    const Parents parents = choice.draw_parents
                                ? Parents{FatherOf(state.subject), MotherOf(state.subject)}
                                : Parents{};
    if (!PushParents(state, person, parents, generation)) return ChartLoopEnd::kStackFull;
    PrefetchParents(state, db, parents);

    ComposeLineWith(layout, state, db, settings, person);
    int16_t marriage_year = FindMarriageYear(state, db, parents.father, parents.mother,
                                             person.dating.PersonYear);
    // A marriage without a date (or without a record) gives no year: the
    // mother's line is joined at her child's year when the user asked so.
    if (marriage_year == 0 && !IsNobody(parents.mother) && person.dating.PersonYear != 0) {
      if (settings.Undated == kUndatedJoined) {
        marriage_year = person.dating.PersonYear;
      } else {
        ++state.unjoined_mothers;
      }
    }
    if (!IsNobody(parents.mother)) OpenConnection(state, settings, marriage_year, parents.mother);
  }
  return ChartLoopEnd::kStackEmpty;
}
