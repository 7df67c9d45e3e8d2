#include "settings/output_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "platform/ascii_case.h"
#include "platform/dos_files.h"

namespace {

// DOS device names that go to the printer, and those that are no printer
// and cannot take a chart here.
constexpr std::array<std::string_view, 4> kPrinterDevices = {"PRN", "LPT1", "LPT2", "LPT3"};
constexpr std::array<std::string_view, 6> kOtherDevices = {"CON",  "AUX",  "COM1",
                                                           "COM2", "COM3", "COM4"};
constexpr std::string_view kNullDevice = "NUL";

// The name as a device name: upper-cased, one trailing colon dropped.
std::string DeviceNameOf(std::string_view name) {
  if (!name.empty() && name.back() == ':') name.remove_suffix(1);
  return AsciiUpperCased(name);
}

template <size_t N>
bool IsOneOf(const std::string& device, const std::array<std::string_view, N>& names) {
  for (std::string_view name : names)
    if (device == name) return true;
  return false;
}

bool OpenSpooler(const Settings& settings, OutputFile& out) {
  // Today's spoolers print text as UTF-8. An initialisation string means a
  // printer that takes its own control codes: then the bytes go unchanged.
  if (settings.PrinterInit.empty()) return StartSpooler(out, {"lp"}, /*to_utf8=*/true);
  return StartSpooler(out, {"lp", "-o", "raw"}, /*to_utf8=*/false);
}

// Opens the file for writing without emptying it, so that nothing is lost
// before every check has passed; a pipe without a reader is refused rather
// than waited for.
bool OpenFile(std::string_view name, FileIdentity refused, OutputFile& out) {
  std::optional<std::string> path = ResolvePathForWriting(name);
  if (!path) return false;
  int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  struct stat info;
  bool usable = fstat(fd, &info) == 0;
  // The database itself, under any name, would be destroyed.
  if (usable && static_cast<uint64_t>(info.st_dev) == refused.device &&
      static_cast<uint64_t>(info.st_ino) == refused.inode)
    usable = false;
  if (usable && !S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode))
    usable = false;
  // A file that is empty already is left alone: emptying it anyway changes
  // nothing in it, but makes ext4 write the whole chart out when the file is
  // closed, as it does for a file replaced by truncating it.
  if (usable && S_ISREG(info.st_mode) && info.st_size != 0 && ftruncate(fd, 0) != 0)
    usable = false;
  if (usable) {
    int flags = fcntl(fd, F_GETFL);
    usable = flags >= 0 && fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
  }
  if (!usable) {
    close(fd);
    return false;
  }
  AttachOutputFile(out, fd);
  return true;
}

}  // namespace

bool OpenDestination(std::string_view name, const Settings& settings, FileIdentity refused,
                     OutputFile& out) {
  if (name.empty()) return false;
  const std::string device = DeviceNameOf(name);
  if (IsOneOf(device, kPrinterDevices)) return OpenSpooler(settings, out);
  if (device == kNullDevice) {
    OpenDiscard(out);
    return true;
  }
  if (IsOneOf(device, kOtherDevices)) return false;
  if (!OpenFile(name, refused, out)) return false;
  out.name = std::string(name);
  return true;
}

bool IsPictureDestination(const OutputFile& out) {
  constexpr std::string_view kPictureEnding = ".SVG";
  const std::string_view name = out.name;
  return out.kind == OutputFile::Kind::kFile && name.size() > kPictureEnding.size() &&
         AsciiUpperCased(name.substr(name.size() - kPictureEnding.size())) == kPictureEnding;
}
