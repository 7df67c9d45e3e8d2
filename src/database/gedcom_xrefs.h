// Cross-references turned into numbers as they are read: each different
// text ("I104", "F7", "P_SMITH_1") gets the next number from 0, and the same
// text the same number, however often it is written and whether the record
// it names has been read yet. Numbers are resolved to records after the
// file has been read. Most programs write a letter or two and a number
// ("I104"): those are found by the number in a table of their own, in the
// order they mostly come in, the others by a hash of their text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr uint32_t kNoXref = 0xFFFFFFFF;
// A cross-reference longer than this names nothing (GEDCOM allows 20).
constexpr size_t kLongestXref = 255;
// The largest number a cross-reference gives a record (a record number).
constexpr uint32_t kLargestXrefNumber = 0xFFFF;

// A hash of a cross-reference's text.
uint32_t GedcomXrefHash(std::string_view text);

// `text` without blanks and tabs at either end.
std::string_view GedcomTrimmed(std::string_view text);

// "@I1@" as "I1"; nothing for a value that is no pointer. Pointers are ASCII
// in every character set.
std::optional<std::string_view> GedcomPointer(std::string_view value);

// The number in a cross-reference, when its digits form one run of 1 to
// kLargestXrefNumber: "I123" gives 123, "0042" 42; "I1X2", "XYZ" and
// "I123456" give none (0).
uint32_t GedcomXrefNumber(std::string_view xref);

class XrefTable {
 public:
  // The number of `xref`, kNoXref when it is new and `limit` numbers are
  // given out already.
  uint32_t Intern(std::string_view xref, size_t limit) {
    uint32_t number;
    return Intern(xref, limit, number);
  }
  // The same, and where `xref` is of a prefix and a number that a direct
  // table holds, that number in `direct_number` (else it is left alone).
  uint32_t Intern(std::string_view xref, size_t limit, uint32_t& direct_number) {
    if (uint32_t* entry = Direct(xref, direct_number)) return NewNumber(entry, limit);
    return InternHashed(xref, limit);
  }
  // For a pointer value ("@I1@") whose cross-reference a direct table holds,
  // the number Intern gives that cross-reference; nothing for any other
  // value, which GedcomPointer then takes apart.
  [[gnu::always_inline]] std::optional<uint32_t> InternDirectPointer(std::string_view value,
                                                                     size_t limit) {
    if (value.size() < 3 || value.front() != '@' || value.back() != '@') return std::nullopt;
    uint32_t number;
    // (Not substr, which is a call of its own.)
    uint32_t* entry = Direct(std::string_view(value.data() + 1, value.size() - 2), number);
    if (entry == nullptr) return std::nullopt;
    return NewNumber(entry, limit);
  }
  size_t size() const { return count_; }

 private:
  // Cross-references of a short prefix and a number below kDirectLimit
  // without leading zeros, for each of a few prefixes: number + 1 by the
  // number, 0 = none. Their texts are not kept: the prefix and the number
  // are the text.
  static constexpr uint32_t kDirectLimit = 1 << 18;
  static constexpr size_t kFirstDirectSize = 1024;
  static constexpr size_t kDirectPrefixes = 4;
  // A prefix as one number: its bytes, the first one lowest, and above them
  // its size. No prefix has this one (it is of four bytes at most).
  static constexpr uint64_t kNoPrefix = ~uint64_t{0};
  static constexpr uint64_t PrefixKey(uint32_t prefix, uint32_t prefix_size) {
    return prefix | uint64_t{prefix_size} << 32;
  }
  struct DirectTable {
    uint64_t key = kNoPrefix;
    std::vector<uint32_t> ids;
    uint32_t size = 0;  // of `ids`
    uint32_t prefix() const { return static_cast<uint32_t>(key); }
    uint32_t prefix_size() const { return static_cast<uint32_t>(key >> 32); }
  };

  void Grow();
  // The entry of `xref` in its direct table, with its number; nullptr when
  // it has none.
  uint32_t* Direct(std::string_view xref, uint32_t& number);
  uint32_t* DirectBytewise(std::string_view xref, uint32_t& number);
  // The entry of `number` in the table of the prefix `key`, which is made
  // when there is room for one more.
  uint32_t* DirectEntry(uint64_t key, uint32_t number) {
    // The few tables are all looked at: that is cheaper than remembering
    // the last one, as records' and pointers' prefixes take turns.
    for (DirectTable& table : direct_)
      if (table.key == key) return DirectEntry(table, number);
    return NewDirect(key, number);
  }
  uint32_t* NewDirect(uint64_t key, uint32_t number);
  uint32_t InternHashed(std::string_view xref, size_t limit);
  uint32_t* DirectEntry(DirectTable& table, uint32_t number) {
    // (Growing is the last thing done, so that the common path keeps
    // nothing across a call.)
    if (number >= table.size) [[unlikely]]
      return GrownDirectEntry(table, number);
    return &table.ids[number];
  }
  uint32_t* GrownDirectEntry(DirectTable& table, uint32_t number);
  // The number of a direct entry, given out now if it has none.
  uint32_t NewNumber(uint32_t* entry, size_t limit) {
    if (*entry != 0) return *entry - 1;
    if (count_ >= limit) return kNoXref;
    *entry = ++count_;
    return count_ - 1;
  }

  DirectTable direct_[kDirectPrefixes];
  size_t direct_used_ = 0;

  // The others, by a hash of their text.
  struct Slot {
    uint32_t hash = 0;
    uint32_t id = kNoXref;  // kNoXref = free
    uint32_t start = 0;     // the text in `text_`
    uint32_t size = 0;
  };
  std::string_view TextOf(const Slot& slot) const {
    return std::string_view(text_).substr(slot.start, slot.size);
  }
  uint32_t count_ = 0;       // numbers given out
  size_t hashed_ = 0;        // of them in `slots_`
  std::string text_;         // the texts of those in `slots_`
  std::vector<Slot> slots_;  // open addressing
};
