// Placeholder until the terminal renderer lands.
#include "platform/terminal.h"

#include <cstdio>

void OpenTerminal(Terminal& terminal) { terminal = Terminal{}; }
void DrawScreen(Terminal&, TextScreen&) {}
std::string ScreenAsText(const TextScreen& screen) {
  std::string text;
  for (int y = 1; y <= kScreenRows; ++y) {
    std::string row;
    for (int x = 1; x <= screen.cols; ++x) row += static_cast<char>(CellAt(screen, x, y).ch);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    text += row + "\n";
  }
  return text;
}
void FinishTerminal(Terminal&, TextScreen& screen) {
  std::fputs(ScreenAsText(screen).c_str(), stdout);
}
void EnsureStandardStreams() {}
