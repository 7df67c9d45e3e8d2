/*
 * Parses a chart with libxml2 and walks its tree once, copying what tests ask about into plain
 * strings and numbers. ParseSvg reads the root's own attributes and title, then hands the root to
 * Walk, which collects persons, ids, scripts and outside links in document order. Without libxml2
 * only the error text is filled in, so CanParseSvg tells a test beforehand whether a parse can
 * succeed.
 */
#include "support/svg_document.h"

#include <cstdio>
#include <cstring>

#ifdef KORVA_HAVE_LIBXML2
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

#ifdef KORVA_HAVE_LIBXML2
namespace {

// With no namespace given, only an attribute without one matches, which keeps href and xlink:href
// apart. A missing attribute and an empty one both come back as "".
std::string Attribute(xmlNode* node, const char* name, const char* ns = nullptr) {
  xmlChar* value = ns == nullptr ? xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name))
                                 : xmlGetNsProp(node, reinterpret_cast<const xmlChar*>(name),
                                                reinterpret_cast<const xmlChar*>(ns));
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  // libxml2 hands over a copy that the caller has to free.
  xmlFree(value);
  return text;
}

std::string Content(xmlNode* node) {
  xmlChar* value = xmlNodeGetContent(node);
  if (value == nullptr) return "";
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

bool Named(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

constexpr char kXlink[] = "http://www.w3.org/1999/xlink";

// Loops over siblings and recurses into children. Persons are descended into as well, so ids and
// links inside them are counted too.
void Walk(xmlNode* node, SvgDocument& doc) {
  for (; node != nullptr; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (Named(node, "script")) ++doc.scripts;
    // An element with both kinds of href to an outside target counts twice.
    for (const std::string& href : {Attribute(node, "href"), Attribute(node, "href", kXlink)})
      if (!href.empty() && href[0] != '#') ++doc.external_links;
    const std::string id = Attribute(node, "id");
    if (!id.empty()) doc.ids.push_back(id);
    const std::string classes = Attribute(node, "class");
    // The blank after "person" is part of the match, so a class attribute of just "person" is not
    // taken as one.
    if (Named(node, "g") && classes.rfind("person ", 0) == 0) {
      SvgPerson person;
      person.id = id;
      person.classes = classes;
      // "translate(12.5 40)" gives x 12.5 and y 40; whatever does not match leaves its coordinate
      // at 0.
      std::sscanf(Attribute(node, "transform").c_str(), "translate(%lf %lf)", &person.x,
                  &person.y);
      if (node->parent != nullptr && Named(node->parent, "a")) {
        person.link = Attribute(node->parent, "href");
      }
      // Looks at direct children only, and the last of a kind wins.
      for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (Named(child, "title")) person.title = Content(child);
        if (Named(child, "text")) person.text = Content(child);
        if (Named(child, "path")) person.marker = Attribute(child, "d");
        if (Named(child, "circle")) person.marker = "circle r=" + Attribute(child, "r");
      }
      doc.persons.push_back(person);
    }
    Walk(node->children, doc);
  }
}

}  // namespace
#endif

bool CanParseSvg() {
#ifdef KORVA_HAVE_LIBXML2
  return true;
#else
  return false;
#endif
}

SvgDocument ParseSvg(const std::string& bytes) {
  SvgDocument doc;
#ifdef KORVA_HAVE_LIBXML2
  // No network access, and errors go into the result instead of onto standard error.
  xmlDoc* parsed = xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "chart.svg",
                                 nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  if (parsed == nullptr) {
    const xmlError* error = xmlGetLastError();
    doc.error = error != nullptr && error->message != nullptr ? error->message : "not XML";
    return doc;
  }
  doc.parsed = true;
  xmlNode* root = xmlDocGetRootElement(parsed);
  if (root != nullptr) {
    doc.root = reinterpret_cast<const char*>(root->name);
    doc.version = Attribute(root, "version");
    // atof stops at the first character that is no number, so "800px" gives 800 and a missing
    // width gives 0.
    doc.width = std::atof(Attribute(root, "width").c_str());
    doc.height = std::atof(Attribute(root, "height").c_str());
    for (xmlNode* child = root->children; child != nullptr; child = child->next)
      if (Named(child, "title")) {
        doc.title = Content(child);
        break;
      }
    Walk(root, doc);
  }
  xmlFreeDoc(parsed);
#else
  doc.error = "built without libxml2";
#endif
  return doc;
}
