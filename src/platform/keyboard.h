// The keyboard: line input with echo on the text screen, the next
// blank-delimited word, and "any key". On a terminal keys are read without
// line mode and echo (the signal keys stay on, so Ctrl-C stays a signal);
// otherwise lines come from standard input and are echoed as if typed.
// Typed text becomes CP437. Every wait draws the screen first, ends the
// program when Ctrl-C (or another ending signal) comes, and ends it at the
// end of input (status 1) with what the answer was wanted for, or "Input
// ended while waiting for an answer." when the caller did not say.
#pragma once

#include <termios.h>

#include <optional>
#include <string>

#include "platform/terminal.h"
#include "platform/text_screen.h"

// The longest line that line input takes.
constexpr size_t kMaxLineLength = 255;

struct Keyboard {
  int fd = 0;
  bool raw = false;          // standard input is a terminal, switched to raw mode
  bool saved_mode_valid = false;
  termios saved_mode{};      // the terminal's own mode, restored at the end
  termios raw_mode{};        // ours, set again when a stop and resume lost it
  std::string unread;        // bytes read from the input and not used yet
  std::string line_rest;     // what is left of the last line after a word was taken
  bool have_line_rest = false;
  bool input_ended = false;
  bool skip_line_feed = false;  // a line ended at a CR: an LF next goes with it
  // What the awaited answer is for, said when the input ends instead: what
  // was wrong and the setting that gives it ("No such record number 5000
  // (f=)"). CP437; empty for the general message.
  std::string unanswered;
  // The last line ReadLine read, as typed: in UTF-8, every character kept
  // (a file name is created so), where the line it returns is CP437.
  std::string line_as_typed;
};

// Looks at standard input and, on a terminal, switches it to raw mode. Also
// lets SIGCONT and SIGWINCH wake a wait, so that after a stop and resume
// (Ctrl-Z, fg) the mode is set again and the screen drawn anew, and that a
// resized terminal is drawn at once.
void OpenKeyboard(Keyboard& keyboard);

// Gives the terminal its own mode back (at every end of the program).
void RestoreKeyboard(Keyboard& keyboard);

// Reads one line of at most 255 characters, echoed at the cursor in the
// current colours; Backspace edits, Enter ends the line and moves to the
// start of the next row. Keys that send escape sequences are ignored, and so
// are other control keys; Ctrl-D on an empty line is the end of input. From
// a pipe a line longer than 255 characters is cut. Words left over from
// ReadWord are dropped: a new line is read.
std::string ReadLine(Keyboard& keyboard, TextScreen& screen, Terminal& terminal);

// The next blank-delimited word: blanks and line ends before it are passed
// over (reading further lines as needed); what follows it on the line stays
// for the next read.
std::string ReadWord(Keyboard& keyboard, TextScreen& screen, Terminal& terminal);

// ReadWord with an answer offered: the caller has written it in the
// `offered_cells` cells at the cursor. An empty line (Enter alone) gives
// nothing: the offered answer is taken. The first character typed blanks
// those cells, so that what is typed stands alone; from then on it is
// ReadWord (a line of blanks is passed over).
std::optional<std::string> ReadWordOrOffered(Keyboard& keyboard, TextScreen& screen,
                                             Terminal& terminal, int offered_cells);

// Waits for any key (an escape sequence is one key). From a pipe it takes the
// next line of input; words left over on a line that a word was taken from
// stay for the next ReadWord.
void WaitForKey(Keyboard& keyboard, TextScreen& screen, Terminal& terminal);
