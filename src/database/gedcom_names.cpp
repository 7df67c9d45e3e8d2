#include "database/gedcom_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "database/names.h"
#include "platform/cp437.h"

namespace {

constexpr size_t kMostParts = 5;
// The words of one piece that are looked at: for the five parts, where a
// longer name is cut anyway, and for the whole name.
constexpr size_t kMostWords = 16;
constexpr size_t kMostWholeWords = 128;

template <typename Char>
using Text = std::basic_string_view<Char>;

// The words are views into the text, left unset beyond those kept: a name
// is coded for every individual, and most have two or three words.
template <typename Char, size_t kMost = kMostWords>
struct Words {
  struct Kept {
    const Char* data;
    size_t size;
    Kept& operator=(Text<Char> word) {
      data = word.data(), size = word.size();
      return *this;
    }
    operator Text<Char>() const { return {data, size}; }
  };
  Kept kept[kMost];
  size_t count = 0;  // all of them, kept or not

  void Add(Text<Char> word) {
    if (count < kMost) kept[count] = word;
    ++count;
  }
  void DropFront(size_t n) { Drop(0, n); }
  // The n words from `at` on.
  void Drop(size_t at, size_t n) {
    for (size_t i = at + n; i < std::min(count, kMost); ++i) kept[i - n] = kept[i];
    count -= n;
  }
};

template <typename Char>
bool IsSeparator(Char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',' || c == '/' ||
         static_cast<char32_t>(c) == U'\u00A0';
}

template <typename Char>
bool IsMark(Char c) {
  if constexpr (sizeof(Char) == 1) {
    return false;
  } else {
    return IsCombiningMark(c);
  }
}

template <typename Char>
bool OnlyMarks(Text<Char> word) {
  for (Char c : word)
    if (!IsMark(c)) return false;
  return true;
}

// A word of nothing but underscores ("/_____/", a surname not known) is no
// name: an underscore only joins the words of one name.
template <typename Char>
bool OnlyUnderscores(Text<Char> word) {
  for (Char c : word)
    if (c != '_') return false;
  return true;
}

template <typename Char, size_t kMost>
void AppendWords(Text<Char> text, Words<Char, kMost>& words) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsSeparator(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    if (i == start) break;
    const Text<Char> word = text.substr(start, i - start);
    // A diacritic with no letter under it (a lone mark, or one written on a
    // blank) makes no word of its own.
    if (!OnlyMarks(word) && !OnlyUnderscores(word)) words.Add(word);
  }
}

template <typename Char>
bool Opens(Text<Char> word) {
  return word.front() == '"' || static_cast<char32_t>(word.front()) == U'\u201C';
}
template <typename Char>
bool Closes(Text<Char> word) {
  return word.back() == '"' || static_cast<char32_t>(word.back()) == U'\u201D';
}

// Without the nickname in quotes: from a word that opens a quote to the word
// that closes it.
template <typename Char, size_t kMost>
void DropNicknames(Words<Char, kMost>& words) {
  const size_t n = std::min(words.count, kMost);
  bool quoted = false;
  for (size_t i = 0; i < n; ++i) quoted = quoted || Opens(Text<Char>(words.kept[i]));
  if (!quoted) return;
  Words<Char, kMost> kept;
  for (size_t i = 0; i < n; ++i) {
    const Text<Char> word = words.kept[i];
    if (!Opens(word)) {
      kept.Add(word);
      continue;
    }
    size_t end = i;
    while (end < n && !(Closes(Text<Char>(words.kept[end])) && (end > i || word.size() > 1)))
      ++end;
    if (end == n) {
      end = i;  // a quote never closed: only its own word
    }
    i = end;
  }
  // Only the words kept are copied: the rest of the table is never set.
  for (size_t i = 0; i < std::min(kept.count, kMost); ++i) words.kept[i] = kept.kept[i];
  words.count = kept.count + (words.count - n);
}

template <typename Char, size_t kMost>
bool SameWords(const Words<Char, kMost>& words, size_t at, const Words<Char, kMost>& other) {
  if (other.count == 0 || other.count > kMost || at + other.count > words.count ||
      at + other.count > kMost)
    return false;
  for (size_t i = 0; i < other.count; ++i)
    if (Text<Char>(words.kept[at + i]) != Text<Char>(other.kept[i])) return false;
  return true;
}

