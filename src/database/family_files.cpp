#include "database/family_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "database/database_file.h"
#include "database/gedcom_signature.h"
#include "platform/ascii_case.h"

namespace {

// As much of a file as the checks look at.
constexpr size_t kLookedAt = 1024;

constexpr std::string_view kDatabaseExtension = ".EDB";

// The heading that starts every chart (after the printer's initialisation):
// two blanks and the program's name, then the database and "Starting with".
constexpr std::string_view kChartHeadingStart = "  KORVA ";
constexpr std::string_view kChartHeadingRoot = "    Starting with ";
constexpr std::string_view kPictureStart = "<?xml ";
constexpr std::string_view kPageStart = "<!DOCTYPE html>";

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
// a picture, the XML declaration of an SVG file, for a page the HTML one.
bool ReadsAsChart(std::string_view text) {
  if (text.substr(0, kPictureStart.size()) == kPictureStart) return true;
  if (text.substr(0, kPageStart.size()) == kPageStart) return true;
  const std::string_view line = FirstLine(text);
  const size_t heading = line.find(kChartHeadingStart);
  return heading != std::string_view::npos &&
         line.find(kChartHeadingRoot, heading) != std::string_view::npos;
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

std::string FamilyFileKind(int read_fd, std::string_view name) {
  struct stat info;
  const bool readable = read_fd >= 0 && fstat(read_fd, &info) == 0 && S_ISREG(info.st_mode);
  std::array<uint8_t, kLookedAt> bytes;
  const size_t got = readable ? ReadAt(read_fd, bytes.data(), bytes.size(), 0) : 0;
  const std::span<const uint8_t> start(bytes.data(), got);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), got);
  if (IsGedcomDatabase(name, text))
    return "a GEDCOM file";
  if (EndsWithIgnoringAsciiCase(name, kDatabaseExtension)) return "a database";
  if (readable && DatabaseLayoutProblem(start, static_cast<uint64_t>(info.st_size)).empty())
    return "a database";
  return {};
}
