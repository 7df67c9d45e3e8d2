// KORVA: a time-line chart of one person's ancestors from a ROOTS database.
#include <sys/prctl.h>
#include <sys/resource.h>

#include <csignal>

#include "driver/program_driver.h"

int main(int argc, char** argv) {
  ProgramEnd end;
  try {
    end = RunProgram(argc, argv);
  } catch (...) {
    // Caught only so that the program's guards restore the terminal on the
    // way here; the exception then ends the program as it would have.
    throw;
  }
  if (end.signal != 0) {
    // End by the signal itself, so that the calling shell sees an interrupt.
    // SIGQUIT (Ctrl-\) ends the program as the others do, without the core
    // dump of its default action (which a core pattern piping to a handler
    // would take even with no core size allowed).
    if (end.signal == SIGQUIT) {
      rlimit core{};
      if (getrlimit(RLIMIT_CORE, &core) == 0) {
        core.rlim_cur = 0;
        setrlimit(RLIMIT_CORE, &core);
      }
      prctl(PR_SET_DUMPABLE, 0);
    }
    std::signal(end.signal, SIG_DFL);
    std::raise(end.signal);
  }
  return end.status;
}
