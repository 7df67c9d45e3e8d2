/*
 * Salvages the chart output first, then restores the keyboard, the terminal last.
 */
#include "driver/terminal_guard.h"

TerminalGuard::~TerminalGuard() {
  SalvageOutput(out_);
  RestoreKeyboard(console_.keyboard);
  FinishTerminal(console_.terminal, console_.screen);
}
