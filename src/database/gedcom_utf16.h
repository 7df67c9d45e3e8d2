// A UTF-16 GEDCOM file turned into UTF-8 once, as it is opened, so that the
// line reader, the index and the ancestor search read one kind of bytes and
// their offsets are of the bytes they read.
#pragma once

#include <string>
#include <string_view>

// True when `file` is UTF-16 (of either byte order, with or without its
// byte-order mark, as the file's signature tells it); its text is then in
// `utf8`, after the UTF-8 byte-order mark, so that it reads as UTF-8
// whatever its CHAR line names. Each unit becomes its character (line
// ends stay where they were), a pair of surrogates the one character they
// make, a lone surrogate U+FFFD; a last odd byte is no character. A signal
// caught meanwhile ends the program (CheckInterrupt).
bool Utf16GedcomAsUtf8(std::string_view file, std::string& utf8);

// The bytes to read of `file`: the file itself, or what Utf16GedcomAsUtf8
// turned it into, held in `utf8`.
std::string_view GedcomBytes(std::string_view file, std::string& utf8);
