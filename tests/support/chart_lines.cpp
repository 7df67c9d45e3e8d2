/*
 * Searches for each CR LF from just behind the last one, so two together give an empty line.
 */
#include "support/chart_lines.h"

std::vector<std::string> ChartLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}
