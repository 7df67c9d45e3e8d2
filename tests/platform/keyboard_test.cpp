// The keyboard on a pipe (lines echoed as if typed, words, "any key", the
// end of input) and on a real terminal (raw mode and its restoring, line
// editing, escape sequences, typed UTF-8, Ctrl-D, a Ctrl-C before a wait).
#include "platform/keyboard.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/interrupt.h"
#include "platform/program_end.h"
#include "support/piped_input.h"
#include "support/pseudo_terminal.h"
#include "support/screen_rows.h"

namespace {

// Runs ReadLine, ReadWord and WaitForKey on real descriptors and checks both the text they return
// and the echo they leave on a TextScreen. PipeKeyboard puts its descriptor into keyboard.fd;
// TerminalKeyboardTest replaces the process's standard input first and then calls OpenKeyboard.
// Each test supplies its input before the read that takes it, all in one thread. The Keyboard
// carries unread input and leftover words from call to call, so the order of calls within a test
// matters. EndStatus turns the exception that ends the program into values to compare.
std::string Row(const TextScreen& screen, int y) { return TrimmedScreenRow(screen, y); }

// The keyboard reading `input` from a pipe, as when standard input is one.
struct PipeKeyboard {
  Keyboard keyboard;
  TextScreen screen;
  Terminal terminal;  // not drawing

