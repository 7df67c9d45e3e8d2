// An SVG picture the program wrote, parsed as XML (libxml2): whether it is
// well-formed, its size and title, and each person element with where it
// stands, its classes, its tooltip, its text and the link around it.
#pragma once

#include <string>
#include <vector>

struct SvgPerson {
  std::string id;
  std::string classes;  // the class attribute: "person dated", "person estimated repeat"
  double x = 0, y = 0;  // from its translate(x y)
  std::string title;    // the tooltip
  std::string text;     // the text beside the marker
  std::string marker;   // the marker's path, or "circle r=..."
  std::string link;     // the href of an <a> around it, "" when none
};

struct SvgDocument {
  bool parsed = false;  // false: not well-formed XML; `error` says why
  std::string error;
  std::string root;     // the root element's name
  std::string version;  // its version attribute
  double width = 0, height = 0;
  std::string title;    // the picture's own title
  std::vector<SvgPerson> persons;
  int scripts = 0;            // <script> elements
  int external_links = 0;     // href or xlink:href not starting with '#'
  std::vector<std::string> ids;  // every id attribute
};

// False when the tests were built without libxml2.
bool CanParseSvg();
SvgDocument ParseSvg(const std::string& bytes);