// The code of each mask of surname parts, by the mask; 0 for a mask that
// marks no run of parts.
constexpr std::array<uint8_t, 32> kNameOrderOfMask = [] {
  std::array<uint8_t, 32> codes{};
  for (uint8_t code = 15; code > 0; --code) codes[kNameOrderMasks[code]] = code;
  return codes;
}();

// The counts of given-name, surname and suffix words that fit the five
// parts: the suffix is cut first, then the given names down to the first
// (the one the chart shows), then the surname.
void CutToFiveParts(size_t& given, size_t& surname, size_t& suffix) {
  while (given + surname + suffix > kMostParts) {
    if (suffix > 0) {
      --suffix;
    } else if (given > 1) {
      --given;
    } else {
      --surname;
    }
  }
}

// The code whose mask marks parts `first` to `last` (1-based) as the surname.
uint8_t NameOrderOf(size_t first, size_t last) {
  uint8_t mask = 0;
  for (size_t part = first; part <= last; ++part) mask |= static_cast<uint8_t>(1 << (5 - part));
  return kNameOrderOfMask[mask];
}

template <typename Char>
struct NameTexts {
  Text<Char> name, given, surname, prefix, suffix;
};

// The words of a name sorted into given names, surname and suffix, as the
// NAME value and the pieces below it give them. Held in place: the three
// point into the words kept.
template <typename Char, size_t kMost>
struct SortedWords {
  Words<Char, kMost> before, between, after, given_piece, surname_piece, suffix_piece;
  Words<Char, kMost>* given = &before;
  const Words<Char, kMost>* surname = &between;
  const Words<Char, kMost>* suffix = &after;
  bool surname_first = false;  // the given names follow the slashes
  SortedWords() = default;
  SortedWords(const SortedWords&) = delete;
};

template <typename Char, size_t kMost>
void SortNameWords(const NameTexts<Char>& texts, SortedWords<Char, kMost>& words) {
  const Text<Char> value = texts.name;
  const size_t slash = value.find('/');
  const bool slashed = slash != Text<Char>::npos;
  auto& before = words.before;
  if (slashed) {
    const size_t closing = value.find('/', slash + 1);
    AppendWords(value.substr(0, slash), before);
    AppendWords(value.substr(slash + 1, closing == Text<Char>::npos ? Text<Char>::npos
                                                                     : closing - slash - 1),
                words.between);
    if (closing != Text<Char>::npos) AppendWords(value.substr(closing + 1), words.after);
  } else {
    AppendWords(value, before);
  }

  const bool pieces = !texts.given.empty() || !texts.surname.empty() || !texts.prefix.empty() ||
                      !texts.suffix.empty();
  if (pieces) {
    Words<Char, kMost> prefix_piece;
    AppendWords(texts.given, words.given_piece);
    AppendWords(texts.surname, words.surname_piece);
    AppendWords(texts.prefix, prefix_piece);
    AppendWords(texts.suffix, words.suffix_piece);
    const auto& suffix_piece = words.suffix_piece;
    const auto& surname_piece = words.surname_piece;
    // The value's own words, without those that the pieces say are no given
    // names: the prefix in front, and without slashes the suffix and the
    // surname behind.
    if (SameWords(before, 0, prefix_piece)) before.DropFront(prefix_piece.count);
    if (!slashed && before.count >= suffix_piece.count &&
        SameWords(before, before.count - suffix_piece.count, suffix_piece))
      before.count -= suffix_piece.count;
    if (!slashed && before.count >= surname_piece.count &&
        SameWords(before, before.count - surname_piece.count, surname_piece))
      before.count -= surname_piece.count;
    // The given names that GIVN names after the slashes ("/Liu/ Qin",
    // surname first) are no suffix.
    if (slashed && words.given_piece.count > 0) {
      for (size_t at = 0; at + words.given_piece.count <= words.after.count; ++at) {
        if (!SameWords(words.after, at, words.given_piece)) continue;
        words.after.Drop(at, words.given_piece.count);
        words.surname_first = before.count == 0;
        break;
      }
    }
    if (!texts.given.empty()) words.given = &words.given_piece;
    if (!texts.surname.empty()) words.surname = &words.surname_piece;
    if (words.after.count == 0) words.suffix = &words.suffix_piece;
  }
  DropNicknames(*words.given);
}

