/*
 * Drives a program in a detached tmux pane by running one tmux client command per request through
 * the shell, and turns the captured pane into rows of cells. The constructor writes a shell script
 * that runs the program and then leaves its exit status and terminal mode in files. The waiting
 * methods poll the pane or those files through WaitUntil. Capture hands tmux's text to
 * ParsePaneCapture, where ApplySgr follows the colours and attributes from cell to cell.
 */
#include "support/tmux_session.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "support/run_korva.h"
#include "support/utf8_glyphs.h"

namespace {

// A command that cannot be started gives "", and the exit status is dropped, so callers see
// failure as missing output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

// Within single quotes the shell leaves everything alone but the quote itself, which is written by
// closing, escaping and reopening: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Parameters act on the pen from left to right: "0;1;31" resets it, makes it bold, then sets fg to
// 31. Codes not listed leave it as it is.
void ApplySgr(PaneCell& pen, const std::string& list) {
  std::vector<int> params;
  std::stringstream in(list);
  // A left-out parameter counts as 0, so an empty list is a reset.
  for (std::string item; std::getline(in, item, ';');) params.push_back(item.empty() ? 0 : std::stoi(item));
  if (params.empty()) params.push_back(0);
  for (size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      pen = PaneCell{};
    } else if (p == 1) {
      pen.bold = true;
    } else if (p == 5) {
      pen.blink = true;
    } else if (p == 7) {
      pen.reverse = true;
    } else if (p == 22) {
      pen.bold = false;
    } else if (p == 25) {
      pen.blink = false;
    } else if (p == 27) {
      pen.reverse = false;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      pen.fg = p;
    } else if (p == 39) {
      pen.fg = -1;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      pen.bg = p;
    } else if (p == 49) {
      pen.bg = -1;
    } else if (p == 38 || p == 48) {
      // Steps over the colour's operands, which would otherwise be taken for codes of their own:
      // in "38;5;7" the 7 would switch on reverse. Adding 2 lands on that 7, adding 4 on the b of
      // "38;2;r;g;b", and the loop's ++i moves past it. The pen keeps its former colour.
      i += (i + 1 < params.size() && params[i + 1] == 5) ? 2 : 4;  // 256 or RGB colours
    }
  }
}

}  // namespace

bool TmuxAvailable() { return std::system("tmux -V >/dev/null 2>&1") == 0; }

// Only the program's path is quoted; args and env stay shell words. In the session's script env's
// words follow "env -u NO_COLOR", which takes them as assignments.
std::string KorvaCommandLine(const std::string& args, const std::string& env) {
  return (env.empty() ? "" : env + " ") + "'" KORVA_BINARY "'" + (args.empty() ? "" : " " + args);
}

PaneRows ParsePaneCapture(const std::string& capture, int cols) {
  PaneRows rows;
  PaneCell pen;  // tmux carries the pen on from line to line
  std::stringstream in(capture);
  for (std::string line; std::getline(in, line);) {
    std::vector<PaneCell> row;
    for (size_t i = 0; i < line.size();) {
      if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
        // The first byte that is no digit, semicolon or colon ends the sequence. Those ending in
        // other letters than m are skipped whole, and an unfinished one ends the row.
        const size_t end = line.find_first_not_of("0123456789;:", i + 2);
        if (end == std::string::npos) break;
        if (line[end] == 'm') ApplySgr(pen, line.substr(i + 2, end - i - 2));
        i = end + 1;
        continue;
      }
      const size_t length = Utf8GlyphLength(line[i]);
      // One glyph fills one cell, so column numbers hold for glyphs one column wide.
      PaneCell cell = pen;
      cell.glyph = line.substr(i, length);
      cell.reported = true;
      row.push_back(cell);
      i += length;
    }
    // Pads with default cells, whose `reported` is false: 3 glyphs in a pane of 80 columns leave
    // 77 of them.
    row.resize(static_cast<size_t>(cols));
    rows.push_back(row);
  }
  return rows;
}

