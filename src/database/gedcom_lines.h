// GEDCOM lines: a GEDCOM file read line by line, each line a level, an
// optional cross-reference, a tag and a value, seen in place in the file;
// CONC and CONT continuation lines joined to the line they continue; lines
// that cannot be read passed over and counted; the character set that the
// header's `1 CHAR` line names, and values decoded from it to Unicode code
// points. The bytes are of one byte a character or UTF-8: a UTF-16 file is
// turned into UTF-8 as it is opened (gedcom_utf16.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class GedcomCharset { kUtf8, kAscii, kAnsel, kIbmPc, kAnsi };

// A line's fields, valid until the next line is read. The value is in the
// file's character set; a CONT adds a line feed.
struct GedcomLine {
  size_t number = 0;  // the line's number in the file, from 1
  size_t offset = 0;  // where the line starts in the file's bytes
  int level = 0;
  uint32_t tag_key = 0;   // GedcomTagKey(tag)
  std::string_view xref;  // without its @ signs; empty for none
  std::string_view tag;   // as written
  std::string_view value;
};

// A tag of at most four characters as one number, its first character
// lowest, for comparing tags at the speed of numbers; 0 for a longer tag.
constexpr uint32_t GedcomTagKey(std::string_view tag) {
  auto byte = [&](size_t i) { return uint32_t{static_cast<uint8_t>(tag[i])} << 8 * i; };
  switch (tag.size()) {
    case 4:
      return byte(0) | byte(1) | byte(2) | byte(3);
    case 3:
      return byte(0) | byte(1) | byte(2);
    case 2:
      return byte(0) | byte(1);
    case 1:
      return byte(0);
    default:
      return 0;
  }
}

// No value is kept longer than this, joined or not: no name or date is
// nearly as long, and a file of any bytes must not make the reader hold
// more than a little of it at a time.
constexpr size_t kLongestGedcomValue = 65536;

// Reads the lines of a file in turn. Blank lines are skipped. A line that
// is not a GEDCOM line (no level, a cross-reference or tag damaged) is
// passed over together with the lines below it (those of a higher level),
// and each of them is counted; a level more than one below the line before
// is read as it stands.
//
// Next is the one way to read a file's lines, for the import, the index and
// the ancestor search alike. Most lines are short and plain, and are read
// by the quick ways of gedcom_line_kernel.h, which give what the general
// way gives; every other line is read the general way.
class GedcomLineReader {
 public:
  explicit GedcomLineReader(std::string_view file);
  // Reads from `offset`, the start of a line that an earlier reader of the
  // same file gave out; line numbers then count from there.
  GedcomLineReader(std::string_view file, size_t offset);

  // Reads on from `offset` (as the constructor takes it) as a reader made
  // there would, line numbers and counts from 0 again: reading many records
  // of one file, each from its first line, then costs no more than reading
  // them in one run.
  void MoveTo(size_t offset);

  // The next line that can be read, with its continuations joined; false
  // after the last.
  bool Next(GedcomLine& line);

  size_t passed_over() const { return passed_over_; }
  size_t first_bad_line() const { return first_bad_line_; }  // 0: none yet
  size_t lines_read() const { return number_ - unread_; }   // readable lines, continuations too
  size_t lines_counted() const { return number_; }           // every line so far, blank ones too

 private:
  bool NextText(std::string_view& text);
  // The next line that can be read, its continuations not yet joined.
  bool NextReadable(GedcomLine& line);
  // Next but for the commonest line.
  bool NextOther(GedcomLine& line);
  // True when the line at `next` plainly continues nothing: the line of
  // `level` before it is whole.
  bool NothingContinues(size_t next, int level) const;
  // Reads the lines after `line` up to the next that does not continue it,
  // joining those that do.
  void ReadContinuations(GedcomLine& line);
  bool JoinContinuations(GedcomLine& line);  // ReadContinuations, SetQuickEnds, true
  // Counts the line just taken as passed over, the first such its number.
  void NoteBadLine();
  // Next by the quick way for the common line at at_, whose bytes to the
  // line end hold no CR when `kLineFeedsOnly`; NextOther for any other.
  template <bool kLineFeedsOnly>
  bool NextShortLine(GedcomLine& line, size_t at);
  bool NextCarriageReturnLine(GedcomLine& line, size_t at);  // NextShortLine<false>
  // Looks further ahead for a CR, so that the quick way of files whose
  // lines end in line feeds alone goes on.
  void LookForCarriageReturns();
  // Sets where Next takes its quick ways, after what they depend on changed.
  void SetQuickEnds();

  std::string_view file_;
  size_t first_ = 0;    // where the first line starts: past a byte-order mark
  size_t at_ = 0;       // where the next line starts
  // Before this, the file holds 33 bytes from at_ on, and its last line end
  // lies near its end: a line can be read the quick way.
  size_t short_end_ = 0;
  // Before these, no line is being passed over or is read ahead, and a line
  // at at_ is read the quick way: by line feeds alone before `lf_end_` (the
  // 33 bytes from at_ on hold no CR), by every line end before
  // `short_any_end_` (once a CR has been seen). Both 0 for the other way.
  size_t lf_end_ = 0, short_any_end_ = 0;
  size_t no_cr_end_ = 0;           // from at_ up to this, the file holds no CR
  size_t no_cr_block_ = 1024;      // how far the next look for a CR goes
  bool cr_seen_ = false;           // a CR was found: line feeds alone are not looked for
  size_t number_ = 0;
  int previous_level_ = -1;
  int skip_above_ = -1;  // >= 0: lines of a higher level are passed over
  size_t passed_over_ = 0;
  size_t first_bad_line_ = 0;
  size_t unread_ = 0;  // lines counted but not read: blank or passed over
  std::string joined_;
  GedcomLine ahead_;
  bool has_ahead_ = false;
};

// The text of one line, without its end, read as the reader reads a line
// that continues nothing; false for one that cannot be read.
bool ParseGedcomLine(std::string_view text, GedcomLine& line);

// The character set a `1 CHAR` value names ("ANSEL", "IBMPC", "UTF-8" ...),
// case and surrounding blanks ignored; nothing for a name it does not know.
std::optional<GedcomCharset> CharsetNamed(std::string_view name);

// The set the file's characters are in: UTF-8 for a byte-order mark (which
// a file turned from UTF-16 has); else the one the header's CHAR line
// names; without one (GEDCOM 7) or with a name unknown here, UTF-8 when the
// bytes are UTF-8, else Windows-1252, the set of most other files.
GedcomCharset ChooseGedcomCharset(std::string_view file);

// `bytes` in `charset` as code points, appended to `out` (values are decoded
// only when used, as most of a file's text is of no use to a chart). Bytes
// the set has no character for become U+FFFD. ANSEL's combining diacritics,
// which stand before their letter, come out after it, as Unicode has them.
void AppendGedcomText(std::string_view bytes, GedcomCharset charset, std::u32string& out);
std::u32string DecodeGedcomText(std::string_view bytes, GedcomCharset charset);

// `bytes` in `charset` as UTF-8 text, in `out`; `scratch` holds the code
// points of text that is not UTF-8 already.
void GedcomTextAsUtf8(std::string_view bytes, GedcomCharset charset, std::u32string& scratch,
                      std::string& out);
// The same, appended to `out`.
void AppendGedcomTextAsUtf8(std::string_view bytes, GedcomCharset charset,
                            std::u32string& scratch, std::string& out);

// True when every byte is below 0x80: such text reads the same in every set.
bool IsAsciiText(std::string_view bytes);
bool IsUtf8Text(std::string_view bytes);