template <typename Char>
void CodeNameTexts(const NameTexts<Char>& texts, CodedNameParts& out) {
  SortedWords<Char, kMostWords> words;
  SortNameWords(texts, words);
  const Words<Char>* given = words.given;
  const Words<Char>* surname = words.surname;
  const Words<Char>* suffix = words.suffix;
  size_t g = given->count, s = surname->count, x = suffix->count;
  CutToFiveParts(g, s, x);
  size_t part = 0;
  for (size_t i = 0; i < g; ++i) CodeName(given->kept[i], out.parts[part++]);
  for (size_t i = 0; i < s; ++i) CodeName(surname->kept[i], out.parts[part++]);
  for (size_t i = 0; i < x; ++i) CodeName(suffix->kept[i], out.parts[part++]);
  for (; part < kMostParts; ++part) out.parts[part].size = 0;
  out.name_order = s > 0 ? NameOrderOf(g + 1, g + s) : 0;
}

// A name all in ASCII reads the same in every set: it is not decoded,
// unless it has a doubled "@", which stands for one.
bool IsAsciiName(const GedcomNameLines& lines) {
  const std::string_view pieces[] = {lines.name, lines.given, lines.surname, lines.prefix,
                                     lines.suffix};
  for (std::string_view piece : pieces) {
    if (!IsAsciiText(piece)) return false;
    if (piece.find('@') != std::string_view::npos && piece.find("@@") != std::string_view::npos)
      return false;
  }
  return true;
}

// Each "@@" from `from` on as one "@".
void CollapseDoubledAts(std::u32string& text, size_t from) {
  size_t to = from;
  for (size_t i = from; i < text.size(); ++i) {
    if (text[i] == U'@' && i + 1 < text.size() && text[i + 1] == U'@') ++i;
    text[to++] = text[i];
  }
  text.resize(to);
}

NameTexts<char> AsciiNameTexts(const GedcomNameLines& lines) {
  return NameTexts<char>{lines.name, lines.given, lines.surname, lines.prefix, lines.suffix};
}

// The texts decoded one after the other into `scratch`, then seen in place.
NameTexts<char32_t> DecodedNameTexts(const GedcomNameLines& lines, GedcomCharset charset,
                                     std::u32string& scratch) {
  scratch.clear();
  size_t ends[5];
  const std::string_view pieces[5] = {lines.name, lines.given, lines.surname, lines.prefix,
                                      lines.suffix};
  for (size_t i = 0; i < 5; ++i) {
    const size_t start = scratch.size();
    AppendGedcomText(pieces[i], charset, scratch);
    CollapseDoubledAts(scratch, start);
    ends[i] = scratch.size();
  }
  const std::u32string_view all = scratch;
  Text<char32_t> texts[5];
  for (size_t i = 0, start = 0; i < 5; start = ends[i], ++i)
    texts[i] = all.substr(start, ends[i] - start);
  return NameTexts<char32_t>{texts[0], texts[1], texts[2], texts[3], texts[4]};
}

// What each byte is to the one-pass reading of a plain name: a separator,
// a slash, a quote (which may open a nickname: the general reading takes
// it, and so it takes an underscore and "@", which may make a word no name
// or stand doubled for one "@"), a byte above 0x7F, else the stored byte of
// a letter, which is above all four.
constexpr uint8_t kSeparatorByte = 0, kSlashByte = 1, kQuoteByte = 2, kHighByte = 3;
constexpr std::array<uint8_t, 256> kPlainNameBytes = [] {
  std::array<uint8_t, 256> bytes{};
  for (size_t c = 0; c < 0x80; ++c) bytes[c] = AsciiWordCode(static_cast<uint8_t>(c));
  for (const char c : {' ', '\t', '\n', '\r', ','}) bytes[static_cast<uint8_t>(c)] = kSeparatorByte;
  bytes['/'] = kSlashByte;
  bytes['"'] = kQuoteByte;
  bytes['_'] = kQuoteByte;
  bytes['@'] = kQuoteByte;
  for (size_t c = 0x80; c < 256; ++c) bytes[c] = kHighByte;
  return bytes;
}();