  explicit PipeKeyboard(const std::string& input) {
    ResetScreen(screen, 80);
    keyboard.fd = PipeHolding(input);
  }
  // The struct owns the descriptor and a copy would close it twice, so the test cases take it by
  // reference.
  ~PipeKeyboard() { close(keyboard.fd); }
};

// Runs `read`, returning the status it ended the program with (0 for none)
// and the message.
int EndStatus(const std::function<void()>& read, std::string* message = nullptr) {
  // Only ProgramEnd is caught. A normal return gives 0 and leaves `message` untouched.
  try {
    read();
  } catch (const ProgramEnd& end) {
    if (message) *message = end.message;
    return end.status;
  }
  return 0;
}

TEST(PipeKeyboardTest, LinesAsCp437Text) {
  struct Case {
    const char* what;
    std::string input;
    std::string line;
  };
  // C3 85 is one UTF-8 character and comes back as the single byte 8F. A bare 8F cannot start a
  // UTF-8 character, so that line passes through byte for byte.
  const std::vector<Case> cases = {
      {"plain", "C:\\ROOTS3\\JONES\n", "C:\\ROOTS3\\JONES"},
      {"a DOS line end", "JONES\r\n", "JONES"},
      {"valid UTF-8", "\xC3\x85sa \xE2\x98\xBA\n", "\x8Fsa \x01"},
      {"not UTF-8: CP437 bytes", "\x8Fsa \x94\n", "\x8Fsa \x94"},
      {"a character CP437 lacks", "\xE2\x82\xAC\n", "?"},
      {"control bytes kept", "a\tb\x01\n", "a\tb\x01"},
      {"an empty line", "\nnext\n", ""},
      {"the last line without a line end", "last", "last"},
      {"cut to 255 characters", std::string(300, 'x') + "\n", std::string(255, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new keyboard for each case, so input left unread, such as "next" after the empty line,
    // cannot reach the following case.
    PipeKeyboard k(c.input);
    EXPECT_EQ(ReadLine(k.keyboard, k.screen, k.terminal), c.line);
  }
}

TEST(PipeKeyboardTest, LineIsEchoedAtTheCursorInTheCurrentColours) {
  PipeKeyboard k("J\xC3\xB6rg\x07\n");
  SetTextColor(k.screen, 0);
  SetBackground(k.screen, 7);
  GotoXY(k.screen, 15, 22);
  EXPECT_EQ(ReadLine(k.keyboard, k.screen, k.terminal), "J\x94rg\x07");
  EXPECT_EQ(Row(k.screen, 22), std::string(14, ' ') + "J\x94rg\x07");  // the bell shows as •
  // Background 7 in the high four bits and text colour 0 in the low four make 0x70.
  EXPECT_EQ(CellAt(k.screen, 15, 22), (Cell{'J', 0x70}));
  EXPECT_EQ(k.screen.bells, 0);
  EXPECT_EQ(k.screen.cursor_x, 1);  // Enter: the start of the next row
  EXPECT_EQ(k.screen.cursor_y, 23);
}

TEST(PipeKeyboardTest, WordsLeftOnALineStayForTheNextWord) {
  PipeKeyboard k("  1850 x  \n\n   \nkey line\n1900\nlast\n");
  EXPECT_EQ(ReadWord(k.keyboard, k.screen, k.terminal), "1850");
  EXPECT_EQ(ReadWord(k.keyboard, k.screen, k.terminal), "x");
  // Blank lines are passed over; "any key" takes a whole line of its own.
  EXPECT_EQ(ReadWord(k.keyboard, k.screen, k.terminal), "key");
  WaitForKey(k.keyboard, k.screen, k.terminal);  // takes "1900"
  // "line" was held back when "key line" was read; the wait in between took a new line from the
  // pipe without disturbing it.
  EXPECT_EQ(ReadWord(k.keyboard, k.screen, k.terminal), "line");
  EXPECT_EQ(ReadLine(k.keyboard, k.screen, k.terminal), "last");
}

TEST(PipeKeyboardTest, ReadLineDropsWordsLeftOver) {
  PipeKeyboard k("1850 rest\nnext\n");
  EXPECT_EQ(ReadWord(k.keyboard, k.screen, k.terminal), "1850");
  // "rest" belongs to a line already read, so ReadLine discards it and starts on a fresh one.
  EXPECT_EQ(ReadLine(k.keyboard, k.screen, k.terminal), "next");
}

TEST(PipeKeyboardTest, EndOfInputWhileWaitingEndsTheProgram) {
  struct Case {
    const char* what;
    std::string input;
    std::function<void(PipeKeyboard&)> read;
  };
  const std::vector<Case> cases = {
      {"a line", "", [](PipeKeyboard& k) { ReadLine(k.keyboard, k.screen, k.terminal); }},
      {"a line after the last", "one\n",
       [](PipeKeyboard& k) {
         ReadLine(k.keyboard, k.screen, k.terminal);
         ReadLine(k.keyboard, k.screen, k.terminal);
       }},
      {"a word on blank lines", "\n  \n",
       [](PipeKeyboard& k) { ReadWord(k.keyboard, k.screen, k.terminal); }},
      {"a key", "", [](PipeKeyboard& k) { WaitForKey(k.keyboard, k.screen, k.terminal); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PipeKeyboard k(c.input);
    // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
    std::string message;
    EXPECT_EQ(EndStatus([&] { c.read(k); }, &message), 1);
    EXPECT_EQ(message, "Input ended while waiting for an answer.");
  }
}

// A pseudo-terminal whose slave stands in for standard input while the test
// runs; the test types by writing to the master.
class TerminalKeyboardTest : public ::testing::Test {
 protected:
  // A skip or failed assertion here leaves out the test body, but TearDown still runs.
  void SetUp() override {
    if (!OpenPseudoTerminal(master_, slave_)) GTEST_SKIP() << "no pseudo-terminal available";
    ASSERT_GE(slave_, 0);
    termios mode{};
    ASSERT_EQ(tcgetattr(slave_, &mode), 0);
    // Gives the terminal a known mode before OpenKeyboard changes it, so the restoring can be
    // checked against it.
    mode.c_lflag |= ICANON | ECHO | ISIG;
    ASSERT_EQ(tcsetattr(slave_, TCSANOW, &mode), 0);
    saved_stdin_ = dup(STDIN_FILENO);  // -1 when CI runs us without one
    ASSERT_EQ(dup2(slave_, STDIN_FILENO), STDIN_FILENO);
    OpenKeyboard(keyboard_);
    ResetScreen(screen_, 80);
  }

  void TearDown() override {
    // Comes first, while standard input is still the slave whose mode is to be put back.
    RestoreKeyboard(keyboard_);
    if (slave_ >= 0) {
      if (saved_stdin_ >= 0) {
        dup2(saved_stdin_, STDIN_FILENO);
        close(saved_stdin_);
      } else {
        close(STDIN_FILENO);
      }
      close(slave_);
    }
    if (master_ >= 0) close(master_);
  }

  // The terminal queues the bytes, so no reader need be waiting yet. A failed assertion leaves
  // only this function, not the calling test.
  void Type(const std::string& keys) {
    ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
  }

  std::string ReadLineTyped() { return ReadLine(keyboard_, screen_, terminal_); }

  int master_ = -1, slave_ = -1, saved_stdin_ = -1;
  Keyboard keyboard_;
  TextScreen screen_;
  Terminal terminal_;
};

TEST_F(TerminalKeyboardTest, RawModeKeepsSignalsAndIsRestored) {
  ASSERT_TRUE(keyboard_.raw);
  termios mode{};
  // The slave and standard input are the same terminal, so the mode set through one is seen
  // through the other.
  ASSERT_EQ(tcgetattr(slave_, &mode), 0);
  EXPECT_FALSE(mode.c_lflag & ICANON);
  EXPECT_FALSE(mode.c_lflag & ECHO);
  EXPECT_TRUE(mode.c_lflag & ISIG);
  RestoreKeyboard(keyboard_);
  ASSERT_EQ(tcgetattr(slave_, &mode), 0);
  EXPECT_TRUE(mode.c_lflag & ICANON);
  EXPECT_TRUE(mode.c_lflag & ECHO);
}

TEST_F(TerminalKeyboardTest, ModeLostToAStopAndResumeIsSetAgainBeforeTheWait) {
  termios mode{};
  ASSERT_EQ(tcgetattr(slave_, &mode), 0);
  mode.c_lflag |= ICANON | ECHO;  // what a shell does to a stopped job's terminal
  ASSERT_EQ(tcsetattr(slave_, TCSANOW, &mode), 0);
  // The literal is split because "\x7fc" would be read as one longer hex escape. Delete takes back
  // the b, leaving "ac".
  Type("ab\x7f" "c\r");
  EXPECT_EQ(ReadLineTyped(), "ac");
  ASSERT_EQ(tcgetattr(slave_, &mode), 0);
  EXPECT_FALSE(mode.c_lflag & ICANON);
  EXPECT_FALSE(mode.c_lflag & ECHO);
}

TEST_F(TerminalKeyboardTest, LineEditing) {
  struct Case {
    const char* what;
    std::string keys;
    std::string line;
    std::string echo;  // row 1 afterwards
  };
  // Both 7F and 08 erase: JOX loses its X, NEZ makes JONEZ, the Z goes and S completes JONES. In
  // the arrow row ESC O P is one whole key, so the B after it is text. E2 99 AA becomes the code
  // 0D as a character of the line, unlike a typed 0D, which ends it.
  const std::vector<Case> cases = {
      {"Enter as carriage return", "JONES\r", "JONES", "JONES"},
      {"Enter as line feed", "JONES\n", "JONES", "JONES"},
      {"Backspace and Delete erase the echo", "JOX\x7fNEZ\bS\r", "JONES", "JONES"},
      {"Backspace on an empty line does nothing", "\x7f\x7f" "A\r", "A", "A"},
      {"arrows and function keys are ignored", "A\x1b[D\x1b[1;5C\x1bOPB\x1b[15~\x1b[[AC\r",
       "ABC", "ABC"},
      {"Alt with a key is ignored", "A\x1b" "bC\r", "AC", "AC"},
      {"other control keys are ignored", "A\tB\x01\x0b\r", "AB", "AB"},
      {"typed UTF-8 becomes CP437", "\xC3\x85sa \xE2\x98\xBA\xE2\x82\xAC\r", "\x8Fsa \x01?",
       "\x8Fsa \x01?"},
      {"a glyph the echo would act on is drawn", "\xE2\x99\xAA\xE2\x80\xA2\r", "\x0D\x07",
       "\x0D\x07"},
      {"Ctrl-D on a line with text is ignored", "AB\x04\r", "AB", "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetScreen(screen_, 80);
    Type(c.keys);
    EXPECT_EQ(ReadLineTyped(), c.line);
    EXPECT_EQ(Row(screen_, 1), c.echo);
    EXPECT_EQ(screen_.cursor_y, 2);
    // The cases share one keyboard, so the tail of an ignored sequence left here would open the
    // next line.
    EXPECT_EQ(keyboard_.unread, "");
  }
}

// A line longer than the room to the window's last column but one shows
// its end, scrolled within the row; it never wraps into the next row, and
// Backspace scrolls it back.
TEST_F(TerminalKeyboardTest, TheEchoScrollsWithinItsRowNeverWrapping) {
  struct Case {
    std::string typed;  // before Enter
    std::string line;
    std::string shown;  // row 22 from column 66 (the output prompt's field) on
  };
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  const std::vector<Case> cases = {
      {"abc", "abc", "abc"},
      {"abcdefghijklmn", "abcdefghijklmn", "abcdefghijklmn"},  // up to column 79
      {alphabet, alphabet, "mnopqrstuvwxyz"},
      {alphabet + "\x7f\x7f\x7f", "abcdefghijklmnopqrstuvw", "jklmnopqrstuvw"},
      {"abcdefghijklmnop\x7f\x7f\x7f", "abcdefghijklm", "abcdefghijklm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ResetScreen(screen_, 80);
    GotoXY(screen_, 66, 22);
    Type(c.typed + "\r");
    EXPECT_EQ(ReadLineTyped(), c.line);
    const std::string row = Row(screen_, 22);
    EXPECT_EQ(row.substr(std::min<size_t>(row.size(), 65)), c.shown);
    EXPECT_EQ(Row(screen_, 23), "");
  }
}

// What ReadLine returns is CP437, for the screen; the line as typed keeps
// every character, edits and all, for the names of files.
TEST_F(TerminalKeyboardTest, TheLineAsTypedKeepsLettersCodePage437Lacks) {
  Type("\xC5\x81\xC3\xB3x\x7f" "d\xC5\xBA\r");  // Łóx, Backspace, dź
  EXPECT_EQ(ReadLineTyped(), "?\xA2" "d?");
  EXPECT_EQ(keyboard_.line_as_typed, "\xC5\x81\xC3\xB3" "d\xC5\xBA");
}

TEST_F(TerminalKeyboardTest, BackspaceInANarrowWindowScrollsBack) {
  SetWindow(screen_, 10, 5, 13, 7);
  Type("abcde\x7f\x7f" "X\r");
  EXPECT_EQ(ReadLineTyped(), "abcX");
  EXPECT_EQ(Row(screen_, 5), std::string(9, ' ') + "bcX");
  EXPECT_EQ(Row(screen_, 6), "");
}

TEST_F(TerminalKeyboardTest, LineStopsAt255CharactersWithABell) {
  Type(std::string(260, 'y') + "\r");
  EXPECT_EQ(ReadLineTyped(), std::string(255, 'y'));
  // 260 keys less the 255 accepted leaves five refused, with one bell for each. Enter still works
  // on the full line.
  EXPECT_EQ(screen_.bells, 5);
}

TEST_F(TerminalKeyboardTest, AnEscapeSequenceIsOneKey) {
  Type("\x1b[15~next\r");
  WaitForKey(keyboard_, screen_, terminal_);
  // Had the wait taken only the ESC, the line would begin with "[15~".
  EXPECT_EQ(ReadLineTyped(), "next");
}

TEST_F(TerminalKeyboardTest, WaitForKeyLeavesWordsForTheNextWord) {
  Type("1850 abc\r");
  EXPECT_EQ(ReadWord(keyboard_, screen_, terminal_), "1850");
  Type("q");
  // One key without Enter is enough here, whereas on a pipe the wait takes a whole line.
  WaitForKey(keyboard_, screen_, terminal_);
  EXPECT_EQ(ReadWord(keyboard_, screen_, terminal_), "abc");
}

TEST_F(TerminalKeyboardTest, CtrlDOnAnEmptyLineIsTheEndOfInput) {
  // With line mode off, Ctrl-D arrives as an ordinary byte, and the reader itself must treat it as
  // the end.
  Type("\x04");
  std::string message;
  EXPECT_EQ(EndStatus([&] { ReadLineTyped(); }, &message), 1);
  EXPECT_EQ(message, "Input ended while waiting for an answer.");
}

TEST_F(TerminalKeyboardTest, CtrlCJustBeforeTheWaitEndsIt) {
  InstallInterruptHandlers();
  // The handler has run by the time raise returns, so the signal comes before the wait and cannot
  // break into it. Nothing is typed, so a read that missed the note would hang.
  raise(SIGINT);  // caught and noted; the wait must not block on it
  int status = 0, signal_number = 0;
  // Caught here rather than through EndStatus, which does not pass on the signal number.
  try {
    ReadLineTyped();
  } catch (const ProgramEnd& end) {
    status = end.status;
    signal_number = end.signal;
  }
  // The note and the handlers belong to the whole process, so they are cleared before the checks
  // to keep them from affecting later tests.
  ClearInterrupt();
  signal(SIGINT, SIG_DFL);
  signal(SIGTERM, SIG_DFL);
  // 128 plus the signal's number, 2 for SIGINT.
  EXPECT_EQ(status, 130);
  EXPECT_EQ(signal_number, SIGINT);
}

}  // namespace
