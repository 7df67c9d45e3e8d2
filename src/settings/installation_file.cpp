#include "settings/installation_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "settings/setting_values.h"

namespace {

constexpr char kGraphicsTooShortMessage[] = "GRAPHICS must have five characters: ";
constexpr char kCharsetLineMessage[] = "CHARSET must be followed by =437 or =UTF8: ";
constexpr char kCtrlZ = 26;
constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Far more than the dozen lines of any installation file.
constexpr size_t kLargestInstallationFile = 1 << 20;

bool HoldsNonAscii(std::string_view bytes) {
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  return false;
}

// The lines of the file, as DOS reads a text file: a line ends at CR (an LF
// right after it goes with it) or at a lone LF, and Ctrl-Z ends the file. The
// lines are split on the raw bytes, before any conversion, because UTF-8
// glyphs such as ♪ and → stand for the CP437 codes of CR and Ctrl-Z.
std::vector<std::string_view> SplitLines(std::string_view contents) {
  std::vector<std::string_view> lines;
  size_t start = 0, i = 0;
  while (i < contents.size()) {
    char c = contents[i];
    if (c == kCtrlZ) break;
    if (c == '\r' || c == '\n') {
      lines.push_back(contents.substr(start, i - start));
      ++i;
      if (c == '\r' && i < contents.size() && contents[i] == '\n') ++i;
      start = i;
    } else {
      ++i;
    }
  }
  if (i > start) lines.push_back(contents.substr(start, i - start));
  return lines;
}

std::optional<InstallationFault> NumberFault(NumberSetting setting, const std::string& value,
                                             Settings& settings, const std::string& line) {
  const char* message = FitMessage(setting, ParseNumberSetting(setting, value, settings),
                                   SettingSource::kInstallationFile);
  if (message == nullptr) return std::nullopt;
  return InstallationFault{line, message};
}

// A file name as the file system holds it, from the line's own bytes: whole,
// in its own case, and in UTF-8. A file written on DOS has it in code page
// 437; one that is valid UTF-8 was written here.
std::string FileNameValue(std::string_view raw_line) {
  const std::string_view value = raw_line.substr(raw_line.find('=') + 1);
  return IsValidUtf8(value) ? std::string(value) : Cp437ToUtf8Text(value);
}

// Applies one line (CP437, at most 255 characters; `raw_line` is the line as
// the file holds it); returns it with its message when it is faulty.
std::optional<InstallationFault> ApplyLine(Settings& settings, const std::string& line,
                                           std::string_view raw_line) {
  size_t equals = line.find('=');
  if (equals == std::string::npos) return InstallationFault{line, kNoEqualsSignMessage};
  const std::string key = AsciiUpperCased(line.substr(0, equals));
  const std::string own_case_value = line.substr(equals + 1);
  const std::string value = AsciiUpperCased(own_case_value);
  auto refuse = [&](const char* message) { return InstallationFault{line, message}; };

  if (key == "MODE") {
    if (!ParseModeValue(value, settings.Mode)) return refuse("Unrecognizable mode: ");
  } else if (key == "STARTYEAR") {
    return NumberFault(NumberSetting::kStartYear, value, settings, line);
  } else if (key == "OUTFILENAME") {
    settings.OutFileName = FileNameValue(raw_line);
  } else if (key == "DATABASENAME") {
    settings.DatabaseName = FileNameValue(raw_line);
  } else if (key == "FIRSTPERSON") {
    return NumberFault(NumberSetting::kFirstPerson, value, settings, line);
  } else if (key == "YEARSPERCOL") {
    return NumberFault(NumberSetting::kYearsPerCol, value, settings, line);
  } else if (key == "MAXCOLS") {
    return NumberFault(NumberSetting::kMaxCols, value, settings, line);
  } else if (key == "AHNENTAFEL") {
    if (!ParseYesNoValue(value, settings.Ahnentafel))
      return refuse("AHNENTAFEL must be followed by =Y: ");
  } else if (key == "CHARSET") {
    // The characters of a text chart.
    if (!ParseCharsetValue(value, settings.Charset)) return refuse(kCharsetLineMessage);
  } else if (key == "PRINTERINIT") {
    settings.PrinterInit = DecodeCaretNotation(own_case_value);
  } else if (key == "GRAPHICS") {
    // A short value is refused rather than half applied: the chart tests
    // its cells against all five characters.
    if (value.size() < 5) return refuse(kGraphicsTooShortMessage);
    LineChars& chars = settings.Chars;
    chars.VerticalChar = static_cast<uint8_t>(value[0]);
    chars.BranchChar = static_cast<uint8_t>(value[1]);
    chars.ReverseCornerChar = static_cast<uint8_t>(value[2]);
    chars.NormalCornerChar = static_cast<uint8_t>(value[3]);
    chars.HorizontalChar = static_cast<uint8_t>(value[4]);
  } else if (key == "REPEATS") {
    if (!ParseRepeatsValue(value, settings.Repeats))
      return refuse("REPEATS must be followed by =A or =O: ");
  } else if (key == "GENERATIONS") {
    return NumberFault(NumberSetting::kGenerations, value, settings, line);
  } else if (key == "MAXLINES") {
    return NumberFault(NumberSetting::kMaxLines, value, settings, line);
  } else if (key == "UNDATED") {
    if (!ParseUndatedValue(value, settings.Undated))
      return refuse("UNDATED must be followed by =C or =N: ");
  } else {
    return refuse("Unrecognized parameter: ");
  }
  return std::nullopt;
}

}  // namespace

