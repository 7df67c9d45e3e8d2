// Opening a chart destination by name: a file (resolved as DOS names are),
// the print spooler for PRN and LPT1-3, the null device for NUL. Devices that
// are no printer, directories, missing directories, files without write
// access and the open database itself cannot be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/output_file.h"
#include "settings/settings.h"

// A file as the system knows it, whatever name it goes by.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
};

// True when `name` could be opened for writing from its start, as `out`;
// `refused` is the open database, which no name may overwrite.
// A file's OutputFile::name then holds `name`. When not,
// `reason` (if given) says why, in the system's words where the system
// refused ("Permission denied"). Nothing is opened or emptied once a Ctrl-C
// or another ending signal has come: the program ends instead.
bool OpenDestination(std::string_view name, const Settings& settings, FileIdentity refused,
                     OutputFile& out, std::string* reason = nullptr);

// The Linux path of the existing file that `name` would write, or nothing
// when it names a device or no file that exists.
std::optional<std::string> ExistingDestinationFile(std::string_view name);

// Whether the chart opened as `out` is to be a picture: a file whose name
// ends in .SVG, in any case (devices and the spooler always take text).
bool IsPictureDestination(const OutputFile& out);
