#include "support/reference_gedcom/gedcom_dates.h"

#include <string>
#include <vector>

namespace reference_gedcom {

namespace {

constexpr const char* kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kLastDayOfMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

struct QualifierWord {
  const char* word;
  DateQualifier qualifier;
};
constexpr QualifierWord kQualifierWords[] = {
    {"ABT", DateQualifier::kCirca},     {"CAL", DateQualifier::kCirca},
    {"EST", DateQualifier::kEstimated}, {"BEF", DateQualifier::kBefore},
    {"AFT", DateQualifier::kAfter},
};

// The calendars whose dates the chart can place: GEDCOM 5.5 escapes and
// GEDCOM 7 words. Every other calendar (Hebrew, French, extensions) is
// written as an escape "@#D...@", a word of capitals or one beginning "_".
constexpr const char* kPlaceableCalendars[] = {"@#DGREGORIAN@", "@#DJULIAN@", "GREGORIAN",
                                               "JULIAN"};
constexpr const char* kOtherCalendarWords[] = {"HEBREW", "FRENCH_R"};
constexpr const char* kBeforeChristWords[] = {"B.C.", "BC", "BCE", "(B.C.)"};

// Above every year the packed form holds; longer numbers are not read on.
constexpr int kFarFuture = 99999;

using Tokens = std::vector<std::string>;

bool IsAnyOf(const std::string& token, const auto& words) {
  for (const char* word : words)
    if (token == word) return true;
  return false;
}

// The blank-separated words of `value`, upper-cased; a calendar escape with
// a blank inside ("@#DFRENCH R@") stays one word. Characters outside ASCII
// become DEL, which no keyword, month or number contains.
Tokens Tokenize(std::u32string_view value) {
  Tokens tokens;
  std::string current;
  for (char32_t c : value) {
    const bool blank = c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
    const bool in_escape = current.size() >= 2 && current.compare(0, 2, "@#") == 0 &&
                           (current.size() == 2 || current.back() != '@');
    if (blank && !in_escape) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
      continue;
    }
    if (blank) c = U' ';
    char ch = c < 0x80 ? static_cast<char>(c) : '\x7F';
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    current += ch;
  }
  if (!current.empty()) tokens.push_back(current);
  return tokens;
}

bool IsDigits(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int NumberOf(const std::string& digits) {
  int value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > kFarFuture) return kFarFuture;
  }
  return value;
}

int MonthNumber(const std::string& token) {
  for (int month = 0; month < 12; ++month)
    if (token == kMonthNames[month]) return month + 1;
  return 0;
}

// A year, or a dual year "1710/11", which stands for its first year: the
// year a double-dated date is charted at.
bool ParseYear(const std::string& token, int& year) {
  const size_t slash = token.find('/');
  const std::string first = token.substr(0, slash);
  if (!IsDigits(first)) return false;
  if (slash != std::string::npos) {
    const std::string second = token.substr(slash + 1);
    if (!IsDigits(second) || second.size() > 4) return false;
  }
  year = NumberOf(first);
  return true;
}

bool IsCalendar(const std::string& token) {
  return token.compare(0, 3, "@#D") == 0 || IsAnyOf(token, kPlaceableCalendars) ||
         IsAnyOf(token, kOtherCalendarWords) || (token.size() > 1 && token[0] == '_');
}

struct DatePart {
  int year = 0;
  int month = 0;
  int day = 0;
  bool placeable = true;  // false for another calendar or a year before Christ
};

// [calendar] [[day] month] year [B.C.], from token `at` on; `at` ends after it.
bool ParseDatePart(const Tokens& tokens, size_t& at, DatePart& part) {
  const size_t n = tokens.size();
  if (at < n && IsCalendar(tokens[at])) {
    if (!IsAnyOf(tokens[at], kPlaceableCalendars)) part.placeable = false;
    ++at;
  }
  if (at >= n) return false;
  if (int month = MonthNumber(tokens[at])) {
    if (at + 1 >= n || !ParseYear(tokens[at + 1], part.year)) return false;
    part.month = month;
    at += 2;
  } else if (IsDigits(tokens[at]) && tokens[at].size() <= 2 && at + 1 < n &&
             MonthNumber(tokens[at + 1]) != 0) {
    if (at + 2 >= n || !ParseYear(tokens[at + 2], part.year)) return false;
    part.month = MonthNumber(tokens[at + 1]);
    part.day = NumberOf(tokens[at]);
    // A day the month does not have leaves the month and year: stored, it
    // could read as one of the marks (31 APR is the mark of "before").
    if (part.day < 1 || part.day > kLastDayOfMonth[part.month - 1]) part.day = 0;
    at += 3;
  } else if (ParseYear(tokens[at], part.year)) {
    at += 1;
  } else {
    return false;
  }
  if (at < n && IsAnyOf(tokens[at], kBeforeChristWords)) {
    part.placeable = false;
    ++at;
  }
  return true;
}

// The date the value stands for, with its qualifier; the second date of a
// range only has to be one.
bool ParseDateValue(const Tokens& tokens, DatePart& date, DateQualifier& qualifier) {
  const size_t n = tokens.size();
  if (n == 0 || tokens[0][0] == '(') return false;  // nothing, or a phrase alone
  size_t at = 0;
  DatePart second;
  const std::string& first = tokens[0];
  qualifier = DateQualifier::kNone;
  for (const QualifierWord& word : kQualifierWords) {
    if (first != word.word) continue;
    qualifier = word.qualifier;
    return ParseDatePart(tokens, ++at, date) && at == n;
  }
  if (first == "BET") {
    qualifier = DateQualifier::kCirca;
    if (!ParseDatePart(tokens, ++at, date) || at >= n || tokens[at] != "AND") return false;
    return ParseDatePart(tokens, ++at, second) && at == n;
  }
  if (first == "FROM") {
    qualifier = DateQualifier::kCirca;
    if (!ParseDatePart(tokens, ++at, date)) return false;
    if (at == n) return true;
    if (tokens[at] != "TO") return false;
    return ParseDatePart(tokens, ++at, second) && at == n;
  }
  if (first == "TO") {
    qualifier = DateQualifier::kBefore;
    return ParseDatePart(tokens, ++at, date) && at == n;
  }
  if (first == "INT") {
    if (!ParseDatePart(tokens, ++at, date)) return false;
    return at == n || tokens[at][0] == '(';
  }
  return ParseDatePart(tokens, at, date) && at == n;
}

}  // namespace

std::optional<ImageDate> ParseGedcomDate(std::u32string_view value) {
  DatePart part;
  DateQualifier qualifier = DateQualifier::kNone;
  if (!ParseDateValue(Tokenize(value), part, qualifier) || !part.placeable) return std::nullopt;
  if (part.year < 0 || part.year > kLatestPackedYear) return std::nullopt;
  ImageDate date;
  date.year = part.year;
  date.qualifier = qualifier;
  if (qualifier == DateQualifier::kNone) {
    date.month = part.month;
    date.day = part.day;
  }
  return date;
}

}  // namespace reference_gedcom
