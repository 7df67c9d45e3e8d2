#include "driver/program_driver.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_size.h"
#include "chart/chart_state.h"
#include "chart/chart_years.h"
#include "chart/chart_writer.h"
#include "chart/line_output.h"
#include "chart/marriage_index.h"
#include "chart/html_chart_writer.h"
#include "chart/svg_chart_writer.h"
#include "chart/text_chart_writer.h"
#include "chart/traversal.h"
#include "chart/years_columns.h"
#include "driver/find_persons.h"
#include "driver/linux_help.h"
#include "driver/terminal_guard.h"
#include "database/database_file.h"
#include "database/gedcom_source.h"
#include "database/names.h"
#include "database/open_database.h"
#include "database/whole_names.h"
#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/interrupt.h"
#include "platform/memory_pages.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "platform/write_all.h"
#include "settings/command_line.h"
#include "settings/setting_values.h"
#include "settings/output_destination.h"
#include "settings/settings.h"
#include "ui/chart_size_screens.h"
#include "ui/chart_years_screens.h"
#include "ui/console.h"
#include "ui/database_dialog.h"
#include "ui/database_statistics.h"
#include "ui/prompts.h"
#include "ui/run_screens.h"
#include "ui/setting_screens.h"

namespace {

// Everything the program holds while it runs.
struct ProgramState {
  Console console;
  Settings settings;
  Database db;
  GedcomSource gedcom;  // what a GEDCOM file holds beside the image
  ChartState chart;
  OutputFile out;
  SubjectIndex RootIndex;
};

// `--help` (or `-h`) and `--version` alone follow the Linux convention: they answer on
// standard output before the console starts. Returns the exit status when it
// answered: 0, or 101 when standard output could not take the answer.
std::optional<int> AnswerLinuxOption(int argc, char** argv) {
  if (argc != 2) return std::nullopt;
  std::string_view option = argv[1];
  if (option == "--version") {
    std::printf("%s %s\n", ProgramName, ProgramVersion);
  } else if (option == "--help" || option == "-h") {
    for (const char* line : LinuxHelpText()) std::printf("%s\n", line);
  } else {
    return std::nullopt;
  }
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!written && ReaderHasGone(STDOUT_FILENO)) return kStatusClosedPipe;
  return written ? 0 : kStatusWriteError;
}

// A run that ends without its chart says why on standard error too, in one
// line, for a script or a log to keep: the end's message, or the line of a
// screen that said more.
void ReportEndOnStandardError(const ProgramEnd& end) {
  const std::string& said = end.message.empty() ? end.error_line : end.message;
  if (said.empty()) return;
  std::string line = "korva: ";
  for (char c : said) {
    const uint8_t ch = static_cast<uint8_t>(c);
    if (ch == '\a') continue;  // the bell was for the screen
    if (ch < 32 || ch == 127) {
      line += '?';
    } else {
      AppendGlyphUtf8(line, ch);
    }
  }
  line += '\n';
  size_t written = 0;
  WriteAll(STDERR_FILENO, line, written, {.wait_when_blocked = true});
}

// A cross-reference names a person only in a GEDCOM database: with an
// .EDB database f=I104 is the faulty number it always was.
void RefuseCrossReferenceWithoutGedcom(Console& console, const GedcomSource& gedcom,
                                       const Settings& settings) {
  if (gedcom.gedcom || settings.FirstPersonXref.empty()) return;
  CommandLineOutcome fault;
  fault.kind = CommandLineOutcome::kFaultyParameter;
  fault.parameter = "F=" + settings.FirstPersonXref;
  fault.message = FitMessage(NumberSetting::kFirstPerson, ValueFit::kNotANumber,
                             SettingSource::kCommandLine);
  ShowCommandLineError(console, fault);
}

// The chart loop stops to look at the clock after so many persons and
// missing parents: often enough for the progress to show a few times a
// second, seldom enough to cost nothing.
constexpr uint64_t kPassesBetweenClockChecks = 8192;

