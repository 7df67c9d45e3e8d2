#include "database/gedcom_xrefs.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFirstSlots = 1024;

}  // namespace

// Cross-references are short and mostly differ in their last digits: their
// bytes are taken eight at a time and mixed.
uint32_t GedcomXrefHash(std::string_view text) {
  uint64_t hash = text.size() * 0x9E3779B97F4A7C15u;
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    hash = (hash ^ word) * 0xFF51AFD7ED558CCDu;
    hash ^= hash >> 32;
  }
  uint64_t last = 0;
  std::memcpy(&last, text.data() + i, text.size() - i);
  hash ^= last;
  hash ^= hash >> 33;
  hash *= 0xFF51AFD7ED558CCDu;
  hash ^= hash >> 33;
  hash *= 0xC4CEB9FE1A85EC53u;
  hash ^= hash >> 33;
  return static_cast<uint32_t>(hash);
}

std::string_view GedcomTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<std::string_view> GedcomPointer(std::string_view value) {
  // Pointers are nearly always written without blanks around them.
  if (value.empty() || value.front() != '@' || value.back() != '@') value = GedcomTrimmed(value);
  if (value.size() < 3 || value.front() != '@' || value.back() != '@') return std::nullopt;
  const std::string_view xref = value.substr(1, value.size() - 2);
  for (char c : xref)
    if (c == '@') return std::nullopt;
  return xref;
}

uint32_t GedcomXrefNumber(std::string_view xref) {
  // One pass: the digits seen so far make the number, and a digit after a
  // run has ended means a second run.
  uint32_t number = 0;
  bool digits = false, ended = false;
  for (char c : xref) {
    if (c >= '0' && c <= '9') {
      if (ended) return 0;
      digits = true;
      number = number * 10 + static_cast<uint32_t>(c - '0');
      if (number > kLargestXrefNumber) return 0;
    } else {
      ended = digits;
    }
  }
  return number;
}

void XrefTable::Reserve(size_t count) { text_.reserve(count * 6); }

void XrefTable::Grow() {
  std::vector<Slot> slots(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : slots_) {
    if (slot.id == kNoXref) continue;
    size_t at = slot.hash & mask;
    while (slots[at].id != kNoXref) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_.swap(slots);
}

// Every cross-reference of most files is looked up here, most often in the
// table of the one before.
uint32_t* XrefTable::Direct(std::string_view xref, uint32_t& number) {
  // A prefix of up to four bytes that are no digits nor @, then one to six
  // digits to the end, the first no 0 unless it is the only one.
  const auto* bytes = reinterpret_cast<const uint8_t*>(xref.data());
  const size_t size = xref.size();
  if (size == 0 || size > 10) return nullptr;
  uint32_t prefix = 0;
  size_t digits_at = 0;
  while (static_cast<uint32_t>(bytes[digits_at] - '0') > 9) {
    // (No cross-reference holds an @: a pointer's between its @ signs.)
    if (digits_at == 4 || bytes[digits_at] == '@') return nullptr;
    prefix |= uint32_t{bytes[digits_at]} << 8 * digits_at;
    if (++digits_at == size) return nullptr;
  }
  if (size - digits_at > 6 || (bytes[digits_at] == '0' && size - digits_at > 1)) return nullptr;
  uint32_t value = 0;
  for (size_t i = digits_at; i < size; ++i) {
    const uint32_t digit = static_cast<uint32_t>(bytes[i] - '0');
    if (digit > 9) return nullptr;
    value = value * 10 + digit;
  }
  if (value >= kDirectLimit) return nullptr;
  number = value;
  if (last_ < direct_used_ && direct_[last_].prefix == prefix &&
      direct_[last_].prefix_size == digits_at)
    return DirectEntry(direct_[last_], value);
  return OtherDirect(prefix, static_cast<uint32_t>(digits_at), value);
}

// The entry in the table of another prefix than the last one's, or a new one.
uint32_t* XrefTable::OtherDirect(uint32_t prefix, uint32_t prefix_size, uint32_t number) {
  for (last_ = 0; last_ < direct_used_; ++last_)
    if (direct_[last_].prefix == prefix && direct_[last_].prefix_size == prefix_size)
      return DirectEntry(direct_[last_], number);
  if (direct_used_ == kDirectPrefixes) return nullptr;
  DirectTable& table = direct_[direct_used_++];
  table.prefix = prefix;
  table.prefix_size = prefix_size;
  table.ids.reserve(kDirectLimit);  // grown in place
  return DirectEntry(table, number);
}

void XrefTable::GrowDirect(DirectTable& table, uint32_t number) {
  table.ids.resize(std::min<size_t>(kDirectLimit, std::max<size_t>(number + 1, 2 * table.ids.size())), 0);
}

uint32_t XrefTable::InternHashed(std::string_view xref, size_t limit) {
  if (2 * (hashed_ + 1) > slots_.size()) Grow();
  const uint32_t hash = GedcomXrefHash(xref);
  const size_t mask = slots_.size() - 1;
  size_t at = hash & mask;
  while (slots_[at].id != kNoXref) {
    if (slots_[at].hash == hash && TextOf(slots_[at]) == xref) return slots_[at].id;
    at = (at + 1) & mask;
  }
  if (count_ >= limit) return kNoXref;
  slots_[at] = Slot{hash, count_, static_cast<uint32_t>(text_.size()), static_cast<uint32_t>(xref.size())};
  text_.append(xref);
  ++hashed_;
  return count_++;
}

std::vector<uint32_t> XrefTable::Absorb(const XrefTable& other, size_t limit) {
  std::vector<uint32_t> ids(other.count_, kNoXref);
  std::string text;
  for (size_t t = 0; t < other.direct_used_; ++t) {
    const DirectTable& from = other.direct_[t];
    // The same prefix here: entry by entry, without the texts.
    DirectTable* to = nullptr;
    for (size_t i = 0; i < direct_used_ && to == nullptr; ++i)
      if (direct_[i].prefix == from.prefix && direct_[i].prefix_size == from.prefix_size) to = &direct_[i];
    const uint32_t* from_ids = from.ids.data();
    const auto numbers = static_cast<uint32_t>(from.ids.size());
    for (uint32_t number = 0; number < numbers; ++number) {
      if (from_ids[number] == 0) continue;
      uint32_t& id = ids[from_ids[number] - 1];
      if (to != nullptr) {
        id = NewNumber(DirectEntry(*to, number), limit);
        continue;
      }
      text.clear();
      for (uint32_t i = 0; i < from.prefix_size; ++i) text += static_cast<char>(from.prefix >> 8 * i);
      text += std::to_string(number);
      id = Intern(text, limit);
    }
  }
  for (const Slot& slot : other.slots_)
    if (slot.id != kNoXref) ids[slot.id] = Intern(other.TextOf(slot), limit);
  return ids;
}
