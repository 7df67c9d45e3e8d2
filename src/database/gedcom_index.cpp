#include "database/gedcom_index.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "database/database_file.h"
#include "database/gedcom_lines.h"
#include "database/gedcom_xrefs.h"
#include "platform/ascii_case.h"
#include "platform/interrupt.h"

namespace {

// One check for a pending signal every this many records (plus one).
constexpr uint32_t kRecordsBetweenInterruptChecks = 0x3FFF;
// The file is looked at for a change every this many bytes.
constexpr size_t kBytesBetweenLooks = size_t{1} << 20;

constexpr uint32_t kFamilyBit = 0x80000000;
constexpr size_t kFirstSlots = 1 << 12;

constexpr uint32_t kIndi = GedcomTagKey("INDI");
constexpr uint32_t kFam = GedcomTagKey("FAM");
constexpr uint32_t kFamc = GedcomTagKey("FAMC");
constexpr uint32_t kHusb = GedcomTagKey("HUSB");
constexpr uint32_t kWife = GedcomTagKey("WIFE");

// A record's kind goes into its hash, so that @X1@ INDI and @X1@ FAM are
// two keys.
uint32_t KeyHash(std::string_view xref, bool family) {
  return GedcomXrefHash(xref) ^ (family ? 0x5BD1E995u : 0);
}

uint64_t OffsetOf(const GedcomIndex& index, uint32_t record) {
  return record & kFamilyBit ? index.families[record & ~kFamilyBit] : index.individuals[record];
}

// A reader of the record at `offset`: moved there, it reads by every line
// end at once rather than first look ahead for CRs, which costs more than
// the few lines read of a record.
GedcomLineReader ReaderAt(const GedcomIndex& index, uint64_t offset) {
  GedcomLineReader reader(index.file);
  reader.MoveTo(static_cast<size_t>(offset));
  return reader;
}

std::string XrefAt(const GedcomIndex& index, uint64_t offset) {
  GedcomLineReader reader = ReaderAt(index, offset);
  GedcomLine line;
  if (!reader.Next(line)) return {};
  return std::string(line.xref);
}

// A direct table reaches at most this many numbers per record of the file,
// so that a few records of large numbers cannot make it large.
constexpr size_t kDirectSpread = 4;
constexpr size_t kLongestPrefix = 4;

// "I123" as its letters and number; false when it is not of that form (a
// number with leading zeros is not: "I0123" and "I123" are two).
bool SplitXref(std::string_view xref, std::string_view& prefix, uint32_t& number) {
  const size_t size = xref.size();
  const auto letter = [&](size_t i) {
    return static_cast<unsigned>((static_cast<unsigned char>(xref[i]) | 0x20) - 'a') < 26;
  };
  size_t i = 0;
  while (i < size && i <= kLongestPrefix && letter(i)) ++i;
  if (i == 0 || i > kLongestPrefix || i == size || xref[i] == '0' || size - i > 9) return false;
  uint32_t value = 0;
  for (size_t j = i; j < size; ++j) {
    const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(xref[j]) - '0');
    if (digit > 9) return false;
    value = value * 10 + digit;
  }
  prefix = xref.substr(0, i);
  number = value;
  return true;
}

bool SamePrefix(std::string_view prefix, const std::string& kept) {
  return prefix.size() == kept.size() && std::memcmp(prefix.data(), kept.data(), kept.size()) == 0;
}

// Where a cross-reference's record stands in a direct table; nullptr when
// it is not of the table's form or beyond it.
const uint32_t* DirectEntry(const GedcomIndex::Direct& direct, std::string_view xref) {
  std::string_view prefix;
  uint32_t number = 0;
  if (direct.prefix.empty() || !SplitXref(xref, prefix, number) ||
      !SamePrefix(prefix, direct.prefix) ||
      number >= direct.records.size())
    return nullptr;
  return &direct.records[number];
}

// Room for `count` records at a load of at most three quarters.
void SizeSlots(GedcomIndex& index, size_t count) {
  size_t slots = kFirstSlots;
  while (slots / 4 * 3 < count) slots *= 2;
  index.slots.assign(slots, GedcomIndex::Slot{});
}

uint32_t Find(const GedcomIndex& index, std::string_view xref, bool family) {
  if (const uint32_t* entry = DirectEntry(index.direct[family ? 1 : 0], xref))
    if (*entry != 0) return *entry - 1;
  if (index.slots.empty() || xref.empty() || xref.size() > kLongestXref) return kNoRecord;
  const uint32_t hash = KeyHash(xref, family) | 1;
  const size_t mask = index.slots.size() - 1;
  for (size_t at = hash & mask; index.slots[at].record != kNoRecord; at = (at + 1) & mask) {
    const GedcomIndex::Slot& slot = index.slots[at];
    if (slot.hash != hash || ((slot.record & kFamilyBit) != 0) != family) continue;
    if (XrefAt(index, OffsetOf(index, slot.record)) == xref)
      return family ? slot.record & ~kFamilyBit : slot.record;
  }
  return kNoRecord;
}

