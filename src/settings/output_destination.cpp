#include "settings/output_destination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>

#include "platform/ascii_case.h"
#include "platform/dos_files.h"
#include "platform/interrupt.h"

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

void SetReason(std::string* reason, std::string text) {
  if (reason != nullptr) *reason = std::move(text);
}

bool OpenSpooler(const Settings& settings, OutputFile& out, std::string* reason) {
  // Today's spoolers print text as UTF-8. An initialisation string means a
  // printer that takes its own control codes: then the bytes go unchanged.
  const bool started = settings.PrinterInit.empty()
                           ? StartSpooler(out, {"lp"}, /*to_utf8=*/true)
                           : StartSpooler(out, {"lp", "-o", "raw"}, /*to_utf8=*/false);
  if (!started)
    SetReason(reason, std::string("lp cannot be started: ") + std::strerror(errno));
  return started;
}

// Opens the file for writing without emptying it, so that nothing is lost
// before the chart is written; a pipe without a reader is refused rather
// than waited for.
bool OpenFile(std::string_view name, FileIdentity refused, OutputFile& out, std::string* reason) {
  const FoundPath found = FindPathForWriting(name);
  const std::optional<std::string>& path = found.path;
  if (!path) {
    SetReason(reason, found.problem.empty() ? std::strerror(ENOENT) : found.problem);
    return false;
  }
  CheckInterrupt();
  int fd = open(path->c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    SetReason(reason, std::strerror(errno));
    return false;
  }
  struct stat info;
  std::string why;
  if (fstat(fd, &info) != 0) {
    why = std::strerror(errno);
  } else if (static_cast<uint64_t>(info.st_dev) == refused.device &&
             static_cast<uint64_t>(info.st_ino) == refused.inode) {
    // The database itself, under any name, would be destroyed.
    why = "it is the database being read";
  } else if (!S_ISREG(info.st_mode) && !S_ISCHR(info.st_mode) && !S_ISFIFO(info.st_mode)) {
    why = "it is no file that a chart can be written to";
  }
  if (why.empty() && PendingInterrupt() != 0) {
    close(fd);
    CheckInterrupt();
  }
  if (why.empty()) {
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) why = std::strerror(errno);
  }
  if (!why.empty()) {
    close(fd);
    SetReason(reason, std::move(why));
    return false;
  }
  AttachOutputFile(out, fd);
  // Emptied only when the chart's first bytes go out, so that a chart that
  // is never written (too large, or the run ended before) leaves the file
  // as it was. A file that is empty already is left alone: emptying it
  // anyway changes nothing in it, but makes ext4 write the whole chart out
  // when the file is closed, as it does for a file replaced by truncating it.
  out.empty_first = S_ISREG(info.st_mode) && info.st_size != 0;
  return true;
}

}  // namespace

bool OpenDestination(std::string_view name, const Settings& settings, FileIdentity refused,
                     OutputFile& out, std::string* reason) {
  CheckInterrupt();
  if (name.empty()) {
    SetReason(reason, std::strerror(ENOENT));
    return false;
  }
  if (name.find('\0') != std::string_view::npos) {
    SetReason(reason, "the name holds a NUL character");
    return false;
  }
  const std::string device = DeviceNameOf(name);
  if (IsOneOf(device, kPrinterDevices)) return OpenSpooler(settings, out, reason);
  if (device == kNullDevice) {
    OpenDiscard(out);
    return true;
  }
  if (IsOneOf(device, kOtherDevices)) {
    SetReason(reason, "it is a device that takes no chart");
    return false;
  }
  if (!OpenFile(name, refused, out, reason)) return false;
  out.name = std::string(name);
  return true;
}

std::optional<std::string> ExistingDestinationFile(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::string device = DeviceNameOf(name);
  if (IsOneOf(device, kPrinterDevices) || IsOneOf(device, kOtherDevices) || device == kNullDevice)
    return std::nullopt;
  // The file that would be written, under the name as typed.
  std::optional<std::string> path = ResolvePathForWriting(name);
  struct stat info;
  if (!path || lstat(path->c_str(), &info) != 0) return std::nullopt;
  return path;
}

bool IsPictureDestination(const OutputFile& out) {
  constexpr std::string_view kPictureEnding = ".SVG";
  const std::string_view name = out.name;
  return out.kind == OutputFile::Kind::kFile && name.size() > kPictureEnding.size() &&
         EndsWithIgnoringAsciiCase(name, kPictureEnding);
}
