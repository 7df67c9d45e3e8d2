// A console that lives in memory only, for the fuzz targets: nothing is
// drawn on the terminal, and a read from the keyboard by mistake ends the
// run instead of waiting for standard input.
#pragma once

#include "ui/console.h"

inline void OpenMemoryConsole(Console& console) {
  console.terminal.drawing = false;
  console.keyboard.fd = -1;
  console.keyboard.input_ended = true;
  ConsoleStartup(console, 3);
}