// Of two records with one cross-reference, the first is kept: records are
// inserted in file order.
void Insert(GedcomIndex& index, uint32_t hash, uint32_t record) {
  const bool family = (record & kFamilyBit) != 0;
  const size_t mask = index.slots.size() - 1;
  size_t at = hash & mask;
  std::string xref;
  for (; index.slots[at].record != kNoRecord; at = (at + 1) & mask) {
    const GedcomIndex::Slot& slot = index.slots[at];
    if (slot.hash != hash || ((slot.record & kFamilyBit) != 0) != family) continue;
    if (xref.empty()) xref = XrefAt(index, OffsetOf(index, record));
    if (XrefAt(index, OffsetOf(index, slot.record)) == xref) return;
  }
  index.slots[at] = GedcomIndex::Slot{hash, record};
}

// The individual a pointer value names; kNoRecord for none and for @VOID@.
uint32_t Pointed(const GedcomIndex& index, std::string_view value, bool family) {
  const std::optional<std::string_view> xref = GedcomPointer(value);
  if (!xref || *xref == "VOID") return kNoRecord;
  return Find(index, *xref, family);
}

}  // namespace

namespace {

// What the index learns of each record's first line, in file order.
class IndexBuilder {
 public:
  explicit IndexBuilder(GedcomIndex& index) : index_(index) {
    index.by_number.assign(kLargestXrefNumber + 1, 0);
    index.charset = ChooseGedcomCharset(index.file);
    // Room for as many records as a file of this size could hold: only what
    // is written is taken, and nothing is copied as the tables grow.
    const size_t room = index.file.size() / 48 + 16;
    index.individuals.reserve(room);
    index.families.reserve(room / 2);
    individual_hashes_.reserve(room);
    family_hashes_.reserve(room / 2);
    most_numbers_ = kDirectSpread * room;
  }

  void Take(const GedcomLine& line) {
    if (line.tag_key == kIndi) {
      const auto id = static_cast<uint32_t>(index_.individuals.size());
      index_.individuals.push_back(line.offset);
      uint32_t split = kNotSplit;
      individual_hashes_.push_back(HashOf(line.xref, false, id, &split));
      // The number SplitXref read is the one GedcomXrefNumber reads.
      const uint32_t number = split == kNotSplit         ? GedcomXrefNumber(line.xref)
                              : split <= kLargestXrefNumber ? split
                                                            : 0;
      if (number != 0) {
        uint32_t& entry = index_.by_number[number];
        entry = entry == 0 ? id + 1 : kUsedTwice;
      }
    } else if (line.tag_key == kFam) {
      const auto id = static_cast<uint32_t>(index_.families.size());
      index_.families.push_back(line.offset);
      family_hashes_.push_back(HashOf(line.xref, true, id, nullptr));
    }
  }

  // Takes the records' first lines from `from` on, reading every line as
  // the import does.
  void ReadFrom(size_t from, const MappedFile* mapping) {
    GedcomLineReader reader(index_.file, from);
    GedcomLine line;
    uint32_t records = 0;
    size_t looked_at = from;  // where the file was last looked at
    // A mapped file is read in ahead of the lines, a megabyte at a time.
    const auto* bytes = reinterpret_cast<const uint8_t*>(index_.file.data());
    const size_t end = index_.file.size();
    if (mapping != nullptr) MappedFile::ReadIn(bytes + from, bytes + std::min(end, from + kBytesBetweenLooks));
    while (reader.Next(line)) {
      if (line.level != 0) continue;
      // A large file takes a while: a Ctrl-C meanwhile ends the program here,
      // and a file changed meanwhile is met within a megabyte.
      if ((++records & kRecordsBetweenInterruptChecks) == 0) CheckInterrupt();
      if (mapping != nullptr && line.offset - looked_at >= kBytesBetweenLooks) [[unlikely]] {
        looked_at = line.offset;
        if (mapping->FileChanged()) DiskReadError();
        MappedFile::ReadIn(bytes + looked_at,
                           bytes + std::min(end, looked_at + kBytesBetweenLooks));
      }
      Take(line);
    }
    index_.lines_passed_over += reader.passed_over();
  }

  // The table of slots, once every record is taken.
  void Finish() {
    for (uint32_t& entry : index_.by_number)
      if (entry == kUsedTwice) entry = 0;
    size_t hashed = 0;
    for (const uint32_t hash : individual_hashes_) hashed += hash != kNoHash;
    for (const uint32_t hash : family_hashes_) hashed += hash != kNoHash;
    SizeSlots(index_, hashed);
    for (size_t i = 0; i < individual_hashes_.size(); ++i)
      if (individual_hashes_[i] != kNoHash)
        Insert(index_, individual_hashes_[i], static_cast<uint32_t>(i));
    for (size_t i = 0; i < family_hashes_.size(); ++i)
      if (family_hashes_[i] != kNoHash)
        Insert(index_, family_hashes_[i], static_cast<uint32_t>(i) | kFamilyBit);
  }

