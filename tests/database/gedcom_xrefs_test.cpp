// Cross-references turned into numbers: which texts are found by their
// prefix and number rather than hashed, the number they hold, and that the
// same text always gets the same number, also when one table is taken into
// another.
#include "database/gedcom_xrefs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

constexpr size_t kRoom = 1 << 20;

// The number a direct table holds `text` by, nothing when it is hashed.
std::optional<uint32_t> DirectNumber(XrefTable& table, const std::string& text) {
  uint32_t direct_number = kNoXref;
  table.Intern(text, kRoom, direct_number);
  if (direct_number == kNoXref) return std::nullopt;
  return direct_number;
}

struct DirectCase {
  std::string text;
  std::optional<uint32_t> number;  // nothing: hashed
};

TEST(GedcomXrefsTest, WhichTextsAreFoundByTheirNumber) {
  const std::vector<DirectCase> cases = {
      // Prefixes of 0 to 5 bytes.
      {"7", 7u},
      {"I7", 7u},
      {"AB7", 7u},
      {"ABC7", 7u},
      {"ABCD7", 7u},
      {"ABCDE7", std::nullopt},
      {"ABCDEFGH7", std::nullopt},
      // No digits, or digits that are not the end.
      {"", std::nullopt},
      {"I", std::nullopt},
      {"IIII", std::nullopt},
      {"IIIII", std::nullopt},
      {"VOID", std::nullopt},
      {"I1X", std::nullopt},
      {"I1X2", std::nullopt},
      {"1A", std::nullopt},
      {"12AB", std::nullopt},
      // An @ anywhere.
      {"@", std::nullopt},
      {"@1", std::nullopt},
      {"I@1", std::nullopt},
      {"ABC@1", std::nullopt},
      {"I1@", std::nullopt},
      {"@I1@", std::nullopt},
      // Leading zeros: only a lone 0.
      {"0", 0u},
      {"I0", 0u},
      {"ABCD0", 0u},
      {"00", std::nullopt},
      {"I01", std::nullopt},
      {"I000", std::nullopt},
      {"I0262143", std::nullopt},
      {"I10", 10u},
      {"I100000", 100000u},
      // Six and seven digits, and the limit 262,144.
      {"123456", 123456u},
      {"I262143", 262143u},
      {"262143", 262143u},
      {"ABC262143", 262143u},
      {"ABCD262143", 262143u},
      {"I262144", std::nullopt},
      {"262144", std::nullopt},
      {"ABCD262144", std::nullopt},
      {"I999999", std::nullopt},
      {"I1000000", std::nullopt},
      {"1234567", std::nullopt},
      {"ABC1234567", std::nullopt},
      {"ABCD1234567", std::nullopt},
      {"ABCD12345", 12345u},
      // Bytes next to the digits, blanks, and bytes above ASCII.
      {"/1", 1u},
      {":1", 1u},
      {"I/1", 1u},
      {"/:/:9", 9u},
      {"I1/", std::nullopt},
      {"I1:", std::nullopt},
      {"I/", std::nullopt},
      {"I 1", 1u},
      {" 1", 1u},
      {"1 ", std::nullopt},
      {"\xFF" "12", 12u},
      {"\x80\x81\xFE\xFF" "3", 3u},
      {"\xC3\xA9" "44", 44u},
      {"\xC3\xA9" "4\xA9", std::nullopt},
      // NUL bytes.
      {"\0"s, std::nullopt},
      {"\0" "1"s, 1u},
      {"I\0" "1"s, 1u},
      {"\0\0\0\0" "5"s, 5u},
      {"\0\0\0\0\0" "5"s, std::nullopt},
      {"I1\0"s, std::nullopt},
      {"1\0" "2"s, std::nullopt},
      {"I262143\0"s, std::nullopt},
  };
  for (const DirectCase& c : cases) {
    XrefTable table;
    EXPECT_EQ(DirectNumber(table, c.text), c.number) << '"' << c.text << '"';
    // A pointer to it: found at once exactly when the text is direct, and
    // with the number the text gets.
    XrefTable pointers;
    const std::optional<uint32_t> direct = pointers.InternDirectPointer("@" + c.text + "@", kRoom);
    EXPECT_EQ(direct.has_value(), c.number.has_value()) << '"' << c.text << '"';
    if (direct) {
      EXPECT_EQ(pointers.Intern(c.text, kRoom), *direct) << '"' << c.text << '"';
    }
  }
}

