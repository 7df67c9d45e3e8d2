// The guard of the terminal: an exception of any kind, not only the
// program's own end, leaves the keyboard in the terminal's own mode and the
// final screen written.
#include "driver/terminal_guard.h"

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "support/pseudo_terminal.h"

namespace {

// Standard output sent to a pipe while the test runs.
class CapturedStdout {
 public:
  CapturedStdout() {
    saved_ = dup(1);
    if (pipe(pipe_) == 0) dup2(pipe_[1], 1);
  }
  ~CapturedStdout() { Release(); }
  std::string Release() {
    std::string text;
    if (saved_ < 0) return text;
    dup2(saved_, 1);
    close(saved_);
    saved_ = -1;
    close(pipe_[1]);
    char chunk[4096];
    ssize_t n;
    while ((n = read(pipe_[0], chunk, sizeof chunk)) > 0) text.append(chunk, n);
    close(pipe_[0]);
    return text;
  }

 private:
  int saved_ = -1;
  int pipe_[2] = {-1, -1};
};

TEST(TerminalGuardTest, AnyExceptionRestoresTheKeyboardAndFinishesTheScreen) {
  int master = -1, slave = -1;
  if (!OpenPseudoTerminal(master, slave) || slave < 0) GTEST_SKIP() << "no pseudo-terminal available";
  termios own;
  ASSERT_EQ(tcgetattr(slave, &own), 0);
  ASSERT_TRUE(own.c_lflag & ICANON);

  auto console = std::make_unique<Console>();
  ConsoleStartup(*console, 3);
  // The keyboard as OpenKeyboard leaves it on a terminal: raw, the own mode saved.
  console->keyboard.fd = slave;
  console->keyboard.saved_mode = own;
  console->keyboard.saved_mode_valid = true;
  termios raw = own;
  cfmakeraw(&raw);
  ASSERT_EQ(tcsetattr(slave, TCSANOW, &raw), 0);
  console->keyboard.raw = true;
  WriteText(console->screen, "left on the screen");
  OutputFile out;

  CapturedStdout captured;
  try {
    TerminalGuard guard(*console, out);
    throw std::runtime_error("not the program's own end");
  } catch (const std::runtime_error&) {
  }
  const std::string screen = captured.Release();

  termios after;
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_TRUE(after.c_lflag & ICANON);
  EXPECT_TRUE(after.c_lflag & ECHO);
  EXPECT_FALSE(console->keyboard.raw);
  EXPECT_NE(screen.find("left on the screen"), std::string::npos);
  close(slave);
  close(master);
}

}  // namespace