 private:
  static constexpr uint32_t kUsedTwice = kNoRecord;
  static constexpr uint32_t kNoHash = 0;  // no cross-reference to find the record by

  static constexpr uint32_t kNotSplit = kNoRecord;

  // The record goes into the direct table of its kind when its
  // cross-reference has the form of the table's (the first record's gives
  // it); else its hash is kept for the table of slots. The number of a
  // cross-reference of letters and a number goes to `split`.
  uint32_t HashOf(std::string_view xref, bool family, uint32_t record, uint32_t* split) {
    if (xref.empty() || xref.size() > kLongestXref) return kNoHash;
    GedcomIndex::Direct& direct = index_.direct[family ? 1 : 0];
    std::string_view prefix;
    uint32_t number = 0;
    const bool splits = SplitXref(xref, prefix, number);
    if (splits && split != nullptr) *split = number;
    if (splits && number < most_numbers_) {
      if (direct.prefix.empty()) direct.prefix.assign(prefix);
      if (SamePrefix(prefix, direct.prefix)) {
        if (number >= direct.records.size())
          direct.records.resize(std::max<size_t>(number + 1, direct.records.size() * 2), 0);
        if (direct.records[number] == 0) direct.records[number] = record + 1;
        return kNoHash;  // of two, the first
      }
    }
    return KeyHash(xref, family) | 1;  // never kNoHash
  }

  GedcomIndex& index_;
  // The hashes in file order, individuals' and families' apart; the table
  // is filled once their number is known.
  std::vector<uint32_t> individual_hashes_, family_hashes_;
  size_t most_numbers_ = 0;
};

}  // namespace

void BuildGedcomIndex(GedcomIndex& index, const MappedFile* mapping) {
  IndexBuilder builder(index);
  index.lines_passed_over = 0;
  builder.ReadFrom(0, mapping);
  builder.Finish();
}

void ContinueGedcomIndex(GedcomIndex& index, const std::vector<uint64_t>& record_starts,
                         size_t stopped_at, size_t passed_over, const MappedFile* mapping) {
  IndexBuilder builder(index);
  index.lines_passed_over = passed_over;
  GedcomLine line;
  GedcomLineReader reader(index.file);
  for (const uint64_t start : record_starts) {
    reader.MoveTo(static_cast<size_t>(start & ~kFamilyRecordBit));
    if (reader.Next(line)) builder.Take(line);
  }
  builder.ReadFrom(stopped_at, mapping);
  builder.Finish();
}

std::string IndividualXref(const GedcomIndex& index, uint32_t individual) {
  return XrefAt(index, index.individuals[individual]);
}

uint32_t FindIndexedIndividual(const GedcomIndex& index, std::string_view xref) {
  return Find(index, xref, false);
}

uint32_t FindIndividualByXref(const GedcomIndex& index, std::string_view xref) {
  const uint32_t exact = FindIndexedIndividual(index, xref);
  if (exact != kNoRecord) return exact;
  for (size_t i = 0; i < index.individuals.size(); ++i)
    if (SameIgnoringAsciiCase(XrefAt(index, index.individuals[i]), xref))
      return static_cast<uint32_t>(i);
  return kNoRecord;
}

uint32_t IndexedRecordNumber(const GedcomIndex& index, uint32_t individual) {
  const uint32_t number = GedcomXrefNumber(IndividualXref(index, individual));
  return number != 0 && index.by_number[number] == individual + 1 ? number : 0;
}

uint32_t IndividualNumbered(const GedcomIndex& index, uint32_t number) {
  if (number == 0 || number >= index.by_number.size() || index.by_number[number] == 0)
    return kNoRecord;
  return index.by_number[number] - 1;
}

uint32_t IndexedFamilyOfChild(const GedcomIndex& index, uint32_t individual) {
  GedcomLineReader reader = ReaderAt(index, index.individuals[individual]);
  GedcomLine line;
  if (!reader.Next(line)) return kNoRecord;  // the record's own line
  while (reader.Next(line) && line.level != 0)
    if (line.level == 1 && line.tag_key == kFamc) return Pointed(index, line.value, true);
  return kNoRecord;
}

void IndexedSpouses(const GedcomIndex& index, uint32_t family, uint32_t& husband, uint32_t& wife) {
  husband = wife = kNoRecord;
  bool husband_seen = false, wife_seen = false;
  GedcomLineReader reader = ReaderAt(index, index.families[family]);
  GedcomLine line;
  if (!reader.Next(line)) return;
  while (reader.Next(line) && line.level != 0) {
    if (line.level != 1) continue;
    if (line.tag_key == kHusb && !husband_seen) {
      husband_seen = true;
      husband = Pointed(index, line.value, false);
    } else if (line.tag_key == kWife && !wife_seen) {
      wife_seen = true;
      wife = Pointed(index, line.value, false);
    }
    if (husband_seen && wife_seen) return;
  }
}
