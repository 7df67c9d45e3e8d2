/*
 * Settings changed before a ProgramEnd stay in the result, since the reader works on the returned
 * object itself.
 */
#include "support/settings_run.h"

#include "platform/program_end.h"

SettingsRun RunOnDefaults(const std::function<void(Console&, Settings&)>& read) {
  SettingsRun run;
  ConsoleStartup(run.console, 3);
  LoadDefaults(run.settings);
  try {
    read(run.console, run.settings);
  } catch (const ProgramEnd& end) {
    run.ended = true;
    run.status = end.status;
  }
  return run;
}
