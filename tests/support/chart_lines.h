// A chart file's lines, for comparing what a run wrote.
#pragma once

#include <string>
#include <vector>

// `bytes` split at its CR LF line ends, without them; an unfinished last
// line counts too.
std::vector<std::string> ChartLines(const std::string& bytes);