TEST(GedcomXrefsTest, PointersThatAreNotFoundAtOnce) {
  const std::vector<std::string> values = {"", "@", "@@", "@@@", "I1", "@I1", "I1@", " @I1@", "@I1@ ", "@I@1@"};
  for (const std::string& value : values) {
    XrefTable table;
    EXPECT_EQ(table.InternDirectPointer(value, kRoom), std::nullopt) << '"' << value << '"';
  }
}

// The texts the reference says are direct, by their prefix (bytes and size)
// and number.
std::optional<std::pair<std::string, uint32_t>> ReferenceDirect(const std::string& text) {
  size_t digits_at = 0;
  while (digits_at < text.size() && !(text[digits_at] >= '0' && text[digits_at] <= '9')) {
    if (text[digits_at] == '@') return std::nullopt;
    ++digits_at;
  }
  if (digits_at > 4) return std::nullopt;
  const std::string digits = text.substr(digits_at);
  if (digits.empty() || digits.size() > 6 || (digits[0] == '0' && digits.size() > 1)) return std::nullopt;
  uint32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + static_cast<uint32_t>(c - '0');
  }
  if (number >= (1u << 18)) return std::nullopt;
  return std::make_pair(text.substr(0, digits_at), number);
}

// Short texts of bytes that sit next to the digits and the @, every one of
// them up to five bytes and many longer ones drawn at random.
std::vector<std::string> ManyTexts() {
  const std::string alphabet = "019/:@I\xFF"s + '\0';
  std::vector<std::string> texts = {""};
  for (size_t from = 0, size = 1; size <= 5; ++size) {
    const size_t to = texts.size();
    for (size_t i = from; i < to; ++i)
      for (char c : alphabet) texts.push_back(texts[i] + c);
    from = to;
  }
  std::mt19937 random(7);
  const std::string digits = "0123456789";
  for (int i = 0; i < 20000; ++i) {
    std::string text;
    const size_t prefix = random() % 6, numbers = random() % 9;
    for (size_t j = 0; j < prefix; ++j) text += alphabet[random() % alphabet.size()];
    for (size_t j = 0; j < numbers; ++j)
      text += random() % 16 == 0 ? alphabet[random() % alphabet.size()] : digits[random() % 10];
    texts.push_back(text);
  }
  return texts;
}

TEST(GedcomXrefsTest, DirectTextsAgreeWithTheirForm) {
  for (const std::string& text : ManyTexts()) {
    XrefTable table;
    const auto expected = ReferenceDirect(text);
    const std::optional<uint32_t> number = DirectNumber(table, text);
    ASSERT_EQ(number.has_value(), expected.has_value()) << testing::PrintToString(text);
    if (number) {
      ASSERT_EQ(*number, expected->second) << testing::PrintToString(text);
    }
  }
}

TEST(GedcomXrefsTest, TheSameTextAlwaysGetsTheSameNumber) {
  // One table for all: after four prefixes the others are hashed.
  const std::vector<std::string> texts = ManyTexts();
  XrefTable table;
  std::vector<uint32_t> first;
  std::set<uint32_t> given;
  for (const std::string& text : texts) {
    first.push_back(table.Intern(text, kRoom));
    given.insert(first.back());
  }
  EXPECT_EQ(given.size(), table.size());
  std::set<std::string> different(texts.begin(), texts.end());
  EXPECT_EQ(different.size(), table.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    ASSERT_EQ(table.Intern(texts[i], kRoom), first[i]) << testing::PrintToString(texts[i]);
    const std::optional<uint32_t> pointer = table.InternDirectPointer("@" + texts[i] + "@", kRoom);
    if (pointer) {
      ASSERT_EQ(*pointer, first[i]) << testing::PrintToString(texts[i]);
    }
  }
  // The prefix's size counts, not only its bytes.
  XrefTable sizes;
  EXPECT_NE(sizes.Intern("I1", kRoom), sizes.Intern("I\0" "1"s, kRoom));
  EXPECT_NE(sizes.Intern("1", kRoom), sizes.Intern("\0" "1"s, kRoom));
}

TEST(GedcomXrefsTest, NoNewNumbersBeyondTheLimit) {
  XrefTable table;
  EXPECT_EQ(table.Intern("I1", 2), 0u);
  EXPECT_EQ(table.Intern("X_Y", 2), 1u);
  EXPECT_EQ(table.Intern("I2", 2), kNoXref);
  EXPECT_EQ(table.InternDirectPointer("@I3@", 2), kNoXref);
  EXPECT_EQ(table.Intern("Z_Z", 2), kNoXref);
  EXPECT_EQ(table.Intern("I1", 2), 0u);
  EXPECT_EQ(table.InternDirectPointer("@I1@", 2), 0u);
}

}  // namespace