// A word's stored bytes; only the words coded are set.
struct CodedWord {
  uint8_t bytes[16];
  size_t size;
};

// A UTF-8 word with letters beyond ASCII, decoded and coded alone: its bytes
// decode the same within the value as without it, as no ASCII byte is part
// of a longer sequence. False when the word is not a plain one: a blank or a
// quote beyond ASCII inside, or nothing but diacritics.
bool CodeWideWord(std::string_view word, std::u32string& scratch, CodedWord* coded) {
  scratch.clear();
  AppendGedcomText(word, GedcomCharset::kUtf8, scratch);
  for (const char32_t c : scratch)
    if (c == U'\u00A0' || c == U'\u201C' || c == U'\u201D') return false;
  if (OnlyMarks(Text<char32_t>(scratch))) return false;
  if (coded) {
    NameCodes codes;
    CodeName(std::u32string_view(scratch), codes);
    std::memcpy(coded->bytes, codes.bytes, sizeof coded->bytes);
    coded->size = codes.size;
  }
  return true;
}

// Nearly every name is a NAME value without pieces and without a nickname,
// "William /SMITH/": its words, those before, between and after the
// slashes, are found and coded in one pass over the value, as the general
// reading would code them; in UTF-8 a word with letters beyond ASCII is
// decoded on its own. False, with the parts left unfinished, for any other
// value.
bool CodePlainName(std::string_view value, GedcomCharset charset, std::u32string& scratch,
                   CodedNameParts& out) {
  CodedWord coded[3][kMostParts];  // given names, surname, suffix
  size_t counts[3] = {};           // all of their words, coded or not
  size_t section = 0;
  const auto* p = reinterpret_cast<const uint8_t*>(value.data());
  const uint8_t* const end = p + value.size();
  while (p < end) {
    uint8_t byte = kPlainNameBytes[*p];
    if (byte == kQuoteByte) return false;
    if (byte == kSeparatorByte || byte == kSlashByte) {
      // Slashes past the second are mere separators within the suffix.
      if (byte == kSlashByte && section < 2) ++section;
      ++p;
      continue;
    }
    const uint8_t* const start = p;
    size_t& count = counts[section];
    CodedWord* const codes = count < kMostParts ? &coded[section][count] : nullptr;
    bool wide = byte == kHighByte;
    if (!wide) {
      if (codes) {
        std::memset(codes->bytes, 0, sizeof codes->bytes);
        size_t size = 0;
        const uint8_t* const cut =
            p + std::min(static_cast<size_t>(end - p), static_cast<size_t>(kMaxNameLength));
        do {
          codes->bytes[size++] = byte;
        } while (++p < cut && (byte = kPlainNameBytes[*p]) > kHighByte);
        if (p == cut) {  // the rest of a longer word is not stored
          while (p < end && (byte = kPlainNameBytes[*p]) > kHighByte) ++p;
        }
        codes->size = size;
        codes->bytes[size - 1] |= kNameEndMark;
      } else {
        while (++p < end && (byte = kPlainNameBytes[*p]) > kHighByte) {
        }
      }
      wide = p < end && byte == kHighByte;
    }
    if (wide) {
      if (charset != GedcomCharset::kUtf8) return false;
      while (p < end && kPlainNameBytes[*p] >= kHighByte) ++p;
      const std::string_view word(reinterpret_cast<const char*>(start),
                                  static_cast<size_t>(p - start));
      // Most such words have only Latin-1 letters, coded without decoding.
      NameCodes latin1;
      if (CodeLatin1Utf8(word, latin1)) {
        if (codes) {
          std::memcpy(codes->bytes, latin1.bytes, sizeof codes->bytes);
          codes->size = latin1.size;
        }
      } else if (!CodeWideWord(word, scratch, codes)) {
        return false;
      }
    }
    ++count;
  }

  size_t g = counts[0], s = counts[1], x = counts[2];
  CutToFiveParts(g, s, x);
  const size_t kept[3] = {g, s, x};
  size_t part = 0;
  for (size_t i = 0; i < 3; ++i)
    for (size_t w = 0; w < kept[i]; ++w, ++part) {
      std::memcpy(out.parts[part].bytes, coded[i][w].bytes, sizeof coded[i][w].bytes);
      out.parts[part].size = static_cast<uint8_t>(coded[i][w].size);
    }
  for (; part < kMostParts; ++part) out.parts[part].size = 0;
  out.name_order = s > 0 ? NameOrderOf(g + 1, g + s) : 0;
  return true;
}