// Counts the chart and holds it against what its output allows. A chart
// that does not fit is reported, nothing written; when the keyboard agrees,
// the chart with repeated ancestors drawn once is drawn instead.
ChartSize SizeUpChart(ProgramState& p, const ChartYears& years, size_t heading_bytes) {
  Settings& settings = p.settings;
  SizeLimits limits;
  limits.max_lines = static_cast<uint64_t>(
      MaxLinesFor(settings, p.out.kind == OutputFile::Kind::kSpooler));
  if (const std::optional<uint64_t> room = OutputRoom(p.out)) {
    limits.has_room = true;
    limits.room = *room;
  }
  const uint64_t most = MostChartLines(limits, settings.MaxCols);
  const ChartSize size = MeasureChart(p.db, settings, p.chart.stack, years, heading_bytes, most);
  const SizeVerdict verdict = JudgeSize(size, limits);
  if (verdict == SizeVerdict::kFits) return size;

  ChartSize once;
  bool once_fits = false;
  if (settings.Repeats != kRepeatOnce) {
    Settings drawn_once = settings;
    drawn_once.Repeats = kRepeatOnce;
    once = MeasureChart(p.db, drawn_once, p.chart.stack, years, heading_bytes, most);
    once_fits = JudgeSize(once, limits) == SizeVerdict::kFits;
  }
  ReportChartTooLarge(p.console, size, limits, verdict, once_fits ? &once : nullptr);
  settings.Repeats = kRepeatOnce;
  return once;
}

// The writer the destination calls for, writing to `out`; a picture is told
// how many lines the chart has, which sizes it from the start.
std::unique_ptr<ChartWriter> MakeChartWriter(ProgramState& p, OutputFile& out,
                                             const ChartSize& size) {
  if (IsPageDestination(p.out))
    return std::make_unique<HtmlChartWriter>(out, p.db, p.gedcom, p.settings);
  if (IsPictureDestination(p.out)) {
    const uint32_t lines = size.at_least || size.chart_lines > UINT32_MAX
                               ? 0
                               : static_cast<uint32_t>(size.chart_lines);
    return std::make_unique<SvgChartWriter>(out, p.db, p.gedcom, p.settings, lines);
  }
  if (p.settings.Charset == kCharsetUtf8) {
    // The output converts the characters; the line ends are the writer's.
    out.to_utf8 = true;
    return std::make_unique<TextChartWriter>(out, kUnixLineEnd);
  }
  return std::make_unique<TextChartWriter>(out);
}

// Room beyond which a chart's own bytes need not be counted: a UTF-8 chart
// takes at most four bytes for each byte of the text chart, but for a
// letter of a name with the marks that join it, which a line holds in at
// most the bytes of a LetterCell; a picture's or a page's bytes have no
// such bound, and this lies far beyond any seen (some four times the text
// chart's).
constexpr uint64_t kUtf8BytesPerTextByte = sizeof(LetterCell::utf8);
constexpr uint64_t kPictureBytesPerTextByte = 32;
constexpr uint64_t kPictureBytesBeyond = uint64_t{1} << 20;

// A picture, a page or a UTF-8 chart takes other bytes than the text chart
// that was counted. Where the output's file system has less room than such a
// chart may take, the chart is drawn once without being written, to count
// them; one that does not fit is reported as any chart too large, and
// nothing is written.
void RefuseChartBeyondRoom(ProgramState& p, const ChartSize& size, const std::string& heading,
                           const std::string& heading_utf8) {
  const bool picture = IsPictureDestination(p.out) || IsPageDestination(p.out);
  if (!picture && p.settings.Charset != kCharsetUtf8) return;
  const std::optional<uint64_t> room = OutputRoom(p.out);
  if (!room) return;
  const uint64_t most =
      picture ? SaturatingAdd(SaturatingMultiply(size.bytes, kPictureBytesPerTextByte),
                              kPictureBytesBeyond)
              : SaturatingMultiply(size.bytes, kUtf8BytesPerTextByte);
  if (*room >= most) return;

  auto chart = std::make_unique<ChartState>();
  ResetChart(*chart);
  chart->gedcom = &p.gedcom;
  chart->stack = p.chart.stack;
  CollectMarriages(*chart, p.db);
  OutputFile counter;
  OpenDiscard(counter);
  std::unique_ptr<ChartWriter> writer = MakeChartWriter(p, counter, size);
  writer->Heading(ChartHeading{p.settings.PrinterInit, heading, heading_utf8});
  WriteYearScale(*chart, p.settings, *writer);
  ChartLoopEnd end;
  while ((end = RunChartLoop(*chart, p.db, p.settings, *writer, kPassesBetweenClockChecks)) ==
         ChartLoopEnd::kPaused) {
  }
  if (end != ChartLoopEnd::kStackFull) {
    FlushLine(*chart, p.settings, *writer);
    WriteYearScale(*chart, p.settings, *writer);
  }
  writer->End();
  if (counter.position <= *room) return;
  ChartSize counted = size;
  counted.bytes = counter.position;
  SizeLimits limits;
  limits.has_room = true;
  limits.room = *room;
  ReportChartTooLarge(p.console, counted, limits, SizeVerdict::kTooManyBytes, nullptr);
}

