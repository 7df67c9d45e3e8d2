#include "chart/chart_size.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "chart/repeats.h"
#include "database/records.h"
#include "platform/interrupt.h"

namespace {

Parents ParentsOf(const Database& db, SubjectNumber subject) {
  SubjectRecord record;
  ReadSubject(db, record, IndexOf(subject));
  return {FatherOf(record), MotherOf(record)};
}

// What the walk above one person (with so many generations to go) gives.
struct Above {
  enum : uint8_t { kNew, kOnPath, kDone } state = kNew;
  // The persons above him who start a line of their own: his mother, her
  // mother, his father's mother ... each reached as often as the walk does.
  uint64_t line_starts = 0;
  // The most fathers on one line of descent above him: the stack holds one
  // entry more for each of them.
  uint32_t fathers = 0;
};

// The walk's results by person and by generations still to go: without a
// generation limit one entry a person, in a flat table; with one, a map.
struct FlatAboveTable {
  std::vector<Above> entries = std::vector<Above>(size_t{UINT16_MAX} + 1);
  Above& At(SubjectNumber s, uint16_t) { return entries[s.value]; }
};

struct LimitedAboveTable {
  std::unordered_map<uint32_t, Above> entries;
  Above& At(SubjectNumber s, uint16_t to_go) {
    return entries[(uint32_t{s.value} << 16) | to_go];
  }
};

// A signal ends the count too, looked for after so many persons.
constexpr uint32_t kPersonsBetweenInterruptChecks = 1024;

uint16_t ToGoAbove(uint16_t to_go) {
  return to_go == kAllGenerations ? kAllGenerations : static_cast<uint16_t>(to_go - 1);
}

// Works out table entries of `root` and everybody above him, depth-first
// without recursion (a line of descent may be 65,535 persons long). False
// when a person turns out to be his own ancestor.
template <typename Table>
bool WalkAbove(const Database& db, Table& table, SubjectNumber root, uint16_t to_go) {
  struct Frame {
    SubjectNumber subject;
    uint16_t to_go;
    uint8_t step = 0;  // 0 new, 1 his father's side walked, 2 his mother's too
    Parents parents{};
  };
  std::vector<Frame> path;
  path.reserve(AncestorStack::kCapacity);
  path.push_back({root, to_go});
  uint32_t persons = 0;
  while (!path.empty()) {
    Frame& frame = path.back();
    Above& above = table.At(frame.subject, frame.to_go);
    if (frame.step == 0) {
      if (above.state == Above::kDone) {
        path.pop_back();
        continue;
      }
      if (above.state == Above::kOnPath) return false;
      if (++persons % kPersonsBetweenInterruptChecks == 0) CheckInterrupt();
      above.state = Above::kOnPath;
      if (frame.to_go > 0) {
        frame.parents = ParentsOf(db, frame.subject);
        // The records of a large database lie far apart in the order the
        // walk reads them: both parents' are fetched while the father's
        // line is walked.
        if (!IsNobody(frame.parents.father)) PrefetchSubject(db, IndexOf(frame.parents.father));
        if (!IsNobody(frame.parents.mother)) PrefetchSubject(db, IndexOf(frame.parents.mother));
      }
      frame.step = 1;
      if (!IsNobody(frame.parents.father)) {
        const Frame father{frame.parents.father, ToGoAbove(frame.to_go)};
        path.push_back(father);
        continue;
      }
    }
    if (frame.step == 1) {
      frame.step = 2;
      if (!IsNobody(frame.parents.mother)) {
        const Frame mother{frame.parents.mother, ToGoAbove(frame.to_go)};
        path.push_back(mother);
        continue;
      }
    }
    const uint16_t next = ToGoAbove(frame.to_go);
    uint64_t starts = 0;
    uint32_t fathers = 0;
    if (!IsNobody(frame.parents.father)) {
      const Above& father = table.At(frame.parents.father, next);
      starts = father.line_starts;
      fathers = std::min<uint32_t>(father.fathers + 1, kLongestLineOfDescent);
    }
    if (!IsNobody(frame.parents.mother)) {
      const Above& mother = table.At(frame.parents.mother, next);
      starts = SaturatingAdd(starts, SaturatingAdd(mother.line_starts, 1));
      fathers = std::max(fathers, mother.fathers);
    }
    above.line_starts = starts;
    above.fathers = fathers;
    above.state = Above::kDone;
    path.pop_back();
  }
  return true;
}

// Counts by person: each root starts a line, and so does every mother met
// above him. False when the chart would stop unfinished (a person his own
// ancestor, or more fathers on a line of descent than the stack holds).
template <typename Table>
bool CountByPerson(const Database& db, const Settings& settings, const AncestorStack& roots,
                   uint64_t& chart_lines) {
  Table table;
  const uint16_t to_go = GenerationsAbove(settings, 0);
  chart_lines = 0;
  for (int k = roots.count - 1; k >= 0; --k) {
    const SubjectNumber root = roots.entries[k].Subject;
    if (!WalkAbove(db, table, root, to_go)) return false;
    const Above& above = table.At(root, to_go);
    // The roots below him still wait on the stack.
    if (static_cast<uint32_t>(k) + above.fathers >= kStackRoomForParents) return false;
    chart_lines = SaturatingAdd(chart_lines, SaturatingAdd(above.line_starts, 1));
  }
  return true;
}

// Goes through the chart loop's walk without drawing, as far as `most`
// lines.
void CountByWalk(const Database& db, const Settings& settings, const AncestorStack& roots,
                 uint64_t most, ChartSize& size) {
  AncestorStack stack = roots;
  std::array<uint32_t, AncestorStack::kCapacity> generation{};
  RepeatTable repeats;
  uint64_t lines = 0;
  bool pending = false;
  size.finished = false;
  while (!StackEmpty(stack)) {
    if (lines > most) {
      size.at_least = true;
      size.chart_lines = lines;
      return;
    }
    const uint32_t g = generation[stack.count - 1];
    const StackEntry entry = PopAncestor(stack);
    if (IsNobody(entry.Subject)) {
      if (pending) ++lines;
      pending = false;
      continue;
    }
    if (g >= kLongestLineOfDescent) {
      size.chart_lines = lines;
      return;
    }
    CheckInterrupt();
    const ParentChoice choice = ChooseParents(repeats, settings, entry.Subject, g,
                                              RepeatMark{static_cast<uint32_t>(lines + 1), 0, 0});
    const Parents parents = choice.draw_parents ? ParentsOf(db, entry.Subject) : Parents{};
    if (stack.count + 2 > AncestorStack::kCapacity) {
      size.chart_lines = lines;
      return;
    }
    for (SubjectNumber parent : {parents.mother, parents.father}) {
      PushAncestor(stack, StackEntry{parent, 0, 0});
      generation[stack.count - 1] = g + 1;
    }
    pending = true;
  }
  if (pending) ++lines;
  size.chart_lines = lines;
  size.finished = true;
}

}  // namespace