// The bytes of a text of at most 32 to `to`, by two copies of a fixed size
// that overlap: names are short, and a copy of any size is a call.
void CopySmall(std::string_view text, uint8_t* to) {
  const size_t n = text.size();
  const char* const from = text.data();
  if (n >= 16) {
    std::memcpy(to, from, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (size_t i = 0; i < n; ++i) to[i] = static_cast<uint8_t>(from[i]);
  }
}

// Where the blanks, commas, slashes and bytes above 0x7F of a short plain
// name are, a bit a byte, the first byte lowest: the parts are found from
// them, and so is the whole name of most.
struct PlainNameMarks {
  uint32_t slashes = 0, blanks = 0, commas = 0, high = 0;
};

#if defined(__SSE2__)
// The parts of a short plain name from the marks of its letters (bytes
// past the value are blanks) and of the bytes above 0x7F. Those without
// such bytes, nearly all, have a loop of their own.
template <bool kWide>
bool CodeShortWords(const uint8_t* text, uint64_t letters, uint32_t high, int first_slash,
                    int second_slash, CodedNameParts& out) {
  // The words come in the order of the parts, given names first.
  size_t given = 0, before_second = 0;  // words before the first slash, the second
  size_t part = 0;
  for (uint64_t starts = letters & ~(letters << 1); starts != 0; starts &= starts - 1) {
    if (part == kMostParts) return false;  // to be cut
    const int start = __builtin_ctzll(starts);
    const int length = __builtin_ctzll(~(letters >> start));
    given += start < first_slash;
    before_second += start < second_slash;
    if (kWide && ((high >> start) & ((uint64_t{1} << length) - 1)) != 0) {
      if (!CodeLatin1Utf8(std::string_view(reinterpret_cast<const char*>(text + start),
                                           static_cast<size_t>(length)),
                          out.parts[part++]))
        return false;
      continue;
    }
    const int size = std::min(length, kMaxNameLength);
    // The word's bytes, and zeros past it.
    const __m128i word = _mm_and_si128(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + start)),
        _mm_cmpgt_epi8(_mm_set1_epi8(static_cast<char>(size)),
                       _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));
    NameCodes& codes = out.parts[part++];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(codes.bytes), word);
    codes.bytes[size - 1] |= kNameEndMark;
    codes.size = static_cast<uint8_t>(size);
  }
  for (size_t rest = part; rest < kMostParts; ++rest) out.parts[rest].size = 0;
  const size_t surname = before_second - given;
  out.name_order =
      kNameOrderOfMask[((1u << surname) - 1) << (kMostParts - given - surname)];
  return true;
}

