#include "driver/program_driver.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_state.h"
#include "chart/chart_writer.h"
#include "chart/line_output.h"
#include "chart/marriage_index.h"
#include "chart/svg_chart_writer.h"
#include "chart/text_chart_writer.h"
#include "chart/traversal.h"
#include "driver/terminal_guard.h"
#include "database/database_file.h"
#include "database/names.h"
#include "platform/interrupt.h"
#include "platform/output_file.h"
#include "platform/terminal.h"
#include "settings/command_line.h"
#include "settings/output_destination.h"
#include "settings/settings.h"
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
  ChartState chart;
  OutputFile out;
  SubjectIndex RootIndex;
};

// `--help` and `--version` alone follow the Linux convention: they answer on
// standard output before the console starts. Returns true when it answered.
bool AnswerLinuxOption(int argc, char** argv) {
  if (argc != 2) return false;
  std::string_view option = argv[1];
  if (option == "--version") {
    std::printf("%s %s\n", ProgramName, ProgramVersion);
  } else if (option == "--help") {
    for (size_t i = 0; i < HelpText.size(); ++i) {
      if (i == kHelpTextParameterEnd)
        for (const char* line : LinuxHelpLines) std::printf("%s\n", line);
      std::printf("%s\n", HelpText[i]);
    }
  } else {
    return false;
  }
  std::fflush(stdout);
  return true;
}

// The writer the destination calls for.
std::unique_ptr<ChartWriter> MakeChartWriter(ProgramState& p) {
  if (IsPictureDestination(p.out))
    return std::make_unique<SvgChartWriter>(p.out, p.db, p.settings);
  if (p.settings.Charset == kCharsetUtf8) {
    // The output converts the characters; the line ends are the writer's.
    p.out.to_utf8 = true;
    return std::make_unique<TextChartWriter>(p.out, kUnixLineEnd);
  }
  return std::make_unique<TextChartWriter>(p.out);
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

  OpenDatabase(console, p.db, settings.DatabaseName);
  ShowDatabaseInfo(console, p.db, settings.DatabaseName);
  ShowControlBreakHint(console);
  GotoXY(console.screen, 1, 15);

  ShowStatus(console, "Waiting for input of output file name");
  OpenOutput(console, p.db, settings, settings.OutFileName, p.out);

  ShowStatus(console, "Initializing");
  ResetChart(p.chart);
  ShowMode(console, settings.Mode);
  p.chart.LinePending = false;

  ShowStatus(console, "Waiting for input of initial person's number");
  AskFirstPerson(console, p.db, settings, p.chart.stack, p.chart.subject, p.RootIndex);
  ShowStatus(console, "Waiting for input of left edge year");
  AskStartYear(console, settings);

  ShowStatus(console, "Collecting Marriage Info");
  CollectMarriages(p.chart, p.db);

  std::unique_ptr<ChartWriter> writer = MakeChartWriter(p);

  ShowStatus(console, "Labelling chart");
  ReadSubject(p.db, p.chart.subject, p.RootIndex);
  WriteChartHeading(*writer, settings, p.db, p.chart.subject);
  WriteYearScale(p.chart, settings, *writer);

  ShowStatus(console, "Building chart");
  if (RunChartLoop(p.chart, p.db, settings, *writer) == ChartLoopEnd::kStackFull) {
    // The chart stays unfinished: no further line and no bottom scale.
    writer->End();
    WriteLine(console.screen, kStackFullMessage);
    EndProgram(kStatusStopped);
  }
  FlushLine(p.chart, settings, *writer);

  ShowStatus(console, "Labelling Bottom");
  WriteYearScale(p.chart, settings, *writer);
  writer->End();
  CloseOutput(p.out);

  FullScreenWindow(console);
  ShowStatus(console, "Finished");
  GotoXY(console.screen, 1, 24);
}

}  // namespace

std::string ChartHeadingText(const Settings& settings, const Database& db,
                             const SubjectRecord& root) {
  std::string heading = "  ";
  heading += ProgramName;
  heading += ' ';
  heading += ProgramVersion;
  heading += "    ";
  heading += settings.DatabaseName;
  heading += "    Starting with ";
  heading += SubjectName(db, root);
  return heading;
}

void WriteChartHeading(ChartWriter& writer, const Settings& settings, const Database& db,
                       const SubjectRecord& root) {
  const std::string text = ChartHeadingText(settings, db, root);
  writer.Heading(ChartHeading{settings.PrinterInit, text});
}

void WriteChartHeading(OutputFile& out, const Settings& settings, const Database& db,
                       const SubjectRecord& root) {
  TextChartWriter writer(out);
  WriteChartHeading(writer, settings, db, root);
}

ProgramEnd RunProgram(int argc, char** argv) {
  EnsureStandardStreams();
  if (AnswerLinuxOption(argc, argv)) return ProgramEnd{};
  InstallInterruptHandlers();

  auto p = std::make_unique<ProgramState>();
  TerminalGuard guard(p->console, p->out);
  ProgramEnd end;
  try {
    RunMainSequence(*p, argc, argv);
  } catch (ProgramEnd& stop) {
    end = std::move(stop);
  } catch (const std::bad_alloc&) {
    end = ProgramEnd{kStatusOutOfMemory, "Runtime error 203: out of memory", 0};
  }
  if (!end.message.empty()) ShowEndMessage(p->console, end.message);
  return end;
}
