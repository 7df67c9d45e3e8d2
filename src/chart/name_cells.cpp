/*
 * Turns a name into chart positions, copies those positions into a chart line and writes a line
 * back out as UTF-8. Each position has a code page 437 character in chars; a letter that character
 * cannot show is kept in the parallel letters array. The kinds in letters count only while
 * has_letters is set, so plain names skip that array. On output a kept letter is used only if the
 * line's character still equals the one stored with it, which is how later drawing over a name
 * takes effect.
 */
#include "chart/name_cells.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/column_width.h"
#include "platform/cp437.h"
#include "platform/nfc.h"
#include "platform/utf8.h"

namespace {

constexpr uint8_t kBlank = ' ';

bool IsAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// The caller makes sure there is room; no bound is checked here.
void AppendCell(NameCells& cells, uint8_t shown) {
  if (cells.has_letters) cells.letters[cells.length].kind = LetterKind::kNone;
  cells.chars[cells.length++] = shown;
}

// Starts keeping letters: every cell so far has none.
void KeepLetters(NameCells& cells) {
  // While has_letters was false AppendCell left the kinds unwritten, so they must be set before
  // the flag makes them count.
  if (cells.has_letters) return;
  for (int i = 0; i < cells.length; ++i) cells.letters[i].kind = LetterKind::kNone;
  cells.has_letters = true;
}

void SetLetter(LetterCell& cell, LetterKind kind, uint8_t shown, char32_t c) {
  cell.kind = kind;
  cell.shown = shown;
  char bytes[4];
  cell.size = static_cast<uint8_t>(EncodeUtf8(c, bytes));
  std::memcpy(cell.utf8, bytes, cell.size);
}

// A mark or another character of no width joins the letter before it;
// one before any letter, or one that no longer fits its letter, is dropped.
void JoinToLetter(NameCells& cells, char32_t c) {
  if (cells.length == 0) return;
  KeepLetters(cells);
  int at = cells.length - 1;
  // The right half of a wide letter holds no bytes; the mark belongs with the left half, which
  // holds the whole letter.
  if (cells.letters[at].kind == LetterKind::kWideRight && at > 0) --at;
  LetterCell& cell = cells.letters[at];
  if (cell.kind == LetterKind::kNone) {
    // A letter of the code page with a mark: both go out as UTF-8.
    SetLetter(cell, LetterKind::kNarrow, cells.chars[at], Cp437Glyph(cells.chars[at]));
  }
  char bytes[4];
  const size_t size = EncodeUtf8(c, bytes);
  // The mark is dropped whole, since part of its bytes would be broken UTF-8.
  if (cell.size + size > sizeof cell.utf8) return;
  std::memcpy(cell.utf8 + cell.size, bytes, size);
  cell.size = static_cast<uint8_t>(cell.size + size);
}

// Composing first lets e followed by U+0301 arrive as é, which the code page has, so it needs no
// kept letter.
void AppendUtf8Cells(NameCells& cells, std::string_view utf8) {
  for (char32_t c : ComposedNfc(DecodedUtf8(utf8))) {
    std::string plain;
    AppendCp437Letter(plain, c);
    const int width = IsControl(c) ? 1 : ColumnWidth(c);
    if (width == 0 || plain.empty()) {
      JoinToLetter(cells, c);
      continue;
    }
    // A wide letter with one position left ends the name. Marks are handled above, so they can
    // still join the last letter of a full name.
    if (cells.length + width > ChartLine::kMaxLength) return;
    const uint8_t shown = static_cast<uint8_t>(plain[0]);
    // A control code shows as its plain '?'; so does a letter the code page
    // has, as itself.
    if (IsControl(c) || (plain.size() == 1 && Cp437Glyph(shown) == c)) {
      AppendCell(cells, shown);
      continue;
    }
    KeepLetters(cells);
    if (width == 1) {
      SetLetter(cells.letters[cells.length], LetterKind::kNarrow, shown, c);
      cells.chars[cells.length++] = shown;
    } else {
      SetLetter(cells.letters[cells.length], LetterKind::kWideLeft, shown, c);
      cells.chars[cells.length++] = shown;
      LetterCell& right = cells.letters[cells.length];
      right.kind = LetterKind::kWideRight;
      right.shown = shown;
      right.size = 0;
      cells.chars[cells.length++] = shown;
    }
  }
}

}  // namespace

void AppendOtherNameCells(NameCells& cells, std::string_view utf8, bool utf8_chart,
                          Cp437Names* known) {
  if (IsAscii(utf8)) {
    for (char c : utf8) {
      if (cells.length == ChartLine::kMaxLength) return;
      const uint8_t ch = static_cast<uint8_t>(c);
      AppendCell(cells, ch >= ' ' && ch < 0x7F ? ch : ch == '\t' ? kBlank : '?');
    }
    return;
  }
  if (utf8_chart) {
    AppendUtf8Cells(cells, utf8);
    return;
  }
  std::string letters;
  // The local string owns the converted letters when there is no cache, so it must outlive the
  // view.
  const std::string_view cp437 =
      known != nullptr ? Cp437LettersOf(*known, utf8) : std::string_view(letters = Cp437Letters(utf8));
  for (char c : cp437) {
    if (cells.length == ChartLine::kMaxLength) return;
    AppendCell(cells, static_cast<uint8_t>(c));
  }
}

std::string_view FirstGivenWord(std::string_view given) {
  // Without a blank, find gives npos and the whole text is returned; a leading blank gives an
  // empty word.
  return given.substr(0, given.find(' '));
}

void CopyLettersToLine(ChartLine& line, int at, const NameCells& cells, int from, int count) {
  if (cells.has_letters) {
    std::memcpy(line.letters.data() + at, cells.letters + from,
                static_cast<size_t>(count) * sizeof(LetterCell));
    line.has_letters = true;
  } else if (line.has_letters) {
    // Kinds left from an earlier text would otherwise count for the new characters.
    for (int i = 0; i < count; ++i) line.letters[at + i].kind = LetterKind::kNone;
  }
}

// Resets every position, because CopyLettersToLine later sets the flag after filling only its own
// range.
void ForgetLetters(ChartLine& line) {
  for (LetterCell& cell : line.letters) cell.kind = LetterKind::kNone;
  line.has_letters = false;
}

void AppendLineUtf8(std::string& out, const ChartLine& line, int first, int count) {
  const int end = first + count;  // one past the last position
  const auto shows = [&](int p, LetterKind kind) {
    const LetterCell& cell = line.letters[p];
    return cell.kind == kind && line.chars[p] == cell.shown;
  };
  for (int p = first; p < end; ++p) {
    const uint8_t ch = line.chars[p];
    const LetterKind kind = line.letters[p].kind;
    if (!line.has_letters || kind == LetterKind::kNone || line.chars[p] != line.letters[p].shown) {
      AppendChartTextUtf8(out, std::string_view(reinterpret_cast<const char*>(&ch), 1));
      continue;
    }
    const LetterCell& cell = line.letters[p];
    if (kind == LetterKind::kNarrow) {
      out.append(cell.utf8, cell.size);
    } else if (kind == LetterKind::kWideLeft && p + 1 < end && shows(p + 1, LetterKind::kWideRight)) {
      out.append(cell.utf8, cell.size);
      ++p;
    } else {
      out += ' ';
    }
  }
}