uint64_t SaturatingAdd(uint64_t a, uint64_t b) { return a > UINT64_MAX - b ? UINT64_MAX : a + b; }

uint64_t SaturatingMultiply(uint64_t a, uint64_t b) {
  if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
  return a * b;
}

ChartSize MeasureChart(const Database& db, const Settings& settings, const AncestorStack& roots,
                       const ChartYears& years, uint64_t heading_bytes,
                       uint64_t most_chart_lines) {
  ChartSize size;
  // Repeats once has no count per person: whether a person is a repeat
  // depends on what was drawn before him. But such a chart draws each
  // person in full about once, so walking it is as quick.
  bool counted = false;
  if (settings.Repeats != kRepeatOnce) {
    if (years.lines_counted) {
      size.chart_lines = years.chart_lines;
      counted = true;
    } else {
      counted = settings.Generations == 0
                    ? CountByPerson<FlatAboveTable>(db, settings, roots, size.chart_lines)
                    : CountByPerson<LimitedAboveTable>(db, settings, roots, size.chart_lines);
    }
  }
  if (!counted)
    CountByWalk(db, settings, roots, most_chart_lines, size);

  const uint64_t scale_lines = size.finished ? 2 * kScaleLines : kScaleLines;
  size.lines = SaturatingAdd(kHeadingLines + scale_lines, size.chart_lines);
  const uint64_t line_bytes = uint64_t{settings.MaxCols} + 2;  // and CR LF
  size.bytes = SaturatingAdd(heading_bytes + 2,
                             SaturatingMultiply(size.lines - kHeadingLines, line_bytes));
  return size;
}

SizeVerdict JudgeSize(const ChartSize& size, const SizeLimits& limits) {
  if (limits.max_lines != 0 && size.lines > limits.max_lines) return SizeVerdict::kTooManyLines;
  if (limits.has_room && size.bytes > limits.room) return SizeVerdict::kTooManyBytes;
  return SizeVerdict::kFits;
}

uint64_t MostChartLines(const SizeLimits& limits, uint8_t max_cols) {
  uint64_t most = UINT64_MAX;
  if (limits.max_lines != 0) most = limits.max_lines;
  if (limits.has_room) most = std::min(most, limits.room / (uint64_t{max_cols} + 2));
  return most;
}
