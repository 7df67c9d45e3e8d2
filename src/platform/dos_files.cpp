#include "platform/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/cp437.h"

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// `directory` joined with `part`; "" is the current directory.
std::string Join(const std::string& directory, std::string_view part) {
  if (directory.empty()) return std::string(part);
  if (directory.back() == '/') return directory + std::string(part);
  return directory + "/" + std::string(part);
}

bool HasHighBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

// The entry of `directory` that `part` names: the exact name when it exists,
// else the first entry in byte order that differs only in case. Names typed
// on the screen are code page 437 while Linux names are mostly UTF-8, so a
// part with letters beyond ASCII is also looked for in its UTF-8 spelling.
std::optional<std::string> MatchPart(const std::string& directory, std::string_view part) {
  std::vector<std::string> spellings{std::string(part)};
  if (HasHighBytes(part)) spellings.push_back(Cp437ToUtf8Text(part));
  for (const std::string& spelling : spellings) {
    std::string exact = Join(directory, spelling);
    if (Exists(exact)) return exact;
  }
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    bool matches = std::any_of(spellings.begin(), spellings.end(),
                               [name](const std::string& s) { return SameIgnoringAsciiCase(name, s); });
    if (!matches) continue;
    if (!best || name < *best) best = std::string(name);
  }
  closedir(dir);
  if (!best) return std::nullopt;
  return Join(directory, *best);
}

// A DOS name split into where it starts (a directory, "" for the current
// one) and its parts.
struct SplitName {
  std::string base;
  std::vector<std::string_view> parts;
};

// A drive prefix stands for the directory in $KORVA_DRIVE_<letter> (so that
// C:\ROOTS3\... of old installation files finds the tree it was mounted
// at), and is dropped when that is not set; after it the name is taken as an
// absolute or a relative path as it reads. Empty parts (doubled separators)
// are passed over.
SplitName Split(std::string_view dos_name) {
  SplitName split;
  if (dos_name.size() >= 2 && dos_name[1] == ':' && IsDriveLetter(dos_name[0])) {
    std::string variable = "KORVA_DRIVE_";
    variable += AsciiUpper(dos_name[0]);
    dos_name.remove_prefix(2);
    if (const char* drive = std::getenv(variable.c_str()); drive != nullptr && *drive != '\0') {
      split.base = drive;
      while (!dos_name.empty() && IsSeparator(dos_name.front())) dos_name.remove_prefix(1);
    }
  }
  if (split.base.empty() && !dos_name.empty() && IsSeparator(dos_name.front())) split.base = "/";
  size_t start = 0;
  while (start <= dos_name.size()) {
    size_t end = start;
    while (end < dos_name.size() && !IsSeparator(dos_name[end])) ++end;
    if (end > start) split.parts.push_back(dos_name.substr(start, end - start));
    start = end + 1;
  }
  return split;
}

std::optional<std::string> ResolveParts(const std::string& base,
                                        const std::vector<std::string_view>& parts, size_t count) {
  std::string path = base;
  for (size_t i = 0; i < count; ++i) {
    std::optional<std::string> next = MatchPart(path, parts[i]);
    if (!next) return std::nullopt;
    path = std::move(*next);
  }
  return path;
}

}  // namespace

std::optional<std::string> ResolveExistingPath(std::string_view dos_name) {
  SplitName split = Split(dos_name);
  if (split.parts.empty()) {
    if (split.base.empty() || !Exists(split.base)) return std::nullopt;
    return split.base;
  }
  return ResolveParts(split.base, split.parts, split.parts.size());
}

std::optional<std::string> ResolvePathForWriting(std::string_view dos_name) {
  if (std::optional<std::string> existing = ResolveExistingPath(dos_name)) return existing;
  SplitName split = Split(dos_name);
  if (split.parts.empty()) return std::nullopt;
  std::optional<std::string> directory =
      ResolveParts(split.base, split.parts, split.parts.size() - 1);
  if (!directory) return std::nullopt;
  if (!directory->empty() && !Exists(*directory)) return std::nullopt;
  return Join(*directory, split.parts.back());
}
