// Which person's text another's takes the place of on a chart line. In
// Normal mode a text clears the line right of it, so a father placed at or
// left of his son's column (born the same column's years, or after him)
// wipes the son's text out; in Reverse mode a text is cut short of what
// stands after it, so such a father's text is cut to nothing.
#pragma once

#include "chart/chart_state.h"
#include "settings/settings.h"

// A new line shows nobody's text yet.
void ClearShownTexts(ChartState& state);

// Notes the person just drawn (the last one counted in state.drawings) at
// `col`: `wanted` characters of his text, of which `shown` stand on the line.
// Whoever his text took the place of, or whose text took his, is counted as
// covered, and marked so in the line's content when it is kept.
void NoteShownText(ChartState& state, const Settings& settings, SubjectNumber subject, int col,
                   int wanted, int shown);
