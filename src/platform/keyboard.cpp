#include "platform/keyboard.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <string_view>

#include "platform/cp437.h"
#include "platform/interrupt.h"
#include "platform/program_end.h"

namespace {

constexpr char kInputEndedMessage[] = "Input ended while waiting for an answer.";

// How long the rest of an escape sequence or of a UTF-8 character may take
// to come after its first byte. A lone Esc key sends no more.
constexpr int kSequenceWaitMs = 50;

// What separates the words that ReadWord takes.
constexpr std::string_view kWordBlanks = " \t";

constexpr uint8_t kEscape = 0x1B;
constexpr uint8_t kCtrlD = 0x04;
constexpr uint8_t kCtrlH = 0x08;
constexpr uint8_t kDelete = 0x7F;

enum class KeyKind { kChar, kEnter, kBackspace, kCtrlD, kOther };

struct Key {
  KeyKind kind = KeyKind::kOther;
  uint8_t ch = 0;  // kChar: the CP437 code
  char32_t typed = 0;  // kChar: the character as typed
};

enum class ReadResult { kGot, kTimeout, kWoken, kEnd };
enum class WaitResult { kReady, kTimeout, kWoken };

// SIGCONT and SIGWINCH only cut a wait short; the waits see to the rest.
extern "C" void WakeWait(int) {}

void InstallWakeHandlers() {
  struct sigaction action {};
  action.sa_handler = WakeWait;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait returns EINTR
  sigaction(SIGCONT, &action, nullptr);
  sigaction(SIGWINCH, &action, nullptr);
}

[[noreturn]] void InputEnded(Keyboard& keyboard) {
  keyboard.input_ended = true;
  EndProgram(kStatusStopped,
             keyboard.unanswered.empty() ? kInputEndedMessage : keyboard.unanswered);
}

// Waits until `fd` can be read or `timeout_ms` passes (-1: no limit), or
// another signal cuts the wait short. Ctrl-C and the other ending signals
// are blocked but for the wait itself, so that one that comes just before
// the wait still ends it; any of them ends the program.
WaitResult WaitForInput(int fd, int timeout_ms) {
  sigset_t signals, old_mask;
  sigemptyset(&signals);
  AddEndingSignals(signals);
  sigprocmask(SIG_BLOCK, &signals, &old_mask);
  int ready = 0;
  int wait_errno = 0;
  if (PendingInterrupt() == 0) {
    pollfd p{fd, POLLIN, 0};
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    ready = ppoll(&p, 1, timeout_ms < 0 ? nullptr : &limit, &old_mask);
    wait_errno = errno;
  }
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  CheckInterrupt();
  if (ready > 0) return WaitResult::kReady;
  if (ready == 0) return WaitResult::kTimeout;
  if (wait_errno == EINTR) return WaitResult::kWoken;
  return WaitResult::kReady;  // the read reports the fault
}

// Appends what the input has to `unread`, waiting at most `timeout_ms`.
ReadResult ReadMore(Keyboard& keyboard, int timeout_ms) {
  char buffer[4096];
  for (;;) {
    WaitResult waited = WaitForInput(keyboard.fd, timeout_ms);
    if (waited == WaitResult::kTimeout) return ReadResult::kTimeout;
    if (waited == WaitResult::kWoken) return ReadResult::kWoken;
    ssize_t n = read(keyboard.fd, buffer, sizeof buffer);
    if (n > 0) {
      keyboard.unread.append(buffer, static_cast<size_t>(n));
      return ReadResult::kGot;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    keyboard.input_ended = true;  // end of file, or a terminal that hung up
    return ReadResult::kEnd;
  }
}

// True when `unread` holds at least `count` bytes, reading what comes in
// time for the rest of a sequence.
bool HaveBytes(Keyboard& keyboard, size_t count) {
  while (keyboard.unread.size() < count) {
    if (keyboard.input_ended) return false;
    ReadResult result = ReadMore(keyboard, kSequenceWaitMs);
    if (result == ReadResult::kTimeout || result == ReadResult::kEnd) return false;
  }
  return true;
}

Key Take(Keyboard& keyboard, size_t count, Key key) {
  keyboard.unread.erase(0, count);
  return key;
}

// An escape sequence, taken whole as one key: CSI (ESC [ ... final byte,
// and the Linux console's ESC [ [ x), SS3 (ESC O x), or Alt with a key.
Key TakeEscapeSequence(Keyboard& keyboard) {
  const Key other{KeyKind::kOther, 0};
  if (!HaveBytes(keyboard, 2)) return Take(keyboard, 1, other);  // the Esc key itself
  const std::string& bytes = keyboard.unread;
  uint8_t second = static_cast<uint8_t>(bytes[1]);
  if (second == '[') {
    if (HaveBytes(keyboard, 3) && bytes[2] == '[')
      return Take(keyboard, HaveBytes(keyboard, 4) ? 4 : 3, other);
    size_t end = 2;
    while (HaveBytes(keyboard, end + 1)) {
      uint8_t c = static_cast<uint8_t>(bytes[end]);
      if (c < 0x20 || c > 0x7E) break;  // not part of a sequence
      ++end;
      if (c >= 0x40) break;  // the final byte
    }
    return Take(keyboard, end, other);
  }
  if (second == 'O') return Take(keyboard, HaveBytes(keyboard, 3) ? 3 : 2, other);
  if (second == kEscape) return Take(keyboard, 1, other);
  Utf8Decoded decoded = DecodeUtf8(std::string_view(bytes).substr(1));
  return Take(keyboard, 1 + (decoded.length > 0 ? decoded.length : 1), other);
}

// A typed character beyond ASCII, in CP437.
Key TakeUtf8Character(Keyboard& keyboard) {
  for (;;) {
    Utf8Decoded decoded = DecodeUtf8(keyboard.unread);
    if (decoded.length > 0)
      return Take(keyboard, decoded.length,
                  {KeyKind::kChar, Cp437FromCodePoint(decoded.code_point), decoded.code_point});
    if (decoded.length == 0) return Take(keyboard, 1, {KeyKind::kChar, '?', U'?'});
    // Cut short: the rest is on its way, or lost.
    if (!HaveBytes(keyboard, keyboard.unread.size() + 1))
      return Take(keyboard, keyboard.unread.size(), {KeyKind::kChar, '?', U'?'});
  }
}

// A shell that stopped the program (Ctrl-Z) gave the terminal its own mode
// and wrote on it; after the resume both are ours to set again.
void TakeTerminalBack(Keyboard& keyboard, Terminal& terminal) {
  termios now{};
  if (tcgetattr(keyboard.fd, &now) != 0) return;
  constexpr tcflag_t kOurs = ICANON | ECHO | IEXTEN | ISIG;
  if ((now.c_lflag & kOurs) == (keyboard.raw_mode.c_lflag & kOurs)) return;
  tcsetattr(keyboard.fd, TCSANOW, &keyboard.raw_mode);
  ForgetShownScreen(terminal);
}

// The next key from a terminal in raw mode; draws the screen before waiting.
Key NextKey(Keyboard& keyboard, TextScreen& screen, Terminal& terminal) {
  while (keyboard.unread.empty()) {
    if (keyboard.input_ended) InputEnded(keyboard);
    TakeTerminalBack(keyboard, terminal);
    DrawScreen(terminal, screen);
    if (ReadMore(keyboard, -1) == ReadResult::kEnd) InputEnded(keyboard);
  }
  uint8_t b = static_cast<uint8_t>(keyboard.unread[0]);
  if (b == kEscape) return TakeEscapeSequence(keyboard);
  if (b == '\r' || b == '\n') return Take(keyboard, 1, {KeyKind::kEnter, 0});
  if (b == kDelete || b == kCtrlH) return Take(keyboard, 1, {KeyKind::kBackspace, 0});
  if (b == kCtrlD) return Take(keyboard, 1, {KeyKind::kCtrlD, 0});
  if (b < 0x20) return Take(keyboard, 1, {KeyKind::kOther, 0});
  if (b < 0x80) return Take(keyboard, 1, {KeyKind::kChar, b, b});
  return TakeUtf8Character(keyboard);
}

// The next line of a pipe or file, without its line end; false at the end
// of the input. A line ends at LF, at CR LF, or at a CR alone (as lines of
// KORVA.INS may); a last line without a line end counts.
bool NextInputLine(Keyboard& keyboard, TextScreen& screen, Terminal& terminal, std::string& line) {
  for (;;) {
    if (keyboard.skip_line_feed && !keyboard.unread.empty()) {
      if (keyboard.unread[0] == '\n') keyboard.unread.erase(0, 1);
      keyboard.skip_line_feed = false;
    }
    size_t end = keyboard.unread.find_first_of("\r\n");
    if (end != std::string::npos) {
      const bool carriage_return = keyboard.unread[end] == '\r';
      line.assign(keyboard.unread, 0, end);
      keyboard.unread.erase(0, end + 1);
      // The LF of a CR LF may come with the next read.
      if (carriage_return) keyboard.skip_line_feed = true;
      return true;
    }
    if (keyboard.input_ended) break;
    DrawScreen(terminal, screen);
    ReadMore(keyboard, -1);
  }
  if (keyboard.unread.empty()) return false;
  line = std::move(keyboard.unread);
  keyboard.unread.clear();
  return true;
}

// A line of input as typed, in UTF-8: as it is when it is UTF-8, else its
// CP437 bytes as their letters; cut as InputLineAsText cuts it.
std::string LineAsTyped(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (!IsValidUtf8(line)) return Cp437ToUtf8Text(line.substr(0, kMaxLineLength));
  size_t end = 0;
  for (size_t characters = 0; end < line.size() && characters < kMaxLineLength; ++characters)
    end += static_cast<size_t>(DecodeUtf8(line.substr(end)).length);
  return std::string(line.substr(0, end));
}

// A line of input as CP437 text: UTF-8 when it is valid UTF-8, else taken
// as CP437 bytes; a DOS line end loses its carriage return too.
std::string InputLineAsText(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::string text = IsValidUtf8(line) ? Utf8ToCp437(line) : std::move(line);
  if (text.size() > kMaxLineLength) text.resize(kMaxLineLength);
  return text;
}

// The echo of a line as it is typed: from where the cursor stood when the
// line began to the last column but one of the window's row (so that the
// cursor after it stays in the row). A line longer than that shows its end:
// the echo scrolls within the row and never wraps into the next.
struct Echo {
  int x = 1, y = 1;   // where it begins (absolute)
  int room = 1;       // cells it may take
  size_t shown = 0;   // cells it takes now
};

Echo StartEcho(const TextScreen& screen) {
  Echo echo;
  echo.x = screen.cursor_x;
  echo.y = screen.cursor_y;
  echo.room = std::max(1, screen.win_right - 1 - echo.x + 1);
  return echo;
}

// Shows as much of the end of `line` as fits, the cursor after it; cells
// that a longer echo took before become blanks in the current colours.
void ShowEcho(TextScreen& screen, Echo& echo, std::string_view line) {
  const size_t room = static_cast<size_t>(echo.room);
  const std::string_view tail = line.size() > room ? line.substr(line.size() - room) : line;
  screen.cursor_x = echo.x;
  screen.cursor_y = echo.y;
  for (char c : tail) WriteGlyph(screen, static_cast<uint8_t>(c));
  const int end_x = screen.cursor_x;
  for (size_t i = tail.size(); i < echo.shown; ++i) WriteChar(screen, ' ');
  screen.cursor_x = end_x;
  screen.cursor_y = echo.y;
  echo.shown = tail.size();
}

void EndEchoedLine(TextScreen& screen) {
  WriteChar(screen, '\r');
  WriteChar(screen, '\n');
}

// Blanks the `cells` cells of an offered answer from the cursor on, in the
// current colours; the cursor stays where it is.
void BlankOffer(TextScreen& screen, int cells) {
  const int x = WhereX(screen), y = WhereY(screen);
  for (int i = 0; i < cells; ++i) WriteChar(screen, ' ');
  GotoXY(screen, x, y);
}

// `offered_cells`: the cells at the cursor that show an offered answer,
// blanked when the first character is typed.
std::string EditLine(Keyboard& keyboard, TextScreen& screen, Terminal& terminal,
                     int offered_cells) {
  std::string line;
  std::u32string typed;  // the same characters as typed
  Echo echo = StartEcho(screen);
  for (;;) {
    Key key = NextKey(keyboard, screen, terminal);
    switch (key.kind) {
      case KeyKind::kChar:
        if (offered_cells > 0) {
          BlankOffer(screen, offered_cells);
          offered_cells = 0;
        }
        if (line.size() < kMaxLineLength) {
          line += static_cast<char>(key.ch);
          typed += key.typed;
          ShowEcho(screen, echo, line);
        } else {
          ++screen.bells;  // the line is full
        }
        break;
      case KeyKind::kBackspace:
        if (!line.empty()) {
          line.pop_back();
          typed.pop_back();
          ShowEcho(screen, echo, line);
        }
        break;
      case KeyKind::kEnter:
        EndEchoedLine(screen);
        keyboard.line_as_typed.clear();
        for (char32_t c : typed) AppendUtf8(keyboard.line_as_typed, c);
        return line;
      case KeyKind::kCtrlD:
        if (line.empty()) InputEnded(keyboard);
        break;
      case KeyKind::kOther:
        break;
    }
  }
}

std::string ReadEchoedLine(Keyboard& keyboard, TextScreen& screen, Terminal& terminal,
                           int offered_cells = 0) {
  if (keyboard.raw) return EditLine(keyboard, screen, terminal, offered_cells);
  std::string line;
  if (!NextInputLine(keyboard, screen, terminal, line)) InputEnded(keyboard);
  keyboard.line_as_typed = LineAsTyped(line);
  std::string text = InputLineAsText(std::move(line));
  if (!text.empty()) BlankOffer(screen, offered_cells);
  Echo echo = StartEcho(screen);
  ShowEcho(screen, echo, text);
  EndEchoedLine(screen);
  return text;
}

}  // namespace

void OpenKeyboard(Keyboard& keyboard) {
  keyboard = Keyboard{};
  keyboard.fd = STDIN_FILENO;
  InstallWakeHandlers();
  if (!isatty(keyboard.fd) || tcgetattr(keyboard.fd, &keyboard.saved_mode) != 0) return;
  keyboard.saved_mode_valid = true;
  termios& mode = keyboard.raw_mode;
  mode = keyboard.saved_mode;
  mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
  mode.c_lflag |= ISIG;  // Ctrl-C stays a signal
  mode.c_cc[VMIN] = 1;
  mode.c_cc[VTIME] = 0;
  // When the mode cannot be set, the terminal's own line editing serves.
  keyboard.raw = tcsetattr(keyboard.fd, TCSANOW, &mode) == 0;
}

void RestoreKeyboard(Keyboard& keyboard) {
  if (keyboard.raw && keyboard.saved_mode_valid)
    tcsetattr(keyboard.fd, TCSANOW, &keyboard.saved_mode);
  keyboard.raw = false;
}

std::string ReadLine(Keyboard& keyboard, TextScreen& screen, Terminal& terminal) {
  keyboard.line_rest.clear();
  keyboard.have_line_rest = false;
  return ReadEchoedLine(keyboard, screen, terminal);
}

namespace {

// The next word of what is left of the last line, when it holds one; the
// rest after it stays. Without one, the rest is dropped.
std::optional<std::string> TakeWordOfLineRest(Keyboard& keyboard) {
  if (!keyboard.have_line_rest) return std::nullopt;
  std::string_view rest = keyboard.line_rest;
  size_t start = rest.find_first_not_of(kWordBlanks);
  if (start != std::string_view::npos) {
    size_t end = rest.find_first_of(kWordBlanks, start);
    std::string word(rest.substr(start, end - start));
    keyboard.line_rest = end == std::string_view::npos ? std::string() : std::string(rest.substr(end));
    return word;
  }
  keyboard.line_rest.clear();
  keyboard.have_line_rest = false;
  return std::nullopt;
}

}  // namespace

std::string ReadWord(Keyboard& keyboard, TextScreen& screen, Terminal& terminal) {
  for (;;) {
    if (auto word = TakeWordOfLineRest(keyboard)) return *word;
    keyboard.line_rest = ReadEchoedLine(keyboard, screen, terminal);
    keyboard.have_line_rest = true;
  }
}

std::optional<std::string> ReadWordOrOffered(Keyboard& keyboard, TextScreen& screen,
                                             Terminal& terminal, int offered_cells) {
  if (auto word = TakeWordOfLineRest(keyboard)) return word;
  keyboard.line_rest = ReadEchoedLine(keyboard, screen, terminal, offered_cells);
  if (keyboard.line_rest.empty()) return std::nullopt;
  // A line of blanks is passed over, as by ReadWord; the offer, blanked by
  // the first of them, is gone.
  keyboard.have_line_rest = true;
  return ReadWord(keyboard, screen, terminal);
}

void WaitForKey(Keyboard& keyboard, TextScreen& screen, Terminal& terminal) {
  if (keyboard.raw) {
    NextKey(keyboard, screen, terminal);
    return;
  }
  std::string line;
  if (!NextInputLine(keyboard, screen, terminal, line)) InputEnded(keyboard);
}
