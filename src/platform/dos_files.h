// File names as the user types them, on a case-sensitive file system: `\`
// and `/` both separate directories, and a drive prefix `C:` stands for
// $KORVA_DRIVE_C (or is dropped). An existing file or directory is found by
// its exact name first; only when none has it is it matched ignoring case,
// and then only when exactly one entry matches. A file to be written is
// always created under the name as typed, in the directories so found.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// What looking up a name found: the Linux path, or why there is none. The
// problem is empty when the name simply does not exist; it names the
// candidates when more than one matches ignoring case, and says so when a
// part is longer than the file system takes for one name.
struct FoundPath {
  std::optional<std::string> path;
  std::string problem;
};

// The existing file or directory `name` stands for.
FoundPath FindExistingPath(std::string_view name);

// The path under which `name` is to be written: its directories found as
// above, its last part as typed. Nothing when a directory is missing.
FoundPath FindPathForWriting(std::string_view name);

// FindExistingPath's path alone.
std::optional<std::string> ResolveExistingPath(std::string_view name);

// FindPathForWriting's path alone.
std::optional<std::string> ResolvePathForWriting(std::string_view name);