// The plain name in ASCII, "William /SMITH/", of at most five words and
// 32 bytes: nearly every name a file has. Its blanks, commas and
// slashes are found sixteen bytes at once, and each word's stored bytes are
// the word itself. False, with the parts left unfinished, for any other
// value, and for one with a byte that needs the one-pass reading: a control
// character, DEL, a quote, an underscore or "@", or a byte above 0x7F but in a UTF-8 word of
// Latin-1 letters (coded as such, without decoding).
bool CodeAsciiPlainName(std::string_view value, bool utf8, CodedNameParts& out,
                        PlainNameMarks& marks) {
  constexpr size_t kLongest = 32;
  if (value.size() > kLongest) return false;
  // Blanks after the value, which end its last word, so that sixteen bytes
  // may be read from the start of any word.
  alignas(16) uint8_t text[kLongest + 16];
  std::memset(text, ' ', sizeof text);
  CopySmall(value, text);
  const auto all = [](char c) { return _mm_set1_epi8(c); };
  uint32_t slashes = 0, blanks = 0, commas = 0, high = 0;
  for (size_t at = 0; at < value.size(); at += 16) {
    const __m128i bytes = _mm_load_si128(reinterpret_cast<const __m128i*>(text + at));
    // Bytes above 0x7F are below the blank as signed bytes, and have their
    // top bit set.
    const __m128i odd = _mm_or_si128(
        _mm_or_si128(_mm_cmplt_epi8(bytes, all(' ')),
                     _mm_or_si128(_mm_cmpeq_epi8(bytes, all('\x7F')),
                                  _mm_cmpeq_epi8(bytes, all('"')))),
        _mm_or_si128(_mm_cmpeq_epi8(bytes, all('_')), _mm_cmpeq_epi8(bytes, all('@'))));
    const int high_bytes = _mm_movemask_epi8(bytes);
    if ((_mm_movemask_epi8(odd) & ~high_bytes) != 0) return false;
    high |= static_cast<uint32_t>(high_bytes) << at;
    slashes |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, all('/')))) << at;
    blanks |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, all(' ')))) << at;
    commas |= static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, all(',')))) << at;
  }
  if (high != 0 && !utf8) return false;
  const uint64_t in_value = (uint64_t{1} << value.size()) - 1;
  const uint64_t letters = ~uint64_t{blanks | commas | slashes} & in_value;
  marks = PlainNameMarks{slashes, static_cast<uint32_t>(blanks & in_value), commas, high};
  // Words before the first slash are given names, then the surname up to
  // the second; slashes past it are mere separators within the suffix. A
  // bit past the sixteen stands for a slash not there.
  const uint64_t beyond = uint64_t{1} << 63;
  const int first_slash = __builtin_ctzll(slashes | beyond);
  const int second_slash = __builtin_ctzll((slashes & (slashes - 1)) | beyond);

  if (high == 0) return CodeShortWords<false>(text, letters, 0, first_slash, second_slash, out);
  return CodeShortWords<true>(text, letters, high, first_slash, second_slash, out);
}
#else
bool CodeAsciiPlainName(std::string_view, bool, CodedNameParts&, PlainNameMarks&) { return false; }
#endif

bool HasPieces(const GedcomNameLines& lines) {
  return !lines.given.empty() || !lines.surname.empty() || !lines.prefix.empty() ||
         !lines.suffix.empty();
}

// The name parts of any name but the short plain ASCII one.
void CodeOtherName(const GedcomNameLines& lines, GedcomCharset charset, std::u32string& scratch,
                   CodedNameParts& out) {
  if (!HasPieces(lines) && CodePlainName(lines.name, charset, scratch, out)) return;
  if (IsAsciiName(lines)) {
    CodeNameTexts(AsciiNameTexts(lines), out);
    return;
  }
  CodeNameTexts(DecodedNameTexts(lines, charset, scratch), out);
}


// The words of one byte a letter, as the stretch of the file they are:
// one after another, one blank apart, no underscore among them. Else
// nothing.
template <typename Char, size_t kMost>
std::optional<TextSpan> WordsInFile(const Words<Char, kMost>& words, std::string_view file) {
  const size_t count = std::min(words.count, kMost);
  if (count == 0) return TextSpan{};
  const Char* const begin = words.kept[0].data;
  const Char* end = begin;
  for (size_t i = 0; i < count; ++i) {
    const Text<Char> word = words.kept[i];
    if (i > 0 && (word.data() != end + 1 || *end != ' ')) return std::nullopt;
    if (word.find('_') != Text<Char>::npos) return std::nullopt;
    end = word.data() + word.size();
  }
  return SpanIn(file, std::string_view(begin, static_cast<size_t>(end - begin)));
}

