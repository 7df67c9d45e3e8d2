// Texts made XML character data for the picture: every byte of a name,
// date or place ends as well-formed UTF-8 text, what XML gives a meaning
// escaped, the bytes before and after it left as they were.
#include <gtest/gtest.h>

#include <string>

#include "chart/svg_chart_writer.h"

namespace {

std::string Utf8AsXml(std::string_view utf8) {
  SvgText out;
  out += "[";
  AppendXmlUtf8(out, utf8);
  out += "]";
  return std::string(out.view());
}

TEST(XmlText, Utf8TextIsCopiedWithWhatXmlCannotHoldEscapedOrReplaced) {
  const struct {
    const char* what;
    std::string utf8, xml;
  } cases[] = {
      {"plain", "Anna Lindqvist", "Anna Lindqvist"},
      {"empty", "", ""},
      {"the four escapes", "a&b<c>d\"e", "a&amp;b&lt;c&gt;d&quot;e"},
      {"only escapes", "&&\"", "&amp;&amp;&quot;"},
      {"letters of two, three and four bytes", "H\xC3\xA5kan \xE2\x82\xAC \xF0\x9F\x98\x80",
       "H\xC3\xA5kan \xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"a control", "a\x01z", "a\xEF\xBF\xBDz"},
      {"a tab and a line end", "a\tb\nc", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c"},
      {"DEL stays", "a\x7Fz", "a\x7Fz"},
      {"a lone continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
      {"a letter cut at the end", "ab\xC3", "ab\xEF\xBF\xBD"},
      {"a letter cut before a plain byte", "\xE2\x82z", "\xEF\xBF\xBD\xEF\xBF\xBDz"},
      {"a byte of no letter", "\xFF", "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Utf8AsXml(c.utf8), "[" + c.xml + "]");
  }
}

// A text longer than the room a part keeps, all of it escapes: the room
// made for it is the most it can become.
TEST(XmlText, ALongTextOfEscapesFindsItsRoom) {
  const std::string quotes(100000, '"');
  std::string expected = "[";
  for (size_t i = 0; i < quotes.size(); ++i) expected += "&quot;";
  expected += "]";
  EXPECT_EQ(Utf8AsXml(quotes), expected);
}

}  // namespace
