/*
 * Feeds a console's keyboard from a pipe filled beforehand, which the console's wrapper owns and
 * closes.
 */
#include "support/piped_input.h"

#include <unistd.h>

#include <stdexcept>

int PipeHolding(const std::string& input) {
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe");
  const bool written =
      write(fds[1], input.data(), input.size()) == static_cast<ssize_t>(input.size());
  close(fds[1]);
  // The writing end is closed by now; the reading end must be closed too, since after the throw no
  // caller receives it.
  if (!written) {
    close(fds[0]);
    throw std::runtime_error("write");
  }
  return fds[0];
}

ConsoleWithInput::ConsoleWithInput(const std::string& input, int video_mode) {
  ConsoleStartup(console, video_mode);
  input_fd = PipeHolding(input);
  console.keyboard.fd = input_fd;
}

ConsoleWithInput::~ConsoleWithInput() { close(input_fd); }