// The words of a part joined by one blank, in UTF-8: a stretch of the file
// where they stand so there, else made in the texts. Underscores between
// the letters of a word join its names with a no-break space, one for a run
// of them; those at its ends join nothing and go.
template <typename Char, size_t kMost>
TextSpan JoinWords(const Words<Char, kMost>& words, TextKeeping& kept) {
  if constexpr (sizeof(Char) == 1) {
    if (const std::optional<TextSpan> span = WordsInFile(words, kept.file)) return *span;
  }
  std::string& out = kept.texts;
  const size_t start = out.size();
  const size_t count = std::min(words.count, kMost);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) out += ' ';
    const Text<Char> word = words.kept[i];
    if constexpr (sizeof(Char) == 1) {
      if (word.find('_') == Text<Char>::npos) {  // nearly every word
        out.append(word.data(), word.size());
        continue;
      }
    }
    const size_t first = word.find_first_not_of('_'), last = word.find_last_not_of('_');
    for (size_t at = first; at <= last; ++at) {
      const Char c = word[at];
      if (c == '_') {
        if (word[at - 1] != '_') AppendUtf8(out, U'\u00A0');
      } else if constexpr (sizeof(Char) == 1) {
        out += c;
      } else {
        AppendUtf8(out, c);
      }
    }
  }
  return SpanFrom(out, start);
}

template <typename Char>
void WholeNameOfTexts(const NameTexts<Char>& texts, TextKeeping& kept_texts, KeptName& out) {
  SortedWords<Char, kMostWholeWords> words;
  SortNameWords(texts, words);
  out.given = JoinWords(*words.given, kept_texts);
  out.surname = JoinWords(*words.surname, kept_texts);
  out.suffix = JoinWords(*words.suffix, kept_texts);
  out.surname_first = words.surname_first && out.given.length != 0;
}

// How the commonest values' reading takes each byte: a letter of the name,
// a blank, a slash, the first byte of a Latin-1 letter in UTF-8 (U+00C0 to
// U+00FF: no blank, no mark, nothing NFC joins), or a byte it leaves to the
// general reading.
enum class PlainByte : uint8_t { kLetter, kBlank, kSlash, kLatin1Lead, kOther };

constexpr std::array<PlainByte, 256> kPlainBytes = [] {
  std::array<PlainByte, 256> bytes{};
  for (size_t c = 0; c < bytes.size(); ++c) {
    if (c < ' ' || c >= 0x7F || c == '"' || c == ',' || c == '_' || c == '@') {
      bytes[c] = PlainByte::kOther;
    }
  }
  bytes[' '] = PlainByte::kBlank;
  bytes['/'] = PlainByte::kSlash;
  bytes[0xC3] = PlainByte::kLatin1Lead;
  return bytes;
}();

// The whole name of the commonest value, "William Henry /SMITH/ Jr." with
// no lines below it: ASCII (or, in a UTF-8 file, ASCII and Latin-1
// letters), its words apart by one blank, no nickname, no underscore or
// "@", no more than two slashes. Each part is then the text between the
// slashes without the blank at either end, as the general reading would
// join its words: the parts are spans of the value, in the file where it
// lies there, else of its copy in the texts.
// False for any other value.
void KeepPlainWholeName(std::string_view value, int count, const size_t (&slashes)[2],
                        TextKeeping& texts, KeptName& out);

bool PlainWholeName(std::string_view value, bool utf8, TextKeeping& texts, KeptName& out) {
  size_t slashes[2] = {value.size(), value.size()};
  int count = 0;
  size_t blanks = 0;
  bool latin1 = false;
  for (size_t i = 0; i < value.size(); ++i) {
    switch (kPlainBytes[static_cast<unsigned char>(value[i])]) {
      case PlainByte::kLetter:
        break;
      case PlainByte::kBlank:
        if (i == 0 || value[i - 1] == ' ') return false;
        ++blanks;
        break;
      case PlainByte::kSlash:
        if (count == 2) return false;
        slashes[count++] = i;
        break;
      case PlainByte::kLatin1Lead:
        if (!utf8 || i + 1 == value.size() ||
            (static_cast<unsigned char>(value[i + 1]) & 0xC0) != 0x80)
          return false;
        ++i;
        latin1 = true;
        break;
      case PlainByte::kOther:
        return false;
    }
  }
  // The general reading keeps that many words of a part at most.
  if (latin1 && blanks + 1 >= kMostWholeWords) return false;
  KeepPlainWholeName(value, count, slashes, texts, out);
  return true;
}

