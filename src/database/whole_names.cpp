/*
 * Builds a person's display name along one of two paths: the name parts the source holds are
 * joined and then cleaned in Unicode, or, where it has none, the record's own name is used. The
 * code page 437 result is converted last, from the cleaned text.
 */
#include "database/whole_names.h"

#include "database/names.h"
#include "platform/cp437.h"
#include "platform/nfc.h"
#include "platform/utf8.h"

namespace {

void AppendWords(std::string& out, std::string_view words) {
  // An absent part adds no blank either: given "Ann", no surname and suffix "Jr" make "Ann Jr".
  if (words.empty()) return;
  if (!out.empty()) out += ' ';
  out += words;
}

}  // namespace

std::string WholeNameText(const WholeName& name) {
  std::string joined;
  if (name.surname_first) AppendWords(joined, name.surname);
  AppendWords(joined, name.given);
  if (!name.surname_first) AppendWords(joined, name.surname);
  AppendWords(joined, name.suffix);
  return NameAsShown(joined);
}

std::string NameAsShown(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char32_t c : ComposedNfc(DecodedUtf8(utf8))) {
    if (c == U'\u00A0') c = U' ';
    // Both control ranges become '?', U+0000 to U+001F and U+007F to U+009F, so U+0085 cannot pass
    // as a line break.
    AppendUtf8(out, c < 0x20 || (c >= 0x7F && c < 0xA0) ? U'?' : c);
  }
  return out;
}

std::string WholeNameUtf8(const Database& db, const GedcomSource& source, SubjectIndex index,
                          const SubjectRecord& record) {
  if (const std::optional<WholeName> name = WholeNameOf(source, NumberAt(index)))
    return WholeNameText(*name);
  std::string out;
  // Every character as its glyph: a control code in a name shows, and
  // cannot end a line or a field.
  for (char c : SubjectName(db, record)) AppendGlyphUtf8(out, static_cast<uint8_t>(c));
  return out;
}

std::string WholeNameCp437(const Database& db, const GedcomSource& source, SubjectIndex index,
                           const SubjectRecord& record) {
  if (const std::optional<WholeName> name = WholeNameOf(source, NumberAt(index)))
    return Cp437Letters(WholeNameText(*name));
  // These bytes go out unchanged; only the UTF-8 counterpart maps them to glyphs.
  return SubjectName(db, record);
}
