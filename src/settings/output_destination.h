// Opening a chart destination by name: a file (resolved as DOS names are),
// the print spooler for PRN and LPT1-3, the null device for NUL. Devices that
// are no printer, directories, missing directories, files without write
// access and the open database itself cannot be written.
#pragma once

#include <cstdint>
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
// A file's OutputFile::name then holds `name`.
bool OpenDestination(std::string_view name, const Settings& settings, FileIdentity refused,
                     OutputFile& out);

// Whether the chart opened as `out` is to be a picture: a file whose name
// ends in .SVG, in any case (devices and the spooler always take text).
bool IsPictureDestination(const OutputFile& out);
