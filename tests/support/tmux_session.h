// The built program on a real terminal: tmux runs a command line in a
// detached pane of a given size on a server of its own, keys are typed into
// it, and the pane's contents (glyphs, colours, blink, the cursor) are read
// back. The pane's shell notes the program's exit status and the terminal's
// mode (`stty -a`) once it ends, then idles until the session is destroyed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// True when tmux can be run here; tests skip (saying why) when it cannot.
bool TmuxAvailable();

// The shell command line that runs the built program with `args` (shell
// words), after `env` (NAME=VALUE words) when given.
std::string KorvaCommandLine(const std::string& args = "", const std::string& env = "");

// One cell of the pane. Colours are SGR numbers (30-37, 90-97 for the text,
// 40-47, 100-107 for the background), -1 for the terminal's default.
// `reported` is false for a cell that tmux leaves out of its capture: the
// erased cells at the end of a row, whose background it does not report.
struct PaneCell {
  std::string glyph = " ";  // UTF-8
  int fg = -1, bg = -1;
  bool bold = false, blink = false, reverse = false;
  bool reported = false;
};

// Rows of cells, row 1 first; every row as wide as the pane.
using PaneRows = std::vector<std::vector<PaneCell>>;

// Parses the output of `capture-pane -p -e -N` for a pane `cols` wide.
PaneRows ParsePaneCapture(const std::string& capture, int cols);

// The glyphs of row `y` (1-based), trailing blanks removed.
std::string PaneRowText(const PaneRows& rows, int y);
// Every row, one a line, for failure messages.
std::string PaneText(const PaneRows& rows);

class TmuxSession {
 public:
  // Runs `command` (a shell command line) in `dir`, in a pane of `cols` by
  // `rows`; NO_COLOR is removed from its environment.
  TmuxSession(const std::string& dir, int cols, int rows, const std::string& command);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  PaneRows Capture() const;
  // tmux send-keys with these arguments (key names, or -l and a literal).
  void SendKeys(const std::string& args) const;
  // Makes the pane `cols` by `rows`, as a user resizing the window does.
  void Resize(int cols, int rows);
  // Types `text` literally (no key names), as a user would.
  void Type(const std::string& text) const;
  // "x,y" of the pane's cursor, 1-based.
  std::string Cursor() const;

  // Waits until some row shows `text`; false after a generous deadline, so
  // that a broken program fails a test instead of hanging it.
  bool WaitForText(const std::string& text) const;
  // Waits until the cursor stands at column x, row y (1-based).
  bool WaitForCursor(int x, int y) const;
  // Waits until the program has ended; its exit status as the shell sees it
  // (130 for an end by SIGINT), -1 when it did not end in time.
  int WaitForExit() const;
  // `stty -a` of the pane's terminal right after the program ended.
  std::string TerminalModeAfterExit() const;

  // Polls `done` every few milliseconds until it holds or the deadline
  // passes.
  static bool WaitUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds period = std::chrono::milliseconds(20));

 private:
  std::string Tmux(const std::string& args) const;

  std::string dir_;
  std::string socket_;
  int cols_;
};
