#include "chart/text_chart_writer.h"

#include <cstring>
#include <string>

#include "chart/name_cells.h"

TextChartWriter::TextChartWriter(OutputFile& out, std::string_view line_end)
    : out_(out), line_end_(line_end) {}

void TextChartWriter::Heading(const ChartHeading& heading) {
  // The printer's own bytes go as they are, whatever the chart's characters.
  WriteOutputRaw(out_, heading.printer_init);
  if (line_end_ == kUnixLineEnd && !heading.utf8.empty()) {
    // A chart in UTF-8: the name in any script, as it is.
    WriteOutputRaw(out_, heading.utf8);
  } else {
    WriteOutput(out_, heading.text);
  }
  WriteOutput(out_, line_end_);
}

void TextChartWriter::YearScale(const ChartLayout& layout) {
  if (line_end_ == kDosLineEnd) {
    WriteOutput(out_, layout.year_scale);
    return;
  }
  std::string_view scale = layout.year_scale;
  for (size_t end; (end = scale.find(kDosLineEnd)) != std::string_view::npos;) {
    WriteOutput(out_, scale.substr(0, end));
    WriteOutput(out_, line_end_);
    scale.remove_prefix(end + kDosLineEnd.size());
  }
}

void TextChartWriter::Line(const ChartLayout& layout, ChartLineContent& line) {
  if (line.line->has_letters && line_end_ == kUnixLineEnd) {
    // Letters beyond the code page: the line goes out in UTF-8 as it is.
    std::string text;
    AppendLineUtf8(text, *line.line, 1, layout.MaxCols);
    text += line_end_;
    WriteOutputRaw(out_, text);
    return;
  }
  // The buffer has room for the line end right after MaxCols; the line is
  // dead after this, so nothing needs the characters it overwrites.
  uint8_t* chars = line.line->chars.data();
  const size_t max_cols = layout.MaxCols;
  // One or two bytes: stored one by one, which costs less than a call.
  for (size_t i = 0; i < line_end_.size(); ++i) chars[max_cols + 1 + i] = line_end_[i];
  WriteOutput(out_, std::string_view(reinterpret_cast<const char*>(chars + 1),
                                     max_cols + line_end_.size()));
}
