#include "platform/dos_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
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

// The most bytes one name may have in `directory`.
size_t NameLimit(const std::string& directory) {
  const long limit = pathconf(directory.empty() ? "." : directory.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<size_t>(limit) : NAME_MAX;
}

// "x matches both A and B", "x matches A, B and C".
std::string CandidatesProblem(std::string_view part, const std::vector<std::string>& names) {
  std::string problem(part);
  problem += names.size() == 2 ? " matches both " : " matches ";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) problem += i + 1 == names.size() ? " and " : ", ";
    problem += names[i];
  }
  return problem;
}

// A part no directory can hold is refused rather than cut or passed over.
bool FitsOneName(const std::string& directory, std::string_view part, FoundPath& found) {
  const size_t limit = NameLimit(directory);
  if (part.size() <= limit) return true;
  found.problem =
      "a part of the name is longer than the " + std::to_string(limit) + " characters allowed";
  return false;
}

// The entry of `directory` that `part` names: the exact name when it exists,
// else the one entry that differs from it only in case. Two or more such
// entries are a problem that names them: which one was meant is not for the
// program to guess. A part with bytes beyond ASCII is also looked for in the
// UTF-8 spelling of those bytes as code page 437, the way names written on
// DOS come.
std::optional<std::string> MatchPart(const std::string& directory, std::string_view part,
                                     FoundPath& found) {
  if (!FitsOneName(directory, part, found)) return std::nullopt;
  std::vector<std::string> spellings{std::string(part)};
  if (HasHighBytes(part)) spellings.push_back(Cp437ToUtf8Text(part));
  for (const std::string& spelling : spellings) {
    std::string exact = Join(directory, spelling);
    if (Exists(exact)) return exact;
  }
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir)) {
    std::string_view name = entry->d_name;
    if (std::any_of(spellings.begin(), spellings.end(),
                    [name](const std::string& s) { return SameIgnoringAsciiCase(name, s); }))
      matches.emplace_back(name);
  }
  closedir(dir);
  if (matches.size() == 1) return Join(directory, matches.front());
  if (matches.size() > 1) {
    std::sort(matches.begin(), matches.end());
    found.problem = CandidatesProblem(part, matches);
  }
  return std::nullopt;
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
                                        const std::vector<std::string_view>& parts, size_t count,
                                        FoundPath& found) {
  std::string path = base;
  for (size_t i = 0; i < count; ++i) {
    std::optional<std::string> next = MatchPart(path, parts[i], found);
    if (!next) return std::nullopt;
    path = std::move(*next);
  }
  return path;
}

// A path the system would refuse as a whole.
bool FitsOnePath(std::string_view name, FoundPath& found) {
  if (name.size() < PATH_MAX) return true;
  found.problem =
      "the name is longer than the " + std::to_string(PATH_MAX - 1) + " characters allowed";
  return false;
}

}  // namespace

FoundPath FindExistingPath(std::string_view name) {
  FoundPath found;
  if (!FitsOnePath(name, found)) return found;
  SplitName split = Split(name);
  if (split.parts.empty()) {
    if (!split.base.empty() && Exists(split.base)) found.path = split.base;
    return found;
  }
  found.path = ResolveParts(split.base, split.parts, split.parts.size(), found);
  return found;
}

FoundPath FindPathForWriting(std::string_view name) {
  FoundPath found;
  if (!FitsOnePath(name, found)) return found;
  SplitName split = Split(name);
  if (split.parts.empty()) return found;
  std::optional<std::string> directory =
      ResolveParts(split.base, split.parts, split.parts.size() - 1, found);
  if (!directory) return found;
  if (!directory->empty() && !Exists(*directory)) return found;
  if (!FitsOneName(*directory, split.parts.back(), found)) return found;
  found.path = Join(*directory, split.parts.back());
  return found;
}

std::optional<std::string> ResolveExistingPath(std::string_view name) {
  return FindExistingPath(name).path;
}

std::optional<std::string> ResolvePathForWriting(std::string_view name) {
  return FindPathForWriting(name).path;
}
