#include "chart/covered_persons.h"

namespace {

// `covered` loses his place to the text of `by` (drawing `by_drawing`).
void Cover(ChartState& state, const ShownText& covered, SubjectNumber by, uint32_t by_drawing) {
  CoveredPersons& persons = state.covered;
  if (persons.count < CoveredPersons::kFirstKept)
    persons.first[persons.count] = CoveredPerson{covered.subject, by, state.lines_written + 1};
  ++persons.count;
  if (state.details && covered.kept < state.content.persons.size())
    state.content.persons[covered.kept].covered_by = by_drawing;
}

// The shown text that stands at `position`, or null.
const ShownText* TextAt(const std::vector<ShownText>& texts, int position) {
  for (const ShownText& text : texts)
    if (text.column <= position && position < text.column + text.length) return &text;
  return nullptr;
}

}  // namespace

void ClearShownTexts(ChartState& state) { state.covered.on_line.clear(); }

void NoteShownText(ChartState& state, const Settings& settings, SubjectNumber subject, int col,
                   int wanted, int shown) {
  std::vector<ShownText>& on_line = state.covered.on_line;
  const uint32_t drawing = state.drawings;
  const uint32_t kept =
      state.details ? static_cast<uint32_t>(state.content.persons.size() - 1) : 0;
  const ShownText text{static_cast<int16_t>(col), static_cast<int16_t>(shown), subject, drawing,
                       kept};
  if (settings.Mode == kReverse) {
    // Cut to nothing by the text at his column, or by one right after it
    // (a text keeps a blank before the next).
    if (wanted > 0 && shown == 0) {
      const ShownText* by = TextAt(on_line, col);
      if (by == nullptr) by = TextAt(on_line, col + 1);
      if (by != nullptr) {
        Cover(state, text, by->subject, by->drawing);
        return;
      }
    }
  } else {
    // His text stands from `col` on and the line is cleared after it.
    while (!on_line.empty() && on_line.back().column >= col) {
      Cover(state, on_line.back(), subject, drawing);
      on_line.pop_back();
    }
  }
  if (shown > 0) on_line.push_back(text);
}