void RunMainSequence(ProgramState& p, int argc, char** argv) {
  Console& console = p.console;
  Settings& settings = p.settings;

  OpenTerminal(console.terminal);
  OpenKeyboard(console.keyboard);
  ConsoleStartup(console, console.terminal.video_mode);
  ShowBanner(console);
  LoadDefaults(settings);
  ApplyInstallationFile(console, settings);
  ApplyCommandLine(console, settings, SplitCommandTail(argc, argv));
  if (settings.Ahnentafel) settings.LabelWidth = 23;

  const std::string configured_database = settings.DatabaseName;
  OpenDatabase(console, p.db, p.gedcom, settings.DatabaseName);
  // A configured name that could not be opened was replaced by a typed one.
  settings.DatabaseNameTyped = configured_database.empty() ||
                               settings.DatabaseName != DatabaseFileName(configured_database);
  SettleDatabaseDefaults(settings, p.gedcom.gedcom);
  RefuseCrossReferenceWithoutGedcom(console, p.gedcom, settings);
  ShowDatabaseInfo(console, p.db, p.gedcom, settings.DatabaseName);
  ShowScreenSizeNote(console);
  ShowControlBreakHint(console);
  GotoXY(console.screen, 1, 15);

  ShowStatus(console, "Waiting for input of output file name");
  OpenOutput(console, p.db, settings, settings.OutFileName, p.out);

  ShowStatus(console, "Initializing");
  ResetChart(p.chart);
  p.chart.gedcom = &p.gedcom;
  ShowMode(console, settings.Mode);
  p.chart.LinePending = false;

  ShowStatus(console, "Waiting for input of initial person's number");
  AskFirstPerson(console, p.db, p.gedcom, settings, p.chart.stack, p.chart.subject, p.RootIndex);
  const int16_t root_year =
      ShowFirstPersonTaken(console, p.db, p.gedcom, p.chart.subject, p.RootIndex);
  // The years the chart's persons stand at do not hang on its start year
  // or its years a column; they settle both under s=A and y=A.
  ChartYears years = GatherChartYears(p.db, settings, p.chart.stack, p.gedcom.gedcom);
  ShowStatus(console, "Waiting for input of left edge year");
  const int16_t start = SettleChartYears(console, settings, years, root_year);

  ShowStatus(console, "Measuring chart");
  // The subject buffer still holds the first person, as shown.
  const std::string heading =
      ChartHeadingText(settings, p.db, p.gedcom, p.RootIndex, p.chart.subject);
  const std::string heading_utf8 =
      ChartHeadingUtf8(settings, p.db, p.gedcom, p.RootIndex, p.chart.subject);
  const size_t heading_bytes =
      settings.Charset == kCharsetUtf8 ? heading_utf8.size() : heading.size();
  const uint8_t repeats = settings.Repeats;
  const ChartSize size = SizeUpChart(p, years, settings.PrinterInit.size() + heading_bytes);
  ShowChartLines(console, size);
  if (settings.Repeats != repeats)
    years = GatherChartYears(p.db, settings, p.chart.stack, p.gedcom.gedcom);
  const std::string outside = TellPersonsOutside(console, settings, years, root_year, start);

  ShowStatus(console, "Collecting Marriage Info");
  CollectMarriages(p.chart, p.db);
  p.chart.memo.dated_years = std::move(years.dated_years);
  RefuseChartBeyondRoom(p, size, heading, heading_utf8);

  std::unique_ptr<ChartWriter> writer = MakeChartWriter(p, p.out, size);

  ShowStatus(console, "Labelling chart");
  writer->Heading(ChartHeading{settings.PrinterInit, heading, heading_utf8});
  WriteYearScale(p.chart, settings, *writer);

  ShowStatus(console, "Building chart");
  ChartProgress progress;
  StartChartProgress(progress);
  ChartLoopEnd end;
  while ((end = RunChartLoop(p.chart, p.db, settings, *writer, kPassesBetweenClockChecks)) ==
         ChartLoopEnd::kPaused)
    ShowChartProgress(console, progress, p.chart.lines_written, size.chart_lines);
  if (end == ChartLoopEnd::kStackFull) {
    // The chart stays unfinished: no further line and no bottom scale.
    writer->End();
    WriteLine(console.screen, kStackFullMessage);
    EndProgramReporting(kStatusStopped, kStackFullMessage);
  }
  FlushLine(p.chart, settings, *writer);

  ShowStatus(console, "Labelling Bottom");
  WriteYearScale(p.chart, settings, *writer);
  writer->End();
  CloseOutput(p.out);

  FullScreenWindow(console);
  ShowStatus(console, "Finished");
  GotoXY(console.screen, 1, 24);
  ShowAfterChart(console, p.db, settings, p.chart, outside);
}

}  // namespace

