// The text chart: every line its characters as composed (code page 437)
// and a line end, carriage return and line feed as on DOS, or a line feed
// alone for a chart in UTF-8 (the output converts the characters then).
#pragma once

#include <string>
#include <string_view>

#include "chart/chart_writer.h"
#include "platform/output_file.h"

constexpr std::string_view kDosLineEnd = "\r\n";
constexpr std::string_view kUnixLineEnd = "\n";

class TextChartWriter : public ChartWriter {
 public:
  explicit TextChartWriter(OutputFile& out, std::string_view line_end = kDosLineEnd);

  void Heading(const ChartHeading& heading) override;
  void YearScale(const ChartLayout& layout) override;
  void Line(const ChartLayout& layout, ChartLineContent& line) override;
  void End() override {}

 private:
  OutputFile& out_;
  const std::string_view line_end_;
};
