/*
 * Reads a drawn screen from a text file and compares a captured terminal pane with it cell by
 * cell. The file gives legend lines first, then rows of glyphs and rows of colour letters, each
 * letter standing for a foreground, background and blink. Reading checks that both grids match in
 * size and that each letter has a legend, and CompareScreen relies on this when it looks letters
 * up. Pane colours are turned from ANSI codes into PC numbers before they are compared.
 */
#include "support/expected_screen.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/utf8_glyphs.h"

namespace {

// ANSI colour numbers and PC colour numbers name the same colours in another
// order (PC 1 blue is ANSI 4, PC 4 red is ANSI 1); the map is its own
// inverse.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The bars make blanks at a row's ends visible and keep them; only the outer two are taken off.
std::string Between(const std::string& line, const std::string& path) {
  if (line.size() < 2 || line.front() != '|' || line.back() != '|')
    throw std::runtime_error(path + ": a row must stand between bars: " + line);
  return line.substr(1, line.size() - 2);
}

// A blank shows no foreground, so only its background has to agree.
bool SameColours(const CellColours& a, const CellColours& b, bool blank) {
  if (blank) return a.bg == b.bg;
  return a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

}  // namespace

ExpectedScreen ReadExpectedScreen(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  ExpectedScreen screen;
  enum { kHead, kScreen, kColours } part = kHead;
  for (std::string line; std::getline(in, line);) {
    // Rows start with a bar, so a row of blanks or one showing # is not lost here.
    if (line.empty() || line[0] == '#') continue;
    if (line == "screen") {
      part = kScreen;
    } else if (line == "colours") {
      part = kColours;
    } else if (part == kHead && line.rfind("legend ", 0) == 0) {
      std::istringstream fields(line.substr(7));
      char letter = 0;
      CellColours colours;
      std::string blink;
      if (!(fields >> letter >> colours.fg >> colours.bg))
        throw std::runtime_error(path + ": bad legend line: " + line);
      // The blink word is optional: with none, this read fails after the check above and leaves
      // the string empty, which means no blink.
      fields >> blink;
      colours.blink = blink == "blink";
      screen.legend[letter] = colours;
    } else if (part == kScreen) {
      screen.glyphs.push_back(SplitUtf8Glyphs(Between(line, path)));
    } else if (part == kColours) {
      screen.colours.push_back(Between(line, path));
    } else {
      throw std::runtime_error(path + ": unexpected line: " + line);
    }
  }
  if (screen.glyphs.size() != screen.colours.size())
    throw std::runtime_error(path + ": as many colour rows as screen rows are needed");
  // Widths are counted in glyphs against bytes: a glyph may take several bytes in UTF-8, a colour
  // letter is one.
  for (size_t y = 0; y < screen.glyphs.size(); ++y) {
    if (screen.glyphs[y].size() != screen.colours[y].size())
      throw std::runtime_error(path + ": row " + std::to_string(y + 1) + " has glyphs and colours of different widths");
    for (char letter : screen.colours[y])
      if (!screen.legend.count(letter))
        throw std::runtime_error(path + ": letter without a legend: " + std::string(1, letter));
  }
  return screen;
}

// Foreground 34 becomes 1 and its bright form 94 becomes 8 + 1 = 9. Backgrounds 44 and 104 both
// become 1, since backgrounds stay within 0 to 7. A code outside these ranges leaves the default
// of CellColours.
CellColours PcColoursOf(const PaneCell& cell) {
  CellColours colours;
  if (cell.fg >= 30 && cell.fg <= 37) colours.fg = kAnsiToPc[cell.fg - 30];
  if (cell.fg >= 90 && cell.fg <= 97) colours.fg = 8 + kAnsiToPc[cell.fg - 90];
  if (cell.bg >= 40 && cell.bg <= 47) colours.bg = kAnsiToPc[cell.bg - 40];
  if (cell.bg >= 100 && cell.bg <= 107) colours.bg = kAnsiToPc[cell.bg - 100];
  colours.blink = cell.blink;
  return colours;
}

std::string CompareScreen(const ExpectedScreen& expected, const PaneRows& pane) {
  std::ostringstream differences;
  int count = 0;
  std::string glyph_rows, colour_rows;
  for (size_t y = 0; y < std::max(expected.glyphs.size(), pane.size()); ++y) {
    // The expected row sets the width, so pane cells to its right are not compared. A pane row
    // below the expected ones is taken at its own width and must be blank.
    const size_t width = y < expected.glyphs.size() ? expected.glyphs[y].size()
                                                    : (y < pane.size() ? pane[y].size() : 0);
    std::string glyph_row, colour_row;
    for (size_t x = 0; x < width; ++x) {
      // Outside the pane a default PaneCell stands in, so a short pane is compared like any other.
      const PaneCell shown = y < pane.size() && x < pane[y].size() ? pane[y][x] : PaneCell{};
      const CellColours colours = PcColoursOf(shown);
      const bool blank = shown.glyph == " ";
      glyph_row += shown.glyph;
      // The letter for what is shown: the expected one when it fits, else
      // the first that does; "-" for a cell tmux does not report.
      char letter = '?';
      const char wanted = y < expected.colours.size() && x < expected.colours[y].size()
                              ? expected.colours[y][x]
                              : 0;
      if (!shown.reported) {
        letter = '-';
      } else if (wanted != 0 && SameColours(expected.legend.at(wanted), colours, blank)) {
        letter = wanted;
      } else {
        // Nothing fitting leaves the question mark set above, a colour the legend does not name.
        for (const auto& [candidate, legend] : expected.legend) {
          if (SameColours(legend, colours, blank)) {
            letter = candidate;
            break;
          }
        }
      }
      colour_row += letter;

      const bool have = y < expected.glyphs.size() && x < expected.glyphs[y].size();
      const std::string want_glyph = have ? expected.glyphs[y][x] : " ";
      const bool want_blank = want_glyph == " ";
      bool same = shown.glyph == want_glyph;
      // tmux leaves the erased cells at a row's end out of its capture: their
      // background is not known.
      if (have && shown.reported) {
        // Whether the foreground counts is decided by the expected glyph here, but by the shown
        // one for the letter above.
        same = same && SameColours(expected.legend.at(expected.colours[y][x]), colours, want_blank);
      }
      // Differences go on being counted after the first 20 are described, so 25 of them give 20
      // lines and a total of 25.
      if (!same && ++count <= 20) {
        differences << "row " << y + 1 << " column " << x + 1 << ": expected \"" << want_glyph << "\"";
        if (have) differences << " " << expected.colours[y][x];
        differences << ", shown \"" << shown.glyph << "\" fg " << colours.fg << " bg " << colours.bg
                    << (colours.blink ? " blink" : "") << "\n";
      }
    }
    // Built for each row, differing or not, with the bars of the expected file, so that the two
    // can be laid side by side.
    glyph_rows += "|" + glyph_row + "|\n";
    colour_rows += "|" + colour_row + "|\n";
  }
  if (count == 0) return "";
  differences << count << " cells differ. The pane shows:\nscreen\n" << glyph_rows << "colours\n" << colour_rows;
  return differences.str();
}
