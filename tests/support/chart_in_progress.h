// How far a chart that a running korva writes has come: a file's chart is
// written to a temporary file in its folder (without a name, or with one
// of its own) until it ends, so a test that waits for the chart to be under
// way looks at the files the running programs hold open there.
#pragma once

#include <cstdint>
#include <string>

// The size of the largest temporary chart file some running process holds
// open in the folder `dir`, or 0 when there is none.
uint64_t TemporaryChartSize(const std::string& dir);

// Whether the folder `dir` holds a temporary chart file under a name.
bool HasNamedTemporaryFile(const std::string& dir);
