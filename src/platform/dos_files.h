// DOS-style file names on a case-sensitive file system: `\` and `/` both
// separate directories, a drive prefix `C:` stands for $KORVA_DRIVE_C (or is
// dropped), and every part of the path is matched case-insensitively (an
// exact match wins, else the first case-insensitive match in byte order).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The Linux path of an existing file or directory named `dos_name`, or
// nothing when some part of it does not exist.
std::optional<std::string> ResolveExistingPath(std::string_view dos_name);

// The Linux path under which `dos_name` is to be written: the existing file
// when there is one (matched as above), else the resolved directory joined
// with the last name part as held. Nothing when the directory is missing.
std::optional<std::string> ResolvePathForWriting(std::string_view dos_name);
