// Cross-references turned into numbers as they are read: each different
// text ("I104", "F7", "P_SMITH_1") gets the next number from 0, and the same
// text the same number, however often it is written and whether the record
// it names has been read yet. Numbers are resolved to records after the
// file has been read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr uint32_t kNoXref = 0xFFFFFFFF;

class XrefTable {
 public:
  // The number of `xref`, kNoXref when it is new and `limit` numbers are
  // given out already.
  uint32_t Intern(std::string_view xref, size_t limit);
  std::string_view Text(uint32_t id) const;
  size_t size() const { return ends_.size(); }

 private:
  void Grow();

  std::string text_;             // the texts one after the other
  std::vector<uint32_t> ends_;   // where each number's text ends in `text_`
  std::vector<uint32_t> hashes_;
  std::vector<uint32_t> slots_;  // open addressing: number + 1, 0 = free
};
