// The sample database of examples/FAMILY.EDB: a made-up Swedish family of six
// generations with a French branch. Written by the .EDB writer; a test checks
// that the writer still produces the committed file byte for byte.
//
// What it holds on purpose: accented letters in names (å, ä, ö, ç, é, è), a
// blank inside a name part, a surname-first name, double-dated early-year
// dates (12 Feb 1750/1, 3 Mar 1747/8), the date markers (year alone, circa,
// before, after, estimated), a christening in place of a birth, persons
// without dates, a marriage without a date, and a couple reached twice: the
// root's parents are first cousins, so Per Lindqvist and Brita Håkansson are
// ancestors through both of them.
//
// The root person is record number 1, Åsa Ingrid Lindqvist, born 1905. Every
// year lies between 1740 and 1905, so a Normal chart with start year 2000,
// the default 2 years a column and 170 columns shows everyone.
#pragma once

#include <cstdint>
#include <string>

#include "support/edb_writer.h"

constexpr uint16_t kSampleRootRecordNumber = 1;
constexpr int kSampleStartYear = 2000;
constexpr uint16_t kSamplePersonCount = 19;
constexpr uint16_t kSampleMarriageCount = 8;

EdbDatabase SampleFamily();

// The committed file, in the source tree.
std::string SampleFamilyPath();
