// Opening a chart destination by name: a file (resolved as DOS names are),
// standard output for "-", the print spooler for PRN and LPT1-3, the null
// device for NUL. Devices that are no printer, directories, missing
// directories, files without write access, and the files the caller names
// (the open database, the installation file) cannot be written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/output_file.h"
#include "settings/settings.h"

// A file no chart may be written to, and why ("it is the database being
// read").
struct RefusedFile {
  FileIdentity identity;
  std::string reason;
};

// What kind of family-history file the existing file read by `read_fd`,
// whose own name is `file_name`, is, as the words after "it is"; empty for
// any other file.
using FileKindTest = std::string (*)(int read_fd, std::string_view file_name);

// True when `name` could be opened for writing from its start, as `out`. The
// checks are made on the file actually opened, links followed: it is none
// of `refused`, and `kind_test` (when given) finds no family-history file
// in an existing one that could be read. A file's OutputFile::name then
// holds `name`. When not, `reason` (if given) says why, in the system's
// words where the system refused ("Permission denied"), and nothing is left
// open. Nothing is opened or emptied once a Ctrl-C or another ending signal
// has come: the program ends instead.
bool OpenDestination(std::string_view name, const Settings& settings,
                     const std::vector<RefusedFile>& refused, OutputFile& out,
                     std::string* reason = nullptr, FileKindTest kind_test = nullptr);

// The identity of the existing file `name` names (found as DOS names are),
// or nothing.
std::optional<FileIdentity> ExistingFileIdentity(std::string_view name);

// Whether the chart opened as `out` is to be a picture: a file whose name
// ends in .SVG, in any case (devices and the spooler always take text).
bool IsPictureDestination(const OutputFile& out);
// Whether it is to be a page to explore in a browser: a file whose name
// ends in .HTML, in any case.
bool IsPageDestination(const OutputFile& out);
