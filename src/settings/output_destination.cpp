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
// Standard output, as Linux programs name it.
constexpr std::string_view kStandardOutput = "-";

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

bool OpenPrinter(const Settings& settings, OutputFile& out, std::string* reason) {
  // Today's spoolers print text as UTF-8. An initialisation string means a
  // printer that takes its own control codes: then the bytes go unchanged.
  const bool found = settings.PrinterInit.empty()
                         ? OpenSpooler(out, {"lp"}, /*to_utf8=*/true)
                         : OpenSpooler(out, {"lp", "-o", "raw"}, /*to_utf8=*/false);
  if (!found) SetReason(reason, std::string("lp cannot be started: ") + std::strerror(errno));
  return found;
}

// Standard output, for a chart sent down a pipe: the chart gets a
// descriptor of its own, and standard output becomes standard error, so
// that the screen that ends the run goes there instead of into the chart.
bool OpenStandardOutput(OutputFile& out, std::string* reason) {
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  if (fd < 0) {
    SetReason(reason, std::strerror(errno));
    return false;
  }
  AttachOutputFile(out, fd);
  if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {}
  return true;
}

// Why the opened file may not take the chart; empty when it may.
std::string RefusalOf(const OutputFile& out, const std::vector<RefusedFile>& refused,
                      FileKindTest kind_test) {
  if (kind_test != nullptr) {
    const int read_fd = ReadReplacedFile(out);
    if (read_fd >= 0) {
      std::string kind = kind_test(read_fd, out.file_name);
      close(read_fd);
      if (!kind.empty()) return "it is " + kind;
    } else if (!out.file_name.empty() && (!out.temporary || out.replaced_fd >= 0)) {
      // An existing file that cannot be read is known by its name alone.
      std::string kind = kind_test(-1, out.file_name);
      if (!kind.empty()) return "it is " + kind;
    }
  }
  if (const std::optional<FileIdentity> target = OutputTargetIdentity(out)) {
    for (const RefusedFile& file : refused)
      if (file.identity.device == target->device && file.identity.inode == target->inode)
        return file.reason;
  }
  return {};
}

bool OpenFile(std::string_view name, const std::vector<RefusedFile>& refused,
              FileKindTest kind_test, OutputFile& out, std::string* reason) {
  const FoundPath found = FindPathForWriting(name);
  const std::optional<std::string>& path = found.path;
  if (!path) {
    SetReason(reason, found.problem.empty() ? std::strerror(ENOENT) : found.problem);
    return false;
  }
  CheckInterrupt();
  if (!OpenChartFile(out, *path)) {
    SetReason(reason, std::strerror(errno));
    return false;
  }
  std::string why = RefusalOf(out, refused, kind_test);
  if (!why.empty()) {
    DiscardOutput(out);
    SetReason(reason, std::move(why));
    return false;
  }
  if (PendingInterrupt() != 0) {
    DiscardOutput(out);
    CheckInterrupt();
  }
  return true;
}

}  // namespace

bool OpenDestination(std::string_view name, const Settings& settings,
                     const std::vector<RefusedFile>& refused, OutputFile& out,
                     std::string* reason, FileKindTest kind_test) {
  CheckInterrupt();
  if (name.empty()) {
    SetReason(reason, std::strerror(ENOENT));
    return false;
  }
  if (name.find('\0') != std::string_view::npos) {
    SetReason(reason, "the name holds a NUL character");
    return false;
  }
  if (name == kStandardOutput) return OpenStandardOutput(out, reason);
  const std::string device = DeviceNameOf(name);
  if (IsOneOf(device, kPrinterDevices)) return OpenPrinter(settings, out, reason);
  if (device == kNullDevice) {
    OpenDiscard(out);
    return true;
  }
  if (IsOneOf(device, kOtherDevices)) {
    SetReason(reason, "it is a device that takes no chart");
    return false;
  }
  if (!OpenFile(name, refused, kind_test, out, reason)) return false;
  out.name = std::string(name);
  return true;
}

std::optional<FileIdentity> ExistingFileIdentity(std::string_view name) {
  const std::optional<std::string> path = ResolveExistingPath(name);
  struct stat info;
  if (!path || stat(path->c_str(), &info) != 0) return std::nullopt;
  return FileIdentity{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino)};
}

namespace {

bool IsFileEndingIn(const OutputFile& out, std::string_view ending) {
  const std::string_view name = out.name;
  return out.kind == OutputFile::Kind::kFile && name.size() > ending.size() &&
         EndsWithIgnoringAsciiCase(name, ending);
}

}  // namespace

bool IsPictureDestination(const OutputFile& out) { return IsFileEndingIn(out, ".SVG"); }

bool IsPageDestination(const OutputFile& out) { return IsFileEndingIn(out, ".HTML"); }