std::string PaneRowText(const PaneRows& rows, int y) {
  std::string text;
  if (y >= 1 && y <= static_cast<int>(rows.size()))
    for (const PaneCell& cell : rows[y - 1]) text += cell.glyph;
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string PaneText(const PaneRows& rows) {
  std::string text;
  for (int y = 1; y <= static_cast<int>(rows.size()); ++y) text += PaneRowText(rows, y) + "\n";
  return text;
}

// `dir` must exist and be fresh for each session, since an old tmux-status would look like an
// exit. The script renames that file into place, so a poll never reads it half written.
TmuxSession::TmuxSession(const std::string& dir, int cols, int rows, const std::string& command)
    : dir_(dir), cols_(cols) {
  static std::atomic<int> counter{0};
  socket_ = "korva-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
  // The shell catches Ctrl-C (a trap, not SIG_IGN, so that the program it
  // starts gets the default action back) and lives on to note how the
  // program ended.
  WriteFile(dir + "/tmux-run.sh",
            "trap : INT\n"
            "cd " + ShellQuoted(dir) + "\n"
            "env -u NO_COLOR " + command + "\n"
            "echo $? > tmux-status.tmp && mv tmux-status.tmp tmux-status\n"
            "stty -a > tmux-stty 2>&1\n"
            "exec sleep 600\n");
  // Quoted twice: the outer quotes are for the shell that starts tmux, the inner ones for the
  // shell tmux starts in the pane.
  Tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) + " " +
       ShellQuoted("sh " + ShellQuoted(dir + "/tmux-run.sh")));
}

TmuxSession::~TmuxSession() {
  // The pane's shell and the program it runs (one process group) are ended
  // before the server: a program left at a prompt would otherwise end on the
  // hangup with its terminal gone, where a sanitizer build's leak check can
  // wait for ever, spinning.
  const int pane = std::atoi(Tmux("display-message -p '#{pane_pid}'").c_str());
  // A negative number addresses the process group. Without a reply from tmux, atoi gives 0, and
  // kill would then hit the test's own group; -1 would reach every process it may signal.
  if (pane > 1) kill(-pane, SIGKILL);
  Tmux("kill-server");
}

std::string TmuxSession::Tmux(const std::string& args) const {
  // Outside any tmux the tests may run in, on a server of their own.
  return Output("env -u TMUX LANG=C.UTF-8 LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f /dev/null " +
                args + " 2>/dev/null");
}

PaneRows TmuxSession::Capture() const {
  return ParsePaneCapture(Tmux("capture-pane -p -e -N"), cols_);
}

void TmuxSession::SendKeys(const std::string& args) const { Tmux("send-keys " + args); }

// cols_ has to follow, as later captures are padded or cut to it.
void TmuxSession::Resize(int cols, int rows) {
  Tmux("resize-window -x " + std::to_string(cols) + " -y " + std::to_string(rows));
  cols_ = cols;
}

// With -l the text "Enter" arrives as five letters, not as the key.
void TmuxSession::Type(const std::string& text) const { Tmux("send-keys -l " + ShellQuoted(text)); }

// tmux counts from 0, hence the + 1. Without a reply the result is "0,0", which no real position
// matches.
std::string TmuxSession::Cursor() const {
  int x = -1, y = -1;
  std::sscanf(Tmux("display-message -p '#{cursor_x},#{cursor_y}'").c_str(), "%d,%d", &x, &y);
  return std::to_string(x + 1) + "," + std::to_string(y + 1);
}

// The text must lie within one row. Trailing blanks are gone from the rows, so a wanted text
// ending in a blank is not found at a row's end.
bool TmuxSession::WaitForText(const std::string& text) const {
  return WaitUntil([&] {
    const PaneRows rows = Capture();
    for (int y = 1; y <= static_cast<int>(rows.size()); ++y)
      if (PaneRowText(rows, y).find(text) != std::string::npos) return true;
    return false;
  });
}

bool TmuxSession::WaitForCursor(int x, int y) const {
  const std::string wanted = std::to_string(x) + "," + std::to_string(y);
  return WaitUntil([&] { return Cursor() == wanted; });
}

int TmuxSession::WaitForExit() const {
  std::string status;
  WaitUntil([&] {
    status = ReadFile(dir_ + "/tmux-status");
    return !status.empty();
  });
  return status.empty() ? -1 : std::atoi(status.c_str());
}

// The mode is written after the exit status, so it needs a wait of its own even when WaitForExit
// has returned.
std::string TmuxSession::TerminalModeAfterExit() const {
  WaitUntil([&] { return !ReadFile(dir_ + "/tmux-stty").empty(); });
  return ReadFile(dir_ + "/tmux-stty");
}

bool TmuxSession::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds period) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(period);
  }
  // One last look, for a condition that came true during the final sleep.
  return done();
}
