/*
 * Finds charts still being written by looking from outside at the running processes.
 * TemporaryChartSize walks the numbered entries of /proc and their open descriptors, and keeps the
 * largest file that IsTemporaryIn accepts for the folder. HasNamedTemporaryFile only lists the
 * folder, so it misses a file without a name.
 */
#include "support/chart_in_progress.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <string_view>

namespace {

constexpr std::string_view kTemporaryStart = ".korva-";

// Also leaves out "." and "..", which readdir returns as well.
bool IsNumber(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name)
    if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
  return true;
}

// A file held open in `dir` that is a temporary chart: one without a name
// (shown as deleted) or one whose name marks it as such.
bool IsTemporaryIn(const std::string& target, const std::string& dir) {
  if (target.rfind(dir + "/", 0) != 0) return false;
  const std::string_view name = std::string_view(target).substr(dir.size() + 1);
  return name.find(" (deleted)") != std::string_view::npos || name.rfind(kTemporaryStart, 0) == 0;
}

}  // namespace

uint64_t TemporaryChartSize(const std::string& dir) {
  char resolved[PATH_MAX];
  // The links in /proc show resolved paths, so a folder reached through a symbolic link would
  // never match as a prefix.
  const std::string folder = realpath(dir.c_str(), resolved) != nullptr ? resolved : dir;
  uint64_t largest = 0;
  DIR* processes = opendir("/proc");
  if (processes == nullptr) return 0;
  while (const dirent* process = readdir(processes)) {
    if (!IsNumber(process->d_name)) continue;
    const std::string fds = std::string("/proc/") + process->d_name + "/fd";
    DIR* open_files = opendir(fds.c_str());
    // The process may have ended or belong to another user.
    if (open_files == nullptr) continue;
    while (const dirent* file = readdir(open_files)) {
      if (!IsNumber(file->d_name)) continue;
      const std::string link = fds + "/" + file->d_name;
      char target[PATH_MAX];
      // readlink adds no terminating zero, so the text is built from n.
      const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
      if (n <= 0) continue;
      // stat follows the /proc link, which reaches even a deleted file.
      struct stat info;
      if (IsTemporaryIn(std::string(target, static_cast<size_t>(n)), folder) &&
          stat(link.c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) > largest)
        largest = static_cast<uint64_t>(info.st_size);
    }
    closedir(open_files);
  }
  closedir(processes);
  return largest;
}

bool HasNamedTemporaryFile(const std::string& dir) {
  DIR* folder = opendir(dir.c_str());
  if (folder == nullptr) return false;
  bool found = false;
  while (const dirent* entry = readdir(folder))
    if (std::string_view(entry->d_name).rfind(kTemporaryStart, 0) == 0) found = true;
  closedir(folder);
  return found;
}
