// The state of the chart while it is drawn: the ancestor stack, the open
// connections, the pending chart line, the marriage index and the shared
// record buffers. The driver owns one and passes it by reference.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "chart/ancestor_stack.h"
#include "chart/chart_memo.h"
#include "chart/chart_layout.h"
#include "chart/cp437_names.h"
#include "chart/repeats.h"
#include "database/event_dates.h"
#include "database/gedcom_source.h"
#include "database/names.h"
#include "database/records.h"

// A vertical connection from a child's line down to the mother's line.
struct ConnectorSlot {
  int16_t Column = 0;   // print column; 0 = slot free
  SubjectNumber Target;  // the mother
};

struct ConnectorTable {
  static constexpr int kSlots = 71;      // every reader scans all 71
  static constexpr int kUsableSlots = 70; // slot 70 is never taken
  std::array<ConnectorSlot, kSlots> slots{};
  // Every slot from here on is free, so a scan may stop here: a free slot
  // neither marks a line nor ends at one. Only the chart loop takes slots;
  // it moves this up, StartLine moves it down, ResetChart to 0. It starts at
  // kSlots so that a table filled by hand is scanned whole.
  int scan_end = kSlots;
  // Every slot below this one is in use, so the search for the lowest free
  // slot may start here. The chart loop moves it up as it takes a slot,
  // StartLine down to a slot it frees, ResetChart to 0.
  int free_from = 0;
};

// A letter of a name in a chart written in UTF-8 that its position's code
// page 437 character does not show (ł, Иван, 刘, a letter with a mark no
// precomposed letter has): its UTF-8 text, and the character the line holds
// for it, its plain form, which the line's rules see as any letter. It shows
// only while the line still holds that character there: a mark, run or
// blank drawn over the letter replaces it. A wide letter takes two
// positions, its left and its right half; the two show only together.
enum class LetterKind : uint8_t { kNone, kNarrow, kWideLeft, kWideRight };
struct LetterCell {
  LetterKind kind;
  uint8_t shown;  // the character the line holds for it
  uint8_t size;   // bytes of utf8
  char utf8[13];  // the letter and the marks that join it
};

// One chart line being composed, positions 1 to 255 (index 0 unused). The
// two places after position 255 take the line end, so that a line goes out
// in one write straight from the buffer.
struct ChartLine {
  static constexpr int kMaxLength = 255;
  std::array<uint8_t, kMaxLength + 3> chars{};
  int length = 0;
  // Beside the characters, by position: letters they do not show. Only a
  // line with names in UTF-8 has any; every entry is kNone while
  // `has_letters` is false.
  bool has_letters = false;
  std::array<LetterCell, kMaxLength + 3> letters{};
};

// A text for a chart line (a name, a person's text) as its positions take
// it: characters, and letters beside them as on the line (name_cells.h).
struct NameCells {
  uint8_t chars[ChartLine::kMaxLength];
  // Beside chars, up to length, only when has_letters is set.
  LetterCell letters[ChartLine::kMaxLength];
  int length = 0;
  bool has_letters = false;
};

// One person placed on a chart line, as a writer gets him.
struct PersonPlaced {
  SubjectNumber subject;
  int32_t ahnentafel = 0;  // his Ahnentafel number; 0 = none
  int16_t year = 0;        // the PersonYear his column was taken from; 0 = none
  bool estimated = false;  // that year estimated from his child's (shown as '*')
  // What the date the year came from says of it.
  DateQualifier qualifier = DateQualifier::kNone;
  // The position his text starts at on the line; 0 when he was not placed
  // (no year, beyond the far end of the chart, or no chart area).
  int16_t column = 0;
  int16_t length = 0;  // how many characters of it the line shows; 0 = none
  uint32_t drawing = 0;  // 1, 2, ... in the order the persons are drawn
  // A repeat of a person drawn before: the drawing of the first time; 0
  // otherwise.
  uint32_t first_drawing = 0;
  // The drawing of the person on the same line whose text took the place of
  // his, so that nothing of his shows in the text chart; 0 when his shows.
  uint32_t covered_by = 0;
  uint32_t first_line = 0;  // and the chart line his repeat mark names
  // His text lies wholly left of the chart: the line shows the mark of that
  // at the first chart column instead.
  bool off_chart = false;
};

// A mark of a connection to a mother's line: crossing a line on its way,
// arriving at her line (the corner), leaving her child's line (the branch).
enum class ConnectorMark : uint8_t { kVertical, kCorner, kBranch };
struct ConnectorPlaced {
  int16_t column = 0;
  ConnectorMark mark = ConnectorMark::kVertical;
  // Always 0, where padding would be: a line's marks then compare as bytes
  // (the picture compares each line's with the line before's).
  uint8_t unused = 0;
};

