// Telling a GEDCOM file by its first bytes, whatever its name: the one test
// that both the database reader and the chart output's guard use, so that
// every file the reader would take as GEDCOM is also one that no chart is
// ever written over.
#pragma once

#include <string_view>

// The byte order of a UTF-16 file, told by its byte-order mark or, without
// one, by the zero byte beside the first character (a digit, a blank or a
// line end in every GEDCOM file), in the order the two bytes stand; kNone
// for a file of one byte a character or UTF-8.
enum class Utf16Order { kNone, kLittle, kBig };
Utf16Order Utf16OrderOf(std::string_view start);

// True when `start` (the first bytes of a file; only its first 4 KB are
// looked at) begins as a GEDCOM file: after any blank lines, and blanks, a
// level of zero (written 0 or 00 ...), blanks or tabs, and the tag HEAD in
// any case, ended by a blank or the line's end. The text may be UTF-8 (with or without its
// byte-order mark), any character set that writes ASCII as ASCII, or UTF-16
// of either byte order, with or without its byte-order mark.
bool LooksLikeGedcom(std::string_view start);

// True when the file `name` beginning with `start` is a GEDCOM file: the
// name ends in ".GED" (any case), or the content begins as one.
bool IsGedcomDatabase(std::string_view name, std::string_view start);
