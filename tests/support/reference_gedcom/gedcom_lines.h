// GEDCOM lines: a GEDCOM file cut into its lines, each a level, an optional
// cross-reference, a tag and a value; CONC and CONT continuation lines joined
// to the line they continue; the character set that the header's `1 CHAR`
// line names, and values decoded from it to Unicode code points.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reference_gedcom {

enum class GedcomCharset { kUtf8, kAscii, kAnsel, kIbmPc, kAnsi };

struct GedcomLine {
  int number = 0;  // the line's number in the file, from 1
  int level = 0;
  std::string xref;      // the cross-reference without its @ signs; "" for none
  std::string tag;    // as written
  std::string value;  // as bytes of the file's character set; a CONT adds a line feed
};

struct GedcomFile {
  GedcomCharset charset = GedcomCharset::kUtf8;
  std::vector<GedcomLine> lines;  // without the CONC and CONT lines joined in
};

// The character set a `1 CHAR` value names ("ANSEL", "IBMPC", "UTF-8" ...),
// case and surrounding blanks ignored; nothing for a name it does not know.
std::optional<GedcomCharset> CharsetNamed(std::string_view name);

// `bytes` in `charset` as code points (values are decoded only when used, as
// most of a file's text is of no use to a chart). Bytes the set has no character for
// become U+FFFD. ANSEL's combining diacritics, which stand before their
// letter, come out after it, as Unicode has them.
std::u32string DecodeGedcomText(std::string_view bytes, GedcomCharset charset);

// True when the first line of `file` is "0 HEAD" (after a byte-order mark).
bool StartsWithGedcomHeader(std::string_view file);

// Reads every line of `file`. Blank lines are skipped. On a line that is not
// a GEDCOM line (no level, a level more than one below the line before, a
// bad cross-reference or tag) it returns false with `error` naming the line
// ("line 7 is not a GEDCOM line").
bool ReadGedcomFile(std::string_view file, GedcomFile& out, std::string& error);

}  // namespace reference_gedcom