// What one chart line holds, handed to the writer when the line is done.
// Only the characters are kept for a writer that does not want the details
// (ChartWriter::WantsDetails); the rest is filled for one that does.
struct ChartLineContent {
  // The characters as the text chart prints them, decade dots included,
  // positions 1 to MaxCols; a writer may use the two places after MaxCols.
  ChartLine* line = nullptr;
  // The label: the Ahnentafel number of the line's first person (0 = none;
  // shown only when the setting asks for it) and the surname.
  int32_t label_number = 0;
  std::array<uint8_t, kMaxJoinedLength> surname{};
  int surname_length = 0;
  std::vector<PersonPlaced> persons;  // in the order they were drawn
  // Only where the line still holds the mark's character does it show:
  // a later text may have been written over it.
  std::vector<ConnectorPlaced> connectors;
};

// The Wife of every marriage record in marriage-number order, in blocks of
// 4,096 entries (8,192 bytes) allocated one by one.
struct MarriageIndex {
  static constexpr int kBlockEntries = 4096;
  std::vector<std::unique_ptr<std::array<uint16_t, kBlockEntries>>> blocks;
  int16_t LastBlock = -1;
  uint16_t MarriageCount = 0;
  // Beside the blocks, the marriages of each wife chained in increasing
  // marriage-number order, so that a lookup visits only the mother's
  // marriages instead of comparing every entry: first_of_wife[w] is the
  // lowest marriage number whose Wife is w, next_of_same_wife[m] the next
  // one after m; 0 ends a chain. first_of_wife covers wives 0 to the highest
  // one recorded.
  std::vector<uint16_t> first_of_wife;
  std::vector<uint16_t> next_of_same_wife;  // indexed by marriage number
};

// The years the chart placed its persons at, for the word at its end when
// nobody stood within its years.
struct YearsPlaced {
  bool any_in_chart = false;  // someone stood at a column of the chart area
  bool any_year = false;      // someone had a year at all
  int16_t earliest = 0, latest = 0;  // of those years
};

// A person whose text stands on the pending line, from `column` on,
// `length` characters of it; `kept` his place among the line's content
// persons when they are kept.
struct ShownText {
  int16_t column = 0;
  int16_t length = 0;
  SubjectNumber subject;
  uint32_t drawing = 0;
  uint32_t kept = 0;
};

// A person of the chart whose text another's on the same line took the
// place of: the chart line (counted from 1 below the top scale) and who.
struct CoveredPerson {
  SubjectNumber person;
  SubjectNumber by;
  uint64_t line = 0;
};

// Every person covered so, counted, and the first few of them kept to be
// named after the chart.
struct CoveredPersons {
  static constexpr int kFirstKept = 3;
  uint64_t count = 0;
  std::array<CoveredPerson, kFirstKept> first{};
  // The texts that still show on the pending line; in Normal mode in the
  // order of their columns, since a text clears the line right of it.
  std::vector<ShownText> on_line;
};

// What lives for the whole chart. What one person's pass hands on to the
// next goes on the stack; the rest is passed along within the pass.
struct ChartState {
  AncestorStack stack;  // the persons still to be drawn
  // Beside each stack entry, by position: how many persons lead down from a
  // root to it (0 for a root). ResetChart clears it before the roots go on.
  std::array<uint32_t, AncestorStack::kCapacity> generation{};
  ConnectorTable connectors;  // the connections open from line to line
  ChartLine line;             // the line being composed
  NameCells person_text;      // the text of the person being added to it
  bool LinePending = false;   // whether `line` holds a line not yet written
  // Beside the pending line: from this position to MaxCols it holds only
  // line marks and blanks, as the Normal clearing right of a text leaves it,
  // so that the next person's clearing there would change nothing. StartLine
  // sets it past MaxCols (nothing known); only ComposeLine moves it.
  int clean_from = ChartLine::kMaxLength + 1;
  MarriageIndex marriages;  // the Wife of every marriage, collected once
  EventSlotCache slots;     // the event-slot tables last built
  ChartMemo memo;           // what was decoded of records drawn before
  // The one subject and the one marriage record read at a time.
  SubjectRecord subject;
  MarriageRecord marriage;
  ChartLayout layout;  // what the settings fix for every line
  // A GEDCOM file's whole names, which the lines show instead of the image's
  // name parts; null for an .EDB database (and a chart drawn without them).
  const GedcomSource* gedcom = nullptr;
  Cp437Names cp437_names;  // the letters of such names met so far
  // The given names of the whole name of the person who starts the pending
  // line, as StartLine found them, until his text takes them.
  SubjectNumber line_start_given_of;
  std::string_view line_start_given;
  YearsPlaced placed;  // the years of the persons drawn so far
  // Lines the chart loop has written; the pending one is number + 1.
  uint64_t lines_written = 0;
  RepeatTable repeats;  // the fullest drawing of each person (repeats once)
  CoveredPersons covered;  // the persons whose text another's took the place of
  // Mothers' lines left apart because their marriage gives no year, which
  // joining at the child's year (kUndatedJoined) would have joined.
  uint64_t unjoined_mothers = 0;
  // What the pending line holds, for the writer; `drawings` counts the
  // persons drawn so far. `details` is the writer's WantsDetails.
  ChartLineContent content;
  uint32_t drawings = 0;
  bool details = false;
};

// Whether the chart's database is a GEDCOM file's, whose dates give every
// year they hold (DateTextYear).
inline bool HasGedcomDates(const ChartState& state) {
  return state.gedcom != nullptr && state.gedcom->gedcom;
}
