// KORVA: a time-line chart of one person's ancestors from a ROOTS database.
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
    std::signal(end.signal, SIG_DFL);
    std::raise(end.signal);
  }
  return end.status;
}
