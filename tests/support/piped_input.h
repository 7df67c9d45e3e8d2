// Keyboard input from a pipe, as when standard input is one: the input is
// written whole (small inputs fit a pipe's buffer) and the writing end
// closed, so that reading meets the end of input right after it.
#pragma once

#include <string>

#include "ui/console.h"

// The reading end of a pipe holding `input`; throws std::runtime_error when
// the pipe cannot be made or filled.
int PipeHolding(const std::string& input);

// A started console (in video mode `video_mode`) whose keyboard reads
// `input`, then the end of input.
struct ConsoleWithInput {
  Console console;
  int input_fd = -1;  // the pipe the keyboard reads, closed at the end

  explicit ConsoleWithInput(const std::string& input, int video_mode = 3);
  ~ConsoleWithInput();
  ConsoleWithInput(const ConsoleWithInput&) = delete;
  ConsoleWithInput& operator=(const ConsoleWithInput&) = delete;
};
