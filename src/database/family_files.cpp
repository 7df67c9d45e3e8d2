#include "database/family_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "database/database_file.h"
#include "platform/ascii_case.h"

namespace {

// As much of a file as the checks look at.
constexpr size_t kLookedAt = 1024;

constexpr std::string_view kGedcomHeader = "0 HEAD";
constexpr std::string_view kGedcomExtension = ".GED";
constexpr std::string_view kDatabaseExtension = ".EDB";

// The heading that starts every chart (after the printer's initialisation):
// two blanks and the program's name, then the database and "Starting with".
constexpr std::string_view kChartHeadingStart = "  KORVA ";
constexpr std::string_view kChartHeadingRoot = "    Starting with ";
constexpr std::string_view kPictureStart = "<?xml ";

// 1234567 as "1,234,567".
std::string WithThousands(uint64_t n) {
  std::string digits = std::to_string(n);
  for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

std::string_view FirstLine(std::string_view text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// A chart this program wrote: its first line is the chart heading, or, for
// a picture, the XML declaration of an SVG file.
bool ReadsAsChart(std::string_view text) {
  if (text.substr(0, kPictureStart.size()) == kPictureStart) return true;
  const std::string_view line = FirstLine(text);
  const size_t heading = line.find(kChartHeadingStart);
  return heading != std::string_view::npos &&
         line.find(kChartHeadingRoot, heading) != std::string_view::npos;
}

// The first line as ASCII, read as UTF-8 (with or without its byte-order
// mark) or as UTF-16 of either byte order (a byte-order mark, or the zero
// bytes of ASCII letters, tells which). Every character set a GEDCOM file
// is written in spells 0 HEAD in one of these forms.
std::string FirstLineAsAscii(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  const bool little_mark = bytes.substr(0, 2) == "\xFF\xFE";
  const bool big_mark = bytes.substr(0, 2) == "\xFE\xFF";
  const bool two = bytes.size() >= 2;
  const bool little = little_mark || (two && bytes[0] != '\0' && bytes[1] == '\0');
  const bool big = big_mark || (two && bytes[0] == '\0' && bytes[1] != '\0');
  if (!little && !big) return std::string(FirstLine(bytes));
  if (little_mark || big_mark) bytes.remove_prefix(2);
  std::string ascii;
  for (size_t at = 0; at + 1 < bytes.size(); at += 2) {
    const char low = little ? bytes[at] : bytes[at + 1];
    const char high = little ? bytes[at + 1] : bytes[at];
    if (high != '\0' || low == '\r' || low == '\n') break;
    ascii += low;
  }
  return ascii;
}

bool StartsAsGedcom(std::string_view bytes) {
  std::string line = FirstLineAsAscii(bytes);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line == kGedcomHeader;
}


}  // namespace

std::string DatabaseLayoutProblem(std::span<const uint8_t> start, uint64_t file_size) {
  const std::string_view text(reinterpret_cast<const char*>(start.data()), start.size());
  if (ReadsAsChart(text)) return "it is a chart, not a database";
  // The areas the header's counts lay out end where the footnote area
  // starts, whose size no count gives.
  const uint64_t needed = file_size < kHeaderSize || start.size() < kHeaderSize
                              ? kHeaderSize
                              : ComputeAreas(DecodeHeader(start.data())).FootnoteArea;
  if (needed <= file_size) return {};
  return "the header needs " + WithThousands(needed) + " bytes and the file has " +
         WithThousands(file_size);
}

std::string FamilyFileKind(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {};
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return {};
  }
  std::array<uint8_t, kLookedAt> bytes;
  const size_t got = ReadAt(fd, bytes.data(), bytes.size(), 0);
  close(fd);
  const std::span<const uint8_t> start(bytes.data(), got);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), got);
  if (EndsWithIgnoringAsciiCase(path, kGedcomExtension) || StartsAsGedcom(text)) return "a GEDCOM file";
  if (EndsWithIgnoringAsciiCase(path, kDatabaseExtension)) return "a database";
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  if (DatabaseLayoutProblem(start, size).empty()) return "a database";
  return {};
}
