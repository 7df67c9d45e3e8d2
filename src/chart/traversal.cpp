#include "chart/traversal.h"

#include "chart/line_composition.h"
#include "chart/line_output.h"
#include "chart/marriage_index.h"
#include "chart/years_columns.h"
#include "database/records.h"
#include "ui/console.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"
#include "platform/text_screen.h"

namespace {

// From this number on, 2n + 1 no longer fits in 31 bits.
constexpr int32_t kLastNumberWithParents = 0x3FFFFFFF;

constexpr char kStackFullMessage[] = "Stack Full!";

// Subject numbers run from 1 to 65,535, so a line of descent of more persons
// meets someone twice: the parents in the database lead round in a circle.
// A circle through fathers fills the stack, as each father stays on his
// son's line; one through mothers alone would not (every mother starts a
// line of her own and leaves the stack as deep as she found it) and would
// go on writing lines for ever. It is stopped here, the same way.
constexpr uint32_t kLongestLineOfDescent = 65535;

// The chart is unfinished: no further line and no bottom scale. The driver
// salvages what was written to the chart output.
[[noreturn]] void StopStackFull(Console& console) {
  WriteLine(console.screen, kStackFullMessage);
  EndProgram(kStatusStopped);
}

void PushOrStop(ChartState& state, const StackEntry& entry, uint32_t generation,
                Console& console) {
  if (!PushAncestor(state.stack, entry)) StopStackFull(console);
  state.generation[state.stack.count - 1] = generation;
}

// The lowest free slot a connection may take (slot 70 never is), or -1.
int FreeConnectorSlot(const ConnectorTable& table) {
  for (int k = 0; k < ConnectorTable::kUsableSlots; ++k)
    if (table.slots[k].Column == 0) return k;
  return -1;
}

// A connection from the current person's line, at the column of the parents'
// marriage year, down to the mother's line. The column is kept even outside
// the chart area; only the branch mark needs it inside (and short of
// MaxCols). A column of 0 leaves the slot free: that connection is lost.
void OpenConnection(ChartState& state, const Settings& settings) {
  const int k = FreeConnectorSlot(state.connectors);
  if (k < 0) return;  // all 70 in use: the mother's line gets no corner
  if (k >= state.connectors.scan_end) state.connectors.scan_end = k + 1;
  ConnectorSlot& slot = state.connectors.slots[k];
  slot.Column = ConnectorColumn(settings, state.MarriageYear);
  const int column = slot.Column;
  if (settings.LabelWidth < column && column < settings.MaxCols) {
    uint8_t& ch = state.line.chars[column];
    if (ch == ' ' || ch == '.') ch = settings.Chars.BranchChar;
  }
  slot.Target = state.MotherSubject;
}

}  // namespace

void ResetChart(ChartState& state) {
  state.stack.count = 0;
  for (auto& slot : state.connectors.slots) slot.Column = 0;
  state.connectors.scan_end = 0;
  state.generation.fill(0);
}

ParentNumbers ParentAhnentafel(int32_t n) {
  if (n <= 0 || n >= kLastNumberWithParents) return {};
  return {2 * n, 2 * n + 1};
}

void RunChartLoop(ChartState& state, const Database& db, const Settings& settings,
                  OutputFile& out, Console& console) {
  // The settings stay as they are while the chart is drawn.
  const ChartLayout& layout = LayoutFor(state.layout, settings);
  while (!StackEmpty(state.stack)) {
    CheckInterrupt();
    const uint32_t generation = state.generation[state.stack.count - 1];
    const StackEntry entry = PopAncestor(state.stack);
    // A parent who is not recorded ends the line being built.
    if (entry.Subject == 0) {
      FlushLineWith(layout, state, settings, out);
      continue;
    }
    if (generation >= kLongestLineOfDescent) StopStackFull(console);
    state.CurrentAhnentafel = entry.AhnentafelNumber;
    ReadSubject(db, state.subject, static_cast<uint16_t>(entry.Subject - 1));
    NoteSubjectDrawn(state.memo, entry.Subject);
    SetPersonYear(state.subject,
                  SubjectDatedYear(state.memo, state.slots, state.subject, entry.Subject,
                                   db.header.DoubleDateYear),
                  entry.ChildYear, state.dating);
    state.CurrentSubject = entry.Subject;

    // Both parents go on the stack, also when not recorded; the father last,
    // so that he is drawn next, on this line. Their ChildYear is the year
    // before ComposeLine replaces a negative one by 0.
    const ParentNumbers numbers = ParentAhnentafel(state.CurrentAhnentafel);
    const int16_t child_year = state.dating.PersonYear;
    state.MotherSubject = MotherOf(state.subject);
    PushOrStop(state, StackEntry{state.MotherSubject, child_year, numbers.mother},
               generation + 1, console);
    state.FatherSubject = FatherOf(state.subject);
    PushOrStop(state, StackEntry{state.FatherSubject, child_year, numbers.father},
               generation + 1, console);

    // The parents' records, read next (the father) and later (the mother),
    // and the marriage looked up below are fetched while the line is composed.
    if (state.FatherSubject != 0) PrefetchSubject(db, static_cast<uint16_t>(state.FatherSubject - 1));
    if (state.MotherSubject != 0) PrefetchSubject(db, static_cast<uint16_t>(state.MotherSubject - 1));
    PrefetchMarriageOf(state, db, state.MotherSubject);

    ComposeLineWith(layout, state, db, settings, state.CurrentSubject);
    state.MarriageYear = FindMarriageYear(state, db, state.FatherSubject, state.MotherSubject,
                                          state.dating.PersonYear);
    if (state.MotherSubject == 0) continue;
    OpenConnection(state, settings);
  }
}
