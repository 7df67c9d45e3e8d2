#include "database/cross_references.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/ascii_case.h"

namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kIndividualTag = "INDI";
constexpr size_t kMostLevelDigits = 2;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view line, size_t i) {
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i;
}

// The cross-reference of a line `0 @X@ INDI ...`, read as the GEDCOM reader
// reads a line (blanks before the level and between the fields allowed);
// nothing for any other line.
std::optional<std::string_view> IndividualOf(std::string_view line) {
  size_t i = SkipBlanks(line, 0);
  size_t digits = 0;
  while (i < line.size() && IsDigit(line[i])) {
    if (line[i] != '0' || ++digits > kMostLevelDigits) return std::nullopt;
    ++i;
  }
  if (digits == 0 || i >= line.size() || !IsBlank(line[i])) return std::nullopt;
  i = SkipBlanks(line, i);
  if (i >= line.size() || line[i] != '@') return std::nullopt;
  const size_t end = line.find('@', i + 1);
  if (end == std::string_view::npos || end == i + 1) return std::nullopt;
  const std::string_view xref = line.substr(i + 1, end - i - 1);
  if (xref.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  i = end + 1;
  if (i >= line.size() || !IsBlank(line[i])) return std::nullopt;
  i = SkipBlanks(line, i);
  if (line.substr(i, kIndividualTag.size()) != kIndividualTag) return std::nullopt;
  i += kIndividualTag.size();
  if (i < line.size() && !IsBlank(line[i])) return std::nullopt;
  return xref;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

}  // namespace

std::vector<std::string> IndividualCrossReferences(std::string_view file) {
  if (file.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    file.remove_prefix(kUtf8ByteOrderMark.size());
  std::vector<std::string> xrefs;
  // Lines end at CR, LF or both; an empty line between them changes nothing.
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = file.size();
    if (auto xref = IndividualOf(file.substr(start, end - start))) xrefs.emplace_back(*xref);
    start = end + 1;
  }
  return xrefs;
}

bool ReadIndividualCrossReferences(const std::string& path, std::vector<std::string>& xrefs) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return false;
  xrefs = IndividualCrossReferences(file);
  return true;
}

std::optional<SubjectIndex> FindCrossReference(const Database& db, std::string_view xref) {
  const std::vector<std::string>& xrefs = db.cross_references;
  // Only subjects the database holds: the header counts them.
  const size_t count = std::min<size_t>(xrefs.size(), db.header.SubjectCount);
  for (size_t i = 0; i < count; ++i)
    if (xrefs[i] == xref) return SubjectIndex{static_cast<uint16_t>(i)};
  for (size_t i = 0; i < count; ++i)
    if (SameIgnoringAsciiCase(xrefs[i], xref)) return SubjectIndex{static_cast<uint16_t>(i)};
  return std::nullopt;
}