namespace {

// The heading up to the root person's name, in code page 437.
std::string HeadingLead(const Settings& settings, const GedcomSource& gedcom) {
  std::string heading = "  ";
  heading += ProgramName;
  heading += ' ';
  heading += ProgramVersion;
  heading += "    ";
  // An .EDB database set on the command line or in KORVA.INS is named in
  // capitals, as the charts of its own program have always named it; a
  // name typed at its prompt, and a GEDCOM file's, as they were given.
  const bool capitals = !gedcom.gedcom && !settings.DatabaseNameTyped;
  heading +=
      NameWithoutControls(capitals ? AsciiUpperCased(settings.DatabaseName) : settings.DatabaseName);
  heading += "    Starting with ";
  return heading;
}

}  // namespace

std::string ChartHeadingText(const Settings& settings, const Database& db,
                             const GedcomSource& gedcom, SubjectIndex root_index,
                             const SubjectRecord& root) {
  return HeadingLead(settings, gedcom) + WholeNameCp437(db, gedcom, root_index, root);
}

std::string ChartHeadingUtf8(const Settings& settings, const Database& db,
                             const GedcomSource& gedcom, SubjectIndex root_index,
                             const SubjectRecord& root) {
  std::string heading;
  AppendChartTextUtf8(heading, HeadingLead(settings, gedcom));
  return heading + WholeNameUtf8(db, gedcom, root_index, root);
}

void WriteChartHeading(ChartWriter& writer, const Settings& settings, const Database& db,
                       const GedcomSource& gedcom, SubjectIndex root_index,
                       const SubjectRecord& root) {
  const std::string text = ChartHeadingText(settings, db, gedcom, root_index, root);
  const std::string utf8 = ChartHeadingUtf8(settings, db, gedcom, root_index, root);
  writer.Heading(ChartHeading{settings.PrinterInit, text, utf8});
}

ProgramEnd RunProgram(int argc, char** argv) {
  EnsureStandardStreams();
  KeepFreedMemory();
  // From the start: a standard output closed on us is then a failed write.
  InstallInterruptHandlers();
  if (argc >= 2 && std::string_view(argv[1]) == kFindOption) {
    ProgramEnd found;
    found.status = FindPersons(argc, argv, stdout, stderr);
    if (found.status == kStatusClosedPipe) found.signal = SIGPIPE;
    return found;
  }
  if (std::optional<int> status = AnswerLinuxOption(argc, argv))
    return ProgramEnd{*status, {}, *status == kStatusClosedPipe ? SIGPIPE : 0, {}};

  ProgramEnd end;
  {
    auto p = std::make_unique<ProgramState>();
    TerminalGuard guard(p->console, p->out);
    try {
      RunMainSequence(*p, argc, argv);
    } catch (ProgramEnd& stop) {
      end = std::move(stop);
    } catch (const std::bad_alloc&) {
      end = ProgramEnd{kStatusOutOfMemory, "Runtime error 203: out of memory", 0, {}};
    }
    if (!end.message.empty()) ShowEndMessage(p->console, end.message);
  }
  // Once the terminal is given back: the line stands below the screen.
  ReportEndOnStandardError(end);
  return end;
}
