// libFuzzer target: arbitrary bytes as a ROOTS database, charted from the
// root search to the bottom year scale the way the driver does it, into an
// in-memory chart output. The first bytes of the input choose the chart
// settings (chart_fuzz_input.h). Nothing is drawn on the terminal and no
// input is read: a prompt that would have to ask ends the input instead.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_size.h"
#include "chart/chart_years.h"
#include "chart/chart_state.h"
#include "chart/line_output.h"
#include "chart/marriage_index.h"
#include "chart/svg_chart_writer.h"
#include "chart/text_chart_writer.h"
#include "chart/traversal.h"
#include "chart_fuzz_input.h"
#include "chart_output_checks.h"
#include "database/database_file.h"
#include "database/names.h"
#include "database/records.h"
#include "driver/program_driver.h"
#include "memory_console.h"
#include "platform/cp437.h"
#include "platform/output_file.h"
#include "platform/program_end.h"
#include "platform/terminal.h"
#include "settings/settings.h"
#include "ui/console.h"
#include "ui/prompts.h"

namespace {

// Inputs whose ancestry would draw more persons than this are skipped: a
// damaged database can reach the same ancestors over and over, and the
// number of persons drawn then doubles with every generation.
constexpr int kMaxPersonsDrawn = 4000;

void ApplyFuzzSettings(const ChartFuzzSettings& fuzz, Settings& settings) {
  LoadDefaults(settings);
  settings.DatabaseName = "FUZZ.EDB";
  settings.OutFileName = "CHART.TXT";
  settings.Mode = (fuzz.flags & kFuzzReverse) ? kReverse : kNormal;
  settings.Ahnentafel = (fuzz.flags & kFuzzAhnentafel) != 0;
  settings.StartYear = fuzz.start_year;
  settings.YearsPerCol = fuzz.years_per_col;
  settings.MaxCols = fuzz.max_cols;
  if (fuzz.flags & kFuzzOwnLineChars) {
    settings.Chars.VerticalChar = fuzz.line_chars[0];
    settings.Chars.BranchChar = fuzz.line_chars[1];
    settings.Chars.ReverseCornerChar = fuzz.line_chars[2];
    settings.Chars.NormalCornerChar = fuzz.line_chars[3];
    settings.Chars.HorizontalChar = fuzz.line_chars[4];
  }
  settings.Repeats = (fuzz.flags & kFuzzRepeatsOnce) ? kRepeatOnce : kRepeatAll;
  settings.Undated = (fuzz.flags & kFuzzUndatedJoined) ? kUndatedJoined : kUndatedApart;
  if (fuzz.flags & kFuzzGenerationLimit) settings.Generations = 1 + fuzz.max_cols % 8;
  // As the driver does after the command line.
  if (settings.Ahnentafel) settings.LabelWidth = 23;
}

// The root search of AskFirstPerson, without the screen: a root entry for
// every subject carrying `first_person`, in file order. False when the
// search would have to ask again (no match) or ends the program (more
// matches than the stack holds).
bool FindRoots(const Database& db, uint16_t first_person, AncestorStack& stack,
               SubjectIndex& root_index) {
  SubjectRecord buffer;
  for (uint32_t position = 1; position <= db.header.SubjectCount; ++position) {
    const SubjectIndex index{static_cast<uint16_t>(position - 1)};
    ReadSubject(db, buffer, index);
    if (RecordNumberOf(buffer) != RecordNumber{first_person}) continue;
    root_index = index;
    StackEntry root;
    root.Subject = NumberAt(index);
    root.AhnentafelNumber = 1;
    if (!PushAncestor(stack, root)) return false;
  }
  return !StackEmpty(stack);
}

// Walks the ancestry as the chart loop does, counting the persons drawn.
// False when there would be more than kMaxPersonsDrawn. A read past the end
// of the file ends the walk where it ends the chart.
bool DrawsFewPersons(const Database& db, AncestorStack stack) {
  SubjectRecord subject;
  int drawn = 0;
  try {
    while (!StackEmpty(stack)) {
      StackEntry entry = PopAncestor(stack);
      if (IsNobody(entry.Subject)) continue;
      if (++drawn > kMaxPersonsDrawn) return false;
      ReadSubject(db, subject, IndexOf(entry.Subject));
      StackEntry parent;
      parent.Subject = MotherOf(subject);
      if (!PushAncestor(stack, parent)) return true;  // "Stack Full!" ends the chart
      parent.Subject = FatherOf(subject);
      if (!PushAncestor(stack, parent)) return true;
    }
  } catch (const ProgramEnd&) {
  }
  return true;
}

struct FuzzRun {
  Console console;
  Settings settings;
  Database db;
  GedcomSource gedcom;  // empty: the input is an .EDB database
  ChartState chart;
  OutputFile out;
  std::string chart_bytes;
  SubjectIndex RootIndex;
  bool stack_full = false;  // the chart loop stopped at "Stack Full!"
  ChartSize size;           // as counted before the chart
};

// The chart as counted before it was drawn: whether it stops at "Stack
// Full!", and its bytes, which are the heading and the lines counted (of
// MaxCols characters and a line end each).
void CheckChartAsCounted(const FuzzRun& p) {
  if (p.size.at_least || p.size.finished == p.stack_full || p.size.bytes != p.chart_bytes.size())
    std::abort();
}

// The driver's main sequence from "Initializing" on. False when the input is
// skipped.
bool RunChart(FuzzRun& p, const ChartFuzzSettings& fuzz, ChartWriter& writer) {
  ResetChart(p.chart);
  p.chart.gedcom = &p.gedcom;
  p.chart.LinePending = false;

  // The root: FirstPerson as given, or the one of a subject picked by index.
  if (!(fuzz.flags & kFuzzRootByNumber)) {
    if (p.db.header.SubjectCount == 0) return false;
    SubjectRecord picked;
    ReadSubject(p.db, picked,
                SubjectIndex{static_cast<uint16_t>(fuzz.root % p.db.header.SubjectCount)});
    p.settings.FirstPerson = RecordNumberOf(picked).value;
  } else {
    p.settings.FirstPerson = fuzz.root;
  }
  AncestorStack roots;
  SubjectIndex root_index;
  if (!FindRoots(p.db, p.settings.FirstPerson, roots, root_index)) return false;
  if (!DrawsFewPersons(p.db, roots)) return false;
  if (p.settings.FirstPerson != 0) {
    AskFirstPerson(p.console, p.db, p.gedcom, p.settings, p.chart.stack, p.chart.subject, p.RootIndex);
  } else {
    // A typed 0: AskFirstPerson would ask, so its search is done here.
    p.chart.stack = roots;
    p.RootIndex = root_index;
  }
  // A typed 0 is kept as it is; rounding changes nothing then.
  if (p.settings.StartYear != 0) AskStartYear(p.console, p.settings);
  // The years gathered before the chart, and years a column fitted to them:
  // never more persons outside than there are.
  const ChartYears years = GatherChartYears(p.db, p.settings, p.chart.stack, p.gedcom.gedcom);
  uint64_t outside = 0;
  FittingYearsPerCol(years, p.settings, [&](uint8_t) { return p.settings.StartYear; }, outside);
  if (outside > years.persons || PersonsOutside(years, p.settings) > years.persons) std::abort();

  CollectMarriages(p.chart, p.db);
  // The dates read for the years, kept for the chart, as the program does.
  p.chart.memo.dated_years = years.dated_years;

  ReadSubject(p.db, p.chart.subject, p.RootIndex);
  const size_t heading_bytes =
      p.settings.PrinterInit.size() + ChartHeadingText(p.settings, p.db, p.gedcom, p.RootIndex, p.chart.subject).size();
  p.size = MeasureChart(p.db, p.settings, p.chart.stack, years, heading_bytes);
  WriteChartHeading(writer, p.settings, p.db, p.gedcom, p.RootIndex, p.chart.subject);
  WriteYearScale(p.chart, p.settings, writer);

  if (RunChartLoop(p.chart, p.db, p.settings, writer) == ChartLoopEnd::kStackFull) {
    writer.End();
    p.stack_full = true;
    return true;
  }
  FlushLine(p.chart, p.settings, writer);
  WriteYearScale(p.chart, p.settings, writer);
  writer.End();
  CloseOutput(p.out);
  return true;
}

// The same chart as a picture: UTF-8 with no control character but the line
// feed (so XML can hold it all), and a finished one closed.
void CheckPicture(const uint8_t* data, size_t size, const ChartFuzzSettings& fuzz) {
  auto p = std::make_unique<FuzzRun>();
  OpenMemoryConsole(p->console);
  ApplyFuzzSettings(fuzz, p->settings);
  OpenMemoryOutput(p->out, &p->chart_bytes);
  try {
    OpenDatabaseImage(p->db, std::vector<uint8_t>(data + kChartFuzzPrefixSize, data + size));
    SvgChartWriter writer(p->out, p->db, p->gedcom, p->settings);
    if (!RunChart(*p, fuzz, writer)) return;
    // A chart stopped at "Stack Full!" is closed all the same.
    if (p->stack_full) CloseOutput(p->out);
  } catch (const ProgramEnd& end) {
    if (end.status != kStatusDiskReadError) std::abort();
    return;
  }
  const std::string& svg = p->chart_bytes;
  if (!IsValidUtf8(svg)) std::abort();
  for (char c : svg)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') std::abort();
  if (svg.rfind("<?xml", 0) != 0) std::abort();
  const std::string_view end = "</svg>\n";
  if (svg.size() < end.size() || svg.compare(svg.size() - end.size(), end.size(), end) != 0)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < kChartFuzzPrefixSize) return 0;
  const ChartFuzzSettings fuzz = DecodeChartFuzzSettings(data);

  auto p = std::make_unique<FuzzRun>();
  OpenMemoryConsole(p->console);
  ApplyFuzzSettings(fuzz, p->settings);
  OpenMemoryOutput(p->out, &p->chart_bytes);

  bool finished = false;
  try {
    OpenDatabaseImage(p->db, std::vector<uint8_t>(data + kChartFuzzPrefixSize, data + size));
    TextChartWriter writer(p->out);
    if (!RunChart(*p, fuzz, writer)) return 0;
    // "Stack Full!" leaves the chart unfinished, as the driver leaves it.
    if (p->stack_full)
      SalvageOutput(p->out);
    else
      finished = true;
    CheckChartAsCounted(*p);
  } catch (const ProgramEnd& end) {
    // The chart engine returns its one orderly stop; it ends the program
    // only by a database read past the end of the file.
    if (end.status != kStatusDiskReadError) std::abort();
    SalvageOutput(p->out);
  }
  chart_checks::CheckChartOutput(p->chart_bytes, p->settings, finished);
  if (fuzz.flags & kFuzzPicture) CheckPicture(data, size, fuzz);
  return 0;
}
