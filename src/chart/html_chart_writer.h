// The chart as one self-contained HTML page to explore in a browser: the
// chart's lines and persons go into the page as data, as the chart is
// drawn (nothing of it is held but the line at hand), and the page's own
// script draws the part in view with the picture's shapes, and lets one
// zoom, pan, find a person, read his record and print the chart. No
// script, style or font comes from outside, and the page asks for nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "chart/chart_writer.h"
#include "chart/person_texts.h"
#include "chart/svg_chart_writer.h"
#include "chart/svg_text.h"
#include "database/database_file.h"
#include "platform/output_file.h"
#include "settings/settings.h"

class HtmlChartWriter : public ChartWriter {
 public:
  // The records of the persons drawn are read again from `db` for what the
  // page tells of them.
  HtmlChartWriter(OutputFile& out, const Database& db, const GedcomSource& source,
                  const Settings& settings);

  bool WantsDetails() const override { return true; }
  void Heading(const ChartHeading& heading) override;
  void YearScale(const ChartLayout& layout) override;
  void Line(const ChartLayout& layout, ChartLineContent& line) override;
  void End() override;

 private:
  void Flush();

  OutputFile& out_;
  const Database& db_;
  const GedcomSource& source_;
  const Settings& settings_;
  SvgText text_;
  SvgText runs_, connections_;  // the strokes of the line at hand
  CoupleWeddings weddings_;
  LinePersons persons_;  // of the line at hand
  LineMarks marks_;
  uint32_t lines_ = 0;
  // The characters of the names written, for the page's folding of what is
  // typed into its find box.
  std::unordered_set<char32_t> name_letters_;
  std::string folded_;  // a folded name's UTF-8, made in place for each person
  bool began_ = false;
  bool ended_ = false;
};

// A name folded as the find box folds what is typed (FoldedUtf8), in UTF-8,
// made in `folded`: a name of ASCII alone (most are) is its small letters,
// made without the general folding's code points.
void FoldNameUtf8(std::string_view utf8, std::string& folded);

// Appends code page 437 text to `out` as a JSON string in UTF-8, quotes
// included; <, > and & are written as escapes, so that the text can stand
// inside the page's script element whatever it holds.
void AppendJsonString(SvgText& out, std::string_view cp437);
