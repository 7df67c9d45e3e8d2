// Placeholder until line input lands.
#include "platform/keyboard.h"

#include "platform/program_end.h"

void OpenKeyboard(Keyboard&) {}
void RestoreKeyboard(Keyboard&) {}
std::string ReadLine(Keyboard&, TextScreen&, Terminal&) {
  EndProgram(1, "Input ended while waiting for an answer.");
}
std::string ReadWord(Keyboard& k, TextScreen& s, Terminal& t) { return ReadLine(k, s, t); }
void WaitForKey(Keyboard& k, TextScreen& s, Terminal& t) { ReadLine(k, s, t); }
