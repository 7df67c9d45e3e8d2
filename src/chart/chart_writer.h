// The seam between the chart engine and what it writes: the engine hands
// each part of the chart over as what it is (the heading, the year scale,
// and for each chart line its label, the persons placed on it and the
// connection marks, beside the characters the text chart prints), and a
// writer turns it into a text chart or a picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/chart_state.h"
#include "database/records.h"
#include "settings/settings.h"

// The first line of a chart.
struct ChartHeading {
  std::string_view printer_init;  // bytes for the printer, ahead of everything
  std::string_view text;          // the program, the database, the root's whole name
  std::string_view utf8;          // the same in UTF-8, the name as the file writes it
};

// A writer gets the chart part by part, in the order it reads: the heading,
// a year scale, chart lines, a year scale again (or, for a chart left
// unfinished, only End).
class ChartWriter {
 public:
  virtual ~ChartWriter() = default;
  // Whether the lines should carry what the text alone does not show (the
  // date qualifiers, texts overwritten by later ones); the text writer
  // needs none of it and so costs the chart nothing more.
  virtual bool WantsDetails() const { return false; }
  virtual void Heading(const ChartHeading& heading) = 0;
  // The four-line scale of `layout`'s decade years.
  virtual void YearScale(const ChartLayout& layout) = 0;
  // One chart line; see ChartLineContent.
  virtual void Line(const ChartLayout& layout, ChartLineContent& line) = 0;
  // Nothing more comes: the chart is complete, or stopped unfinished.
  virtual void End() = 0;
};
