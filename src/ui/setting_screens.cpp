/*
 * Turns what the settings readers return into either settings the caller goes on with or a screen
 * that ends the program. The two Apply functions return only when no fault was found and no help
 * was asked for; otherwise they hand over to a Show function, which does not come back.
 */
#include "ui/setting_screens.h"

#include "platform/program_end.h"

void ApplyInstallationFile(Console& console, Settings& settings) {
  if (std::optional<InstallationFault> fault = ReadInstallationFile(settings))
    ShowInstallationFileError(console, *fault);
}

void ApplyCommandLine(Console& console, Settings& settings,
                      const std::vector<std::string>& parameters) {
  const CommandLineOutcome outcome = ParseCommandLine(settings, parameters);
  switch (outcome.kind) {
    case CommandLineOutcome::kApplied: return;
    // No break is needed: ShowHelp is [[noreturn]], so control cannot run on into the
    // faulty-parameter case.
    case CommandLineOutcome::kHelpAsked: ShowHelp(console, 0);
    case CommandLineOutcome::kFaultyParameter: ShowCommandLineError(console, outcome);
  }
}

namespace {

void WriteHelpText(Console& console) {
  GotoXY(console.screen, 1, 25);
  for (const char* line : HelpText) WriteLine(console.screen, line);
}

}  // namespace

void ShowHelp(Console& console, int status) {
  WriteHelpText(console);
  EndProgram(status);
}

void ShowCommandLineError(Console& console, const CommandLineOutcome& fault) {
  TextScreen& screen = console.screen;
  GotoXY(screen, 1, 24);
  WriteLine(screen);
  WriteLine(screen, "Invalid Parameter in command line:");
  WriteLine(screen, fault.parameter);
  // The two strings are joined without a separator, so the message itself must end ready for the
  // parameter to follow.
  WriteLine(screen, fault.message + fault.parameter);
  WriteLine(screen, "Reenter.");
  // Not ShowHelp, which would end the program before the line below and the bad-setting status.
  WriteHelpText(console);
  WriteLine(screen, kMoreHelpLine);
  EndProgramReporting(kStatusBadSetting, fault.message + fault.parameter + " (korva --help)");
}

void ShowInstallationFileError(Console& console, const InstallationFault& fault) {
  FullScreenWindow(console);
  TextScreen& screen = console.screen;
  GotoXY(screen, 1, 15);
  WriteLine(screen);
  WriteLine(screen, "Invalid line in Installation file:");
  WriteLine(screen, fault.line);
  WriteLine(screen, FaultText(fault));
  WriteLine(screen, "Edit Installation file and re-run.");
  EndProgramReporting(kStatusBadSetting, "Invalid line in KORVA.INS: " + FaultText(fault));
}
