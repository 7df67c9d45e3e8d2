#include "database/gedcom_database.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "database/gedcom_import.h"
#include "platform/interrupt.h"

namespace {

constexpr char kUnreadable[] = "it cannot be read";

// A GEDCOM file is read a part at a time, so that a Ctrl-C ends even the
// reading of a file of hundreds of megabytes at once.
constexpr size_t kReadPart = 1 << 20;

// The whole file: the copy made on opening stops where database reads end,
// and a GEDCOM file may be longer than any database.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bytes.clear();
  bool ok = true;
  for (;;) {
    if (PendingInterrupt() != 0) {
      close(fd);
      CheckInterrupt();
    }
    const size_t had = bytes.size();
    bytes.resize(had + kReadPart);
    const ssize_t n = read(fd, bytes.data() + had, kReadPart);
    bytes.resize(had + (n > 0 ? static_cast<size_t>(n) : 0));
    if (n > 0) continue;
    if (n < 0 && errno == EINTR) continue;
    ok = n == 0;
    break;
  }
  close(fd);
  return ok;
}

}  // namespace

bool ConvertGedcomFile(const std::string& path, std::vector<uint8_t>& image, std::string& problem) {
  std::string file;
  if (!ReadWholeFile(path, file)) {
    problem = kUnreadable;
    return false;
  }
  return ImportGedcom(file, image, problem);
}