// The whole name of a short plain ASCII value from the marks that
// CodeAsciiPlainName found, as PlainWholeName reads it; false for a value
// that it would not take: one with a comma, a blank first or doubled, more
// than two slashes, or a byte above 0x7F.
bool PlainWholeNameOfMarks(std::string_view value, const PlainNameMarks& marks,
                           TextKeeping& texts, KeptName& out) {
  // The slashes but the first, and but the first two.
  const uint32_t after_first = marks.slashes & (marks.slashes - 1);
  const uint32_t after_second = after_first & (after_first - 1);
  if (marks.high != 0 || marks.commas != 0 || (marks.blanks & 1) != 0 ||
      (marks.blanks & (marks.blanks >> 1)) != 0 || after_second != 0)
    return false;
  size_t slashes[2] = {value.size(), value.size()};
  const int count = marks.slashes == 0 ? 0 : after_first == 0 ? 1 : 2;
  if (count > 0) slashes[0] = static_cast<size_t>(std::countr_zero(marks.slashes));
  if (count > 1) slashes[1] = static_cast<size_t>(std::countr_zero(after_first));
  KeepPlainWholeName(value, count, slashes, texts, out);
  return true;
}

void KeepPlainWholeName(std::string_view value, int count, const size_t (&slashes)[2],
                        TextKeeping& texts, KeptName& out) {
  std::optional<TextSpan> whole = SpanIn(texts.file, value);
  if (!whole) {
    const size_t start = texts.texts.size();
    if (start >= TextSpan::kInFile || value.size() > UINT32_MAX) {
      out = KeptName{};  // beyond what the spans can say
      return;
    }
    texts.texts.append(value);
    whole = TextSpan{static_cast<uint32_t>(start), static_cast<uint32_t>(value.size())};
  }
  out.surname_first = false;
  const auto part = [&](size_t begin, size_t end) {
    if (begin < end && value[begin] == ' ') ++begin;
    if (begin < end && value[end - 1] == ' ') --end;
    // (Within the value: the mark of a text in the file stays as it is.)
    return TextSpan{static_cast<uint32_t>(whole->at + begin), static_cast<uint32_t>(end - begin)};
  };
  const size_t first = count > 0 ? slashes[0] : value.size();
  out.given = part(0, first);
  out.surname = part(std::min(first + 1, value.size()), count > 1 ? slashes[1] : value.size());
  out.suffix = part(count > 1 ? slashes[1] + 1 : value.size(), value.size());
}

void KeepWholeName(const GedcomNameLines& lines, GedcomCharset charset, std::u32string& scratch,
                   TextKeeping& texts, KeptName& out) {
  if (!HasPieces(lines) && PlainWholeName(lines.name, charset == GedcomCharset::kUtf8, texts, out))
    return;
  // ASCII reads the same in every set, and is UTF-8 already.
  if (IsAsciiName(lines)) {
    WholeNameOfTexts(AsciiNameTexts(lines), texts, out);
    return;
  }
  WholeNameOfTexts(DecodedNameTexts(lines, charset, scratch), texts, out);
}

}  // namespace

void ReadGedcomName(const GedcomNameLines& lines, GedcomCharset charset, std::u32string& scratch,
                    CodedNameParts& parts, TextKeeping& texts, KeptName& whole) {
  // Nearly every name is a short plain ASCII value, "William /SMITH/",
  // taken apart once for its parts and whole.
  PlainNameMarks marks;
  if (!HasPieces(lines) &&
      CodeAsciiPlainName(lines.name, charset == GedcomCharset::kUtf8, parts, marks)) {
    if (!PlainWholeNameOfMarks(lines.name, marks, texts, whole))
      KeepWholeName(lines, charset, scratch, texts, whole);
    return;
  }
  CodeOtherName(lines, charset, scratch, parts);
  KeepWholeName(lines, charset, scratch, texts, whole);
}
