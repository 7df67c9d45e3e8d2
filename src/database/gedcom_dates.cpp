#include "database/gedcom_dates.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "database/gedcom_lines.h"
#include "platform/ascii_case.h"

namespace {

constexpr std::string_view kMonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr int kLastDayOfMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int kFebruary = 2;

struct QualifierWord {
  std::string_view word;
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
constexpr std::string_view kPlaceableCalendars[] = {"@#DGREGORIAN@", "@#DJULIAN@", "GREGORIAN",
                                                    "JULIAN"};
constexpr std::string_view kJulianCalendars[] = {"@#DJULIAN@", "JULIAN"};
constexpr std::string_view kOtherCalendarWords[] = {"HEBREW", "FRENCH_R"};
constexpr std::string_view kBeforeChristWords[] = {"B.C.", "BC", "BCE", "(B.C.)"};

// Above every year the packed form holds; longer numbers are not read on.
constexpr int kFarFuture = 99999;

// No date has more words than this; a phrase after INT may, and only its
// first word matters.
constexpr size_t kMostKeptWords = 16;


// `token` equals the capitals of `word`, case ignored.
bool Is(std::string_view token, std::string_view word) {
  if (token.size() != word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (AsciiUpper(token[i]) != word[i]) return false;
  return true;
}

bool StartsWith(std::string_view token, std::string_view word) {
  return token.size() >= word.size() && Is(token.substr(0, word.size()), word);
}

template <typename Words>
bool IsAnyOf(std::string_view token, const Words& words) {
  for (std::string_view word : words)
    if (Is(token, word)) return true;
  return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The blank-separated words of a value, in place; a calendar escape with a
// blank inside ("@#DFRENCH R@") stays one word.
struct Tokens {
  std::string_view kept[kMostKeptWords];
  size_t count = 0;  // all of them, kept or not
  // The word at `at`, or nothing past the words kept.
  std::string_view operator[](size_t at) const { return at < kMostKeptWords ? kept[at] : ""; }
};

void Tokenize(std::string_view value, Tokens& tokens) {
  size_t i = 0;
  const size_t n = value.size();
  while (i < n) {
    while (i < n && IsBlank(value[i])) ++i;
    if (i >= n) break;
    const size_t start = i;
    const bool escape = value.substr(start, 2) == "@#";
    while (i < n) {
      const bool in_escape = escape && i - start >= 2 && (i - start == 2 || value[i - 1] != '@');
      if (IsBlank(value[i]) && !in_escape) break;
      ++i;
    }
    if (tokens.count < kMostKeptWords) tokens.kept[tokens.count] = value.substr(start, i - start);
    ++tokens.count;
  }
}

bool IsDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int NumberOf(std::string_view digits) {
  int value = 0;
  for (char c : digits) {
    value = value * 10 + (c - '0');
    if (value > kFarFuture) return kFarFuture;
  }
  return value;
}

// Three capitals as one number, for comparing month names at once.
constexpr uint32_t Key3(char a, char b, char c) {
  return uint32_t{static_cast<uint8_t>(a)} | uint32_t{static_cast<uint8_t>(b)} << 8 |
         uint32_t{static_cast<uint8_t>(c)} << 16;
}

constexpr std::array<uint32_t, 12> kMonthKeys = [] {
  std::array<uint32_t, 12> keys{};
  for (size_t m = 0; m < 12; ++m)
    keys[m] = Key3(kMonthNames[m][0], kMonthNames[m][1], kMonthNames[m][2]);
  return keys;
}();

// Month names are looked up by a hash of their key that gives the twelve
// names twelve different slots of sixteen.
constexpr uint32_t kMonthHashFactor = 26576;
constexpr size_t MonthSlot(uint32_t key) { return (key * kMonthHashFactor) >> 28; }

constexpr std::array<uint8_t, 16> kMonthOfSlot = [] {
  std::array<uint8_t, 16> months{};
  for (size_t m = 0; m < 12; ++m) months[MonthSlot(kMonthKeys[m])] = static_cast<uint8_t>(m + 1);
  return months;
}();
static_assert(
    [] {
      for (size_t m = 0; m < 12; ++m)
        if (kMonthOfSlot[MonthSlot(kMonthKeys[m])] != m + 1) return false;
      return true;
    }(),
    "every month name has a slot of its own");

// The key of the month of each slot; one no three bytes have for a slot
// without a month.
constexpr std::array<uint32_t, 16> kMonthKeyOfSlot = [] {
  std::array<uint32_t, 16> keys{};
  for (size_t slot = 0; slot < 16; ++slot)
    keys[slot] = kMonthOfSlot[slot] != 0 ? kMonthKeys[kMonthOfSlot[slot] - 1] : ~uint32_t{0};
  return keys;
}();

int MonthNumber(std::string_view token) {
  if (token.size() != 3) return 0;
  const uint32_t key = Key3(AsciiUpper(token[0]), AsciiUpper(token[1]), AsciiUpper(token[2]));
  const int month = kMonthOfSlot[MonthSlot(key)];
  return month != 0 && kMonthKeys[month - 1] == key ? month : 0;
}

// A year, or a dual year "1710/11", which stands for its first year: the
// year a double-dated date is charted at. `dual` tells which.
bool ParseYear(std::string_view token, int& year, bool& dual) {
  const size_t slash = token.find('/');
  const std::string_view first = token.substr(0, slash);
  if (!IsDigits(first)) return false;
  dual = slash != std::string_view::npos;
  if (dual) {
    const std::string_view second = token.substr(slash + 1);
    if (!IsDigits(second) || second.size() > 4) return false;
  }
  year = NumberOf(first);
  return true;
}

bool IsCalendar(std::string_view token) {
  return StartsWith(token, "@#D") || IsAnyOf(token, kPlaceableCalendars) ||
         IsAnyOf(token, kOtherCalendarWords) || (token.size() > 1 && token[0] == '_');
}

bool IsLeapYear(int year, bool julian) {
  if (julian) return year % 4 == 0;
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// `day`, or 0 when the month of that year does not have it: stored, such a
// day could read as one of the marks (31 APR is the mark of "before").
// (Inlined: the common date's reading calls it for every date.)
[[gnu::always_inline]] inline int DayOfMonth(int day, int month, int year, bool julian) {
  if (day < 1 || day > kLastDayOfMonth[month - 1]) return 0;
  if (month == kFebruary && day == 29 && !IsLeapYear(year, julian)) return 0;
  return day;
}

struct DatePart {
  int year = 0;
  int month = 0;
  int day = 0;
  bool placeable = true;  // false for another calendar or a year before Christ
};

// [calendar] [[day] month] year [B.C.], from token `at` on; `at` ends after it.
bool ParseDatePart(const Tokens& tokens, size_t& at, DatePart& part) {
  const size_t n = tokens.count;
  bool julian = false;
  if (at < n && IsCalendar(tokens[at])) {
    if (!IsAnyOf(tokens[at], kPlaceableCalendars)) part.placeable = false;
    julian = IsAnyOf(tokens[at], kJulianCalendars);
    ++at;
  }
  if (at >= n) return false;
  bool dual = false;
  if (int month = MonthNumber(tokens[at])) {
    if (at + 1 >= n || !ParseYear(tokens[at + 1], part.year, dual)) return false;
    part.month = month;
    at += 2;
  } else if (IsDigits(tokens[at]) && tokens[at].size() <= 2 && at + 1 < n &&
             MonthNumber(tokens[at + 1]) != 0) {
    if (at + 2 >= n || !ParseYear(tokens[at + 2], part.year, dual)) return false;
    part.month = MonthNumber(tokens[at + 1]);
    // A day the month does not have leaves the month and year. A dual
    // year's February is that of its second year, 1703/04 being 1704 from
    // January on.
    part.day = DayOfMonth(NumberOf(tokens[at]), part.month, part.year + dual, julian);
    at += 3;
  } else if (ParseYear(tokens[at], part.year, dual)) {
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
  const size_t n = tokens.count;
  if (n == 0 || tokens[0][0] == '(') return false;  // nothing, or a phrase alone
  size_t at = 0;
  DatePart second;
  const std::string_view first = tokens[0];
  qualifier = DateQualifier::kNone;
  for (const QualifierWord& word : kQualifierWords) {
    if (!Is(first, word.word)) continue;
    qualifier = word.qualifier;
    return ParseDatePart(tokens, ++at, date) && at == n;
  }
  if (Is(first, "BET")) {
    qualifier = DateQualifier::kCirca;
    if (!ParseDatePart(tokens, ++at, date) || at >= n || !Is(tokens[at], "AND")) return false;
    return ParseDatePart(tokens, ++at, second) && at == n;
  }
  if (Is(first, "FROM")) {
    qualifier = DateQualifier::kCirca;
    if (!ParseDatePart(tokens, ++at, date)) return false;
    if (at == n) return true;
    if (!Is(tokens[at], "TO")) return false;
    return ParseDatePart(tokens, ++at, second) && at == n;
  }
  if (Is(first, "TO")) {
    qualifier = DateQualifier::kBefore;
    return ParseDatePart(tokens, ++at, date) && at == n;
  }
  if (Is(first, "INT")) {
    if (!ParseDatePart(tokens, ++at, date)) return false;
    return at == n || tokens[at].substr(0, 1) == "(";
  }
  return ParseDatePart(tokens, at, date) && at == n;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the run of at most `most` digits at `at`, `at` moved past
// it; false when there is none or it is longer.
bool ReadDigits(std::string_view value, size_t& at, size_t most, int& number) {
  const size_t start = at;
  number = 0;
  while (at < value.size() && IsDigit(value[at])) {
    if (at - start == most) return false;
    number = number * 10 + (value[at++] - '0');
  }
  return at > start;
}

// The month whose name is the three letters at `at` followed by a blank, `at`
// moved past them; 0 for none.
int ReadMonth(std::string_view value, size_t& at) {
  if (at + 4 > value.size() || value[at + 3] != ' ') return 0;
  const int month = MonthNumber(value.substr(at, 3));
  if (month != 0) at += 4;
  return month;
}

// The day, month and year digits of the form most dates have, "12 MAR 1950"
// or "2 MAR 1950", with a dual year "1710/11" or not, read at their fixed
// places: the digits and blanks checked and the numbers made eight bytes at
// once. False for any other form, and for a year past the packed form's
// (`too_late` then set). Only ASCII is ever taken for it.
struct DayMonthYear {
  int decade, year_of_decade;  // the year's first three digits and its last
  int month, day;              // the day 0 when the month does not have it
  int year() const { return decade * 10 + year_of_decade; }
};
// (Inlined: it is most of what the importer does with a date.)
[[gnu::always_inline]] inline bool ReadDayMonthYear(std::string_view value, DayMonthYear& date,
                                                bool& too_late) {
  static_assert(std::endian::native == std::endian::little, "the first byte is the lowest");
  constexpr uint64_t kEveryByte = 0x0101010101010101u;
  const size_t n = value.size();
  // The length without "/11": 10 or 11, by the length of the day.
  const bool dual = n >= 13;
  const size_t core = dual ? n - 3 : n;
  if (core - 10 > 1) return false;
  const char* const v = value.data();
  uint64_t month_year;  // "MAR 1950"
  std::memcpy(&month_year, v + core - 8, sizeof month_year);
  uint32_t front;  // "12 M" or "2 MA"
  std::memcpy(&front, v, sizeof front);
  const bool two_digit_day = core == 11;
  // The four digits of the year, then those of the day (one of them "0" in
  // front), then the two of a dual year's second one or two more "0".
  const uint32_t day_digits = two_digit_day ? (front & 0xFFFF) : ('0' | (front & 0xFF) << 8);
  uint16_t second = 0x3030;
  if (dual) {
    if (v[core] != '/') return false;
    std::memcpy(&second, v + core + 1, sizeof second);
  }
  const uint64_t digits =
      (month_year >> 32) | uint64_t{day_digits} << 32 | uint64_t{second} << 48;
  // Digits are 0x30 to 0x39: without the 0x30 they are 0 to 9, which stay
  // below 16 with 6 added (any other byte is 16 or more at one of the two).
  const uint64_t numbers = digits ^ kEveryByte * '0';
  if (((numbers | (numbers + kEveryByte * 6)) & kEveryByte * 0xF0) != 0 ||
      ((month_year >> 24) & 0xFF) != ' ' || ((front >> (two_digit_day ? 16 : 8)) & 0xFF) != ' ')
    return false;
  // A letter and its small letter differ in bit 5 alone; the month names
  // are capitals.
  const uint32_t key = static_cast<uint32_t>(month_year) & 0xDFDFDFu;
  const size_t slot = MonthSlot(key);
  if (kMonthKeyOfSlot[slot] != key) return false;
  const int month = kMonthOfSlot[slot];
  // Each byte ten times its digit and the next digit added: the first,
  // third and fifth bytes then hold the numbers of two digits each.
  const uint64_t pairs = numbers * 10 + (numbers >> 8);
  // The decade and the year within it as the packed form keeps them.
  const int decade = static_cast<int>((pairs & 0xFF) * 10 + ((numbers >> 16) & 0xFF));
  const int year_of_decade = static_cast<int>((numbers >> 24) & 0xFF);
  const int year = decade * 10 + year_of_decade;
  if (year > kLatestPackedYear) {
    too_late = true;
    return false;
  }
  // A dual year's February is that of its second year, 1703/04 being 1704
  // from January on.
  const int day = static_cast<int>((pairs >> 32) & 0xFF);
  date = DayMonthYear{decade, year_of_decade, month, DayOfMonth(day, month, year + dual, false)};
  return true;
}

bool ParseDayMonthYear(std::string_view value, ImageDate& date) {
  DayMonthYear read;
  bool too_late = false;
  if (!ReadDayMonthYear(value, read, too_late)) return false;
  date = ImageDate{read.year(), read.month, read.day, DateQualifier::kNone};
  return true;
}

// The forms nearly every date has, read straight as the general reading
// reads them: "12 MAR 1950", "MAR 1950" and "1950", a dual year "1710/11" in
// each, and ABT, CAL, EST, BEF or AFT before one, all with single blanks.
// False for any other form or a year past the packed form's.
bool ParseCommonDate(std::string_view value, ImageDate& date) {
  size_t at = 0;
  DateQualifier qualifier = DateQualifier::kNone;
  if (value.size() > 4 && value[3] == ' ') {
    const uint32_t key = Key3(AsciiUpper(value[0]), AsciiUpper(value[1]), AsciiUpper(value[2]));
    for (const QualifierWord& word : kQualifierWords) {
      if (Key3(word.word[0], word.word[1], word.word[2]) != key) continue;
      qualifier = word.qualifier;
      at = 4;
      break;
    }
  }
  int day = 0, month = 0, year = 0;
  if (at < value.size() && IsDigit(value[at])) {
    // A day of one or two digits when a month follows, else the year.
    size_t after = at;
    int number = 0;
    if (ReadDigits(value, after, 4, number) && after - at <= 2 && after < value.size() &&
        value[after] == ' ') {
      ++after;
      month = ReadMonth(value, after);
      if (month == 0) return false;
      day = number;
      at = after;
    }
  } else {
    month = ReadMonth(value, at);
    if (month == 0) return false;
  }
  if (!ReadDigits(value, at, 4, year)) return false;
  bool dual = false;
  if (at < value.size() && value[at] == '/') {
    int second = 0;
    if (!ReadDigits(value, ++at, 4, second)) return false;
    dual = true;
  }
  if (at != value.size() || year > kLatestPackedYear) return false;
  date = ImageDate{};
  date.year = year;
  date.qualifier = qualifier;
  if (qualifier == DateQualifier::kNone) {
    date.month = month;
    // A dual year's February is that of its second year, 1703/04 being 1704
    // from January on.
    date.day = month != 0 && day != 0 ? DayOfMonth(day, month, year + dual, false) : 0;
  }
  return true;
}

// Any other value, read word by word.
std::optional<ImageDate> ParseDateWords(std::string_view value) {
  Tokens tokens;
  Tokenize(value, tokens);
  DatePart part;
  DateQualifier qualifier = DateQualifier::kNone;
  if (!ParseDateValue(tokens, part, qualifier) || !part.placeable) return std::nullopt;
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

}  // namespace

std::optional<ImageDate> ParseGedcomDateBytes(std::string_view value) {
  if (ImageDate common; ParseDayMonthYear(value, common) || ParseCommonDate(value, common))
    return common;
  return ParseDateWords(value);
}

bool PackCommonGedcomDate(std::string_view value, std::array<uint8_t, 3>& packed,
                          bool* too_late) {
  DayMonthYear read;
  bool late = false;
  const bool common = ReadDayMonthYear(value, read, late);
  if (!common && value.size() == 4 && IsDigits(value)) {
    // A year alone, "1950", as many a marriage is dated.
    ImageDate year;
    year.year = ((value[0] - '0') * 10 + (value[1] - '0')) * 100 + (value[2] - '0') * 10 +
                (value[3] - '0');
    late = year.year > kLatestPackedYear;
    if (too_late != nullptr) *too_late = late;
    if (late) return false;
    packed = PackImageDate(year);
    return true;
  }
  if (too_late != nullptr) *too_late = late;
  if (!common) return false;
  packed = PackDecadeDate(read.decade, read.year_of_decade, read.month, read.day);
  return true;
}

GedcomDateRead ReadGedcomDate(std::string_view value, ImageDate& date) {
  if (ParseDayMonthYear(value, date)) return GedcomDateRead::kDate;
  if (!IsAsciiText(value)) return GedcomDateRead::kNotAscii;
  if (ParseCommonDate(value, date)) return GedcomDateRead::kDate;
  const std::optional<ImageDate> parsed = ParseDateWords(value);
  if (!parsed) return GedcomDateRead::kNoDate;
  date = *parsed;
  return GedcomDateRead::kDate;
}

std::optional<ImageDate> ParseGedcomDate(std::u32string_view value) {
  // Characters outside ASCII become DEL, which no keyword, month or number
  // contains.
  std::string bytes;
  bytes.reserve(value.size());
  for (char32_t c : value) bytes += c < 0x80 ? static_cast<char>(c) : '\x7F';
  return ParseGedcomDateBytes(bytes);
}