std::optional<InstallationFault> ReadInstallationFile(Settings& settings) {
  std::optional<std::string> path = ResolveExistingPath(kInstallationFileName);
  if (!path) return std::nullopt;
  // Without waiting for a writer: a named pipe would hold the program up.
  int fd = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // Only a regular file of a size an installation file can have counts: a
  // pipe could keep the program waiting, a device such as /dev/zero never
  // ends, and neither is a file of settings.
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<size_t>(info.st_size) > kLargestInstallationFile) {
    close(fd);
    return std::nullopt;
  }
  std::string contents;
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      contents.append(chunk, static_cast<size_t>(n));
      // A file that grows while it is read is no installation file either.
      if (contents.size() > kLargestInstallationFile) {
        close(fd);
        return std::nullopt;
      }
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A read error counts as no file at all, as a file that cannot be
      // opened does.
      if (n < 0) contents.clear();
      break;
    }
  }
  close(fd);
  return ApplyInstallationText(settings, contents);
}

std::optional<InstallationFault> ApplyInstallationText(Settings& settings,
                                                       std::string_view contents) {
  if (contents.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark)
    contents.remove_prefix(kUtf8ByteOrderMark.size());
  std::vector<std::string_view> lines = SplitLines(contents);

  // A file written on Linux is UTF-8; any other is CP437 bytes, as on DOS.
  std::string_view text = contents.substr(0, contents.find(kCtrlZ));
  const bool utf8 = HoldsNonAscii(text) && IsValidUtf8(text);

  for (std::string_view raw : lines) {
    std::string line = utf8 ? Utf8ToCp437(raw) : std::string(raw);
    if (line.size() > kMaxTextLength) line.resize(kMaxTextLength);
    if (std::optional<InstallationFault> fault = ApplyLine(settings, line, raw)) return fault;
  }
  return std::nullopt;
}

std::string DecodeCaretNotation(std::string_view value) {
  std::string decoded;
  size_t i = 0;
  while (i < value.size()) {
    if (value[i] == '^' && i + 1 < value.size()) {
      decoded += static_cast<char>(static_cast<unsigned char>(value[i + 1]) - 64);
      i += 2;
    } else {
      decoded += value[i++];
    }
  }
  return decoded;
}

std::string FaultText(const InstallationFault& fault) {
  return fault.message == kNoEqualsSignMessage ? fault.message : fault.message + fault.line;
}
