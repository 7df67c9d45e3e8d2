#include "database/gedcom_import.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <system_error>

#include "database/database_file.h"
#include "database/edb_image.h"
#include "database/gedcom_dates.h"
#include "database/gedcom_image_builder.h"
#include "database/gedcom_lines.h"
#include "database/gedcom_utf16.h"
#include "database/gedcom_names.h"
#include "database/gedcom_xrefs.h"
#include "platform/memory_pages.h"
#include "platform/interrupt.h"
#include "platform/mapped_file.h"

namespace {

constexpr size_t kMostRecords = 0xFFFF;

// The tags read, as numbers.
constexpr uint32_t kIndi = GedcomTagKey("INDI");
constexpr uint32_t kFam = GedcomTagKey("FAM");
constexpr uint32_t kName = GedcomTagKey("NAME");
constexpr uint32_t kSex = GedcomTagKey("SEX");
constexpr uint32_t kFamc = GedcomTagKey("FAMC");
constexpr uint32_t kBirt = GedcomTagKey("BIRT");
constexpr uint32_t kChr = GedcomTagKey("CHR");
constexpr uint32_t kBapm = GedcomTagKey("BAPM");
constexpr uint32_t kGivn = GedcomTagKey("GIVN");
constexpr uint32_t kSurn = GedcomTagKey("SURN");
constexpr uint32_t kNpfx = GedcomTagKey("NPFX");
constexpr uint32_t kNsfx = GedcomTagKey("NSFX");
constexpr uint32_t kSpfx = GedcomTagKey("SPFX");
constexpr uint32_t kDate = GedcomTagKey("DATE");
constexpr uint32_t kHusb = GedcomTagKey("HUSB");
constexpr uint32_t kWife = GedcomTagKey("WIFE");
constexpr uint32_t kChil = GedcomTagKey("CHIL");
constexpr uint32_t kMarr = GedcomTagKey("MARR");
constexpr uint32_t kDeat = GedcomTagKey("DEAT");
constexpr uint32_t kHead = GedcomTagKey("HEAD");
constexpr uint32_t kSour = GedcomTagKey("SOUR");
constexpr uint32_t kVers = GedcomTagKey("VERS");
constexpr uint32_t kGedc = GedcomTagKey("GEDC");
constexpr uint32_t kChar = GedcomTagKey("CHAR");
constexpr uint32_t kPlac = GedcomTagKey("PLAC");

// What is wrong with a file, said after its name: "Can't open X.GED: ...".
constexpr char kNoIndividuals[] = "it holds no individuals";
constexpr char kTooManyIndividuals[] = "more than 65,535 individuals";
constexpr char kTooManyFamilies[] = "more than 65,535 families";
constexpr char kTooManyNames[] = "more names than a database holds";

// A real file has about one cross-reference for each record; these many are
// room for every record and three pointers to missing records a record. A
// pointer beyond is passed over, so that memory grows with the records
// kept, never with the lines read.
constexpr size_t kMostXrefs = 6 * 65536;

// The level-1 line of a record that the lines below it belong to.
enum class Context { kOther, kName, kBirth, kChristening, kDeath, kWedding };
enum class Record { kOther, kIndividual, kFamily };

// A name value kept until its record ends: seen in the file where it lies
// there (the file outlives the record), else copied (a value joined from
// CONC lines lies in the line reader's room for the line alone).
struct KeptValue {
  std::string_view value;
  std::string copy;
};

[[gnu::noinline]] void KeepCopy(KeptValue& kept, std::string_view value) {
  kept.copy.assign(value);
  kept.value = kept.copy;
}

// A name value as written: GEDCOM 7 doubles an @ that begins a value.
inline void KeepValue(KeptValue& kept, std::string_view value, std::string_view file) {
  if (value.size() >= 2 && value[0] == '@' && value[1] == '@') value.remove_prefix(1);
  if (LiesWithin(file, value)) [[likely]] {
    kept.value = value;
    return;
  }
  KeepCopy(kept, value);
}

class Importer {
 public:
  // Texts are kept in place in the file when `in_place`, else all made
  // anew.
  Importer(std::string_view file, GedcomCharset charset, GedcomImport& out, bool in_place,
           const MappedFile* mapping = nullptr)
      : file_(file), out_(out), charset_(charset), mapping_(mapping),
        texts_{in_place ? file : std::string_view(), out.texts} {}
  // Reads the whole file; a pending signal ends the program.
  bool ReadLines();
  // Reads the records whose first lines start at `records` alone.
  bool ReadRecords(const std::vector<uint64_t>& records);
  // The image made of what was read; false, with the error, for a file of
  // no individuals.
  bool Finish();

 private:
  // Sets room aside for about `records` records.
  void Prepare(size_t records);
  [[gnu::always_inline]] bool ReadLine(const GedcomLine& line);
  bool StartRecord(const GedcomLine& line);
  // (The check inline: most records that are no individual's end with
  // nothing to do.)
  bool EndRecord() { return record_ != Record::kIndividual || EndIndividual(); }
  bool EndIndividual();
  void JoinSurnamePrefix();
  // (Inlined in the loop over the lines, which calls them for most lines:
  // a call of their own would save and restore registers for each.)
  [[gnu::always_inline]] void ReadIndividualLine(const GedcomLine& line);
  [[gnu::always_inline]] void ReadFamilyLine(const GedcomLine& line);
  // The first DATE and PLAC line below an event of a kind; `ascii` when the
  // value is known to be ASCII.
  void KeepEventText(const GedcomLine& line, KeptEventTexts& texts, bool ascii = false);
  // The same for a value not known to be ASCII. (Out of line, so that the
  // common case saves no registers for the calls it makes.)
  [[gnu::noinline]] void KeepOtherEventText(const GedcomLine& line, TextSpan& text);
  // A record's cross-reference, in place where it can be, else copied.
  TextSpan KeepXref(std::string_view xref);
  // (Most pointers are found by the first lines of PointerId, inlined;
  // OtherPointerId finds any, given what the direct table found, and makes
  // the records' entry.)
  [[gnu::always_inline]] uint32_t PointerId(std::string_view value);
  [[gnu::noinline]] uint32_t OtherPointerId(std::string_view value,
                                            std::optional<uint32_t> direct);
  uint32_t XrefId(std::string_view xref);
  // The same, with the number a direct table holds it by, as Intern gives it.
  // (Inlined in StartRecord, which calls it for every record.)
  [[gnu::always_inline]] uint32_t XrefId(std::string_view xref, uint32_t& direct_number);
  // An individual's own cross-reference, and the number it holds
  // (GedcomXrefNumber's).
  [[gnu::always_inline]] uint32_t RecordXrefId(std::string_view xref, uint32_t& number);
  uint32_t WithRecords(uint32_t id);  // `id`, its records' entry made
  [[gnu::noinline]] void GrowRecords(uint32_t id);  // the records' entries to `id`'s
  // The date of a DATE line; `common` set when it is of the common form,
  // which is ASCII.
  bool TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date, bool& common);
  // The dates of other forms, out of the common one's way.
  [[gnu::noinline]] bool TakeOtherDate(const GedcomLine& line, std::array<uint8_t, 3>& date);
  bool Fail(const char* error) {
    out_.error = error;
    return false;
  }

  std::string_view file_;
  GedcomImport& out_;
  const GedcomCharset charset_;
  const MappedFile* const mapping_;  // the file's, when it is mapped
  TextKeeping texts_;
  XrefTable xrefs_;
  GedcomRows rows_;
  KeptTable<XrefRecords>& records_of_ = rows_.records_of;
  KeptTable<IndividualRow>& individuals_ = rows_.individuals;
  KeptTable<FamilyRow>& families_ = rows_.families;
  NameArea& names_ = rows_.names;
  Record record_ = Record::kOther;
  Context context_ = Context::kOther;
  // The first NAME of the individual being read, and its pieces.
  bool named_ = false;
  KeptValue name_, given_, surname_, prefix_, suffix_, surname_prefix_;
  std::u32string scratch_;
  size_t passed_over_ = 0;  // pointers beyond the cross-references kept
  uint32_t lines_since_check_ = 0;
  // What the line reader found.
  size_t lines_read_ = 0;         // lines that could be read
  size_t lines_passed_over_ = 0;  // lines that could not, and those below them
  size_t first_bad_line_ = 0;     // 0: none
};

// The records of cross-references are added this many at a time (each new
// one would otherwise be a call of its own).
constexpr size_t kXrefRecordsAtOnce = 1024;

inline uint32_t Importer::WithRecords(uint32_t id) {
  if (id >= records_of_.size() && id != kNoXref) [[unlikely]] GrowRecords(id);
  return id;
}

void Importer::GrowRecords(uint32_t id) {
  records_of_.resize((id / kXrefRecordsAtOnce + 1) * kXrefRecordsAtOnce);
}

uint32_t Importer::XrefId(std::string_view xref) {
  uint32_t direct_number;
  return XrefId(xref, direct_number);
}

inline uint32_t Importer::XrefId(std::string_view xref, uint32_t& direct_number) {
  if (xref.empty() || xref.size() > kLongestXref) return kNoXref;
  return WithRecords(xrefs_.Intern(xref, kMostXrefs, direct_number));
}

inline uint32_t Importer::RecordXrefId(std::string_view xref, uint32_t& number) {
  // The number a direct table found is the one the text holds, when it fits.
  uint32_t direct_number = kNoXref;
  const uint32_t id = XrefId(xref, direct_number);
  if (direct_number == kNoXref) {
    number = GedcomXrefNumber(xref);
  } else {
    number = direct_number <= kLargestXrefNumber ? direct_number : 0;
  }
  return id;
}

// The number of the record a pointer value names, kNoXref for none.
inline uint32_t Importer::PointerId(std::string_view value) {
  // Most are of a prefix and a number, found at once, and their records'
  // entry is made already.
  const std::optional<uint32_t> direct = xrefs_.InternDirectPointer(value, kMostXrefs);
  if (direct && *direct < records_of_.size()) [[likely]] return *direct;
  return OtherPointerId(value, direct);
}

uint32_t Importer::OtherPointerId(std::string_view value, std::optional<uint32_t> direct) {
  uint32_t id;
  if (direct) {
    id = WithRecords(*direct);
  } else {
    const std::optional<std::string_view> xref = GedcomPointer(value);
    if (!xref || *xref == "VOID") return kNoXref;  // GEDCOM 7's pointer to nothing
    id = XrefId(*xref);
    if (id == kNoXref && xref->size() > kLongestXref) return kNoXref;  // names nothing
  }
  if (id == kNoXref) ++passed_over_;  // no room to remember it
  return id;
}

bool Importer::TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date, bool& common) {
  // Most dates are packed straight from their digits; one of their form
  // whose year is past the packed form's is no date.
  bool too_late = false;
  common = PackCommonGedcomDate(line.value, date, &too_late);
  return common || (!too_late && TakeOtherDate(line, date));
}

bool Importer::TakeOtherDate(const GedcomLine& line, std::array<uint8_t, 3>& date) {
  ImageDate read;
  switch (ReadGedcomDate(line.value, read)) {
    case GedcomDateRead::kDate:
      break;
    case GedcomDateRead::kNoDate:
      return false;
    case GedcomDateRead::kNotAscii: {
      scratch_.clear();
      AppendGedcomText(line.value, charset_, scratch_);
      const std::optional<ImageDate> parsed = ParseGedcomDate(scratch_);
      if (!parsed) return false;
      read = *parsed;
      break;
    }
  }
  date = PackImageDate(read);
  return true;
}

void Importer::KeepEventText(const GedcomLine& line, KeptEventTexts& texts, bool ascii) {
  TextSpan* text = line.tag_key == kDate ? &texts.date
                   : line.tag_key == kPlac ? &texts.place
                                           : nullptr;
  if (text == nullptr || text->length != 0 || line.value.empty()) return;
  if (ascii) {
    if (const std::optional<TextSpan> span = SpanIn(texts_.file, line.value)) [[likely]] {
      *text = *span;
      return;
    }
  }
  KeepOtherEventText(line, *text);
}

void Importer::KeepOtherEventText(const GedcomLine& line, TextSpan& text) {
  // Most texts are ASCII, or UTF-8 in a UTF-8 file, as they are shown.
  if (const std::optional<TextSpan> span = SpanIn(texts_.file, line.value)) {
    if (IsAsciiText(line.value) ||
        (charset_ == GedcomCharset::kUtf8 && IsUtf8Text(line.value))) [[likely]] {
      text = *span;
      return;
    }
  }
  const size_t start = out_.texts.size();
  AppendGedcomTextAsUtf8(line.value, charset_, scratch_, out_.texts);
  text = SpanFrom(out_.texts, start);
}

TextSpan Importer::KeepXref(std::string_view xref) {
  if (const std::optional<TextSpan> span = SpanIn(texts_.file, xref)) [[likely]]
    return *span;
  const size_t start = out_.texts.size();
  out_.texts.append(xref);
  return SpanFrom(out_.texts, start);
}

bool Importer::StartRecord(const GedcomLine& line) {
  record_ = Record::kOther;
  const uint32_t tag = line.tag_key;
  if (tag == kIndi) {
    if (individuals_.size() >= kMostRecords) {
      out_.too_large = true;
      return Fail(kTooManyIndividuals);
    }
    record_ = Record::kIndividual;
    out_.record_starts.push_back(line.offset);
    IndividualRow& row = individuals_.emplace_back();
    row.xref = RecordXrefId(line.xref, row.number);
    if (row.xref != kNoXref && records_of_[row.xref].individual == 0)
      records_of_[row.xref].individual = static_cast<uint16_t>(individuals_.size());
    // (Not substr, which is a call of its own.)
    out_.xrefs.push_back(
        KeepXref(std::string_view(line.xref.data(), std::min(line.xref.size(), kLongestXref))));
    out_.names.emplace_back();
    out_.events.emplace_back();
    named_ = false;
    for (KeptValue* kept : {&name_, &given_, &surname_, &prefix_, &suffix_, &surname_prefix_})
      kept->value = {};
  } else if (tag == kFam) {
    if (families_.size() >= kMostRecords) {
      out_.too_large = true;
      return Fail(kTooManyFamilies);
    }
    record_ = Record::kFamily;
    out_.record_starts.push_back(line.offset | kFamilyRecordBit);
    families_.emplace_back();
    out_.marriages.emplace_back();
    uint32_t direct_number;
    const uint32_t id = XrefId(line.xref, direct_number);
    if (id != kNoXref && records_of_[id].family == 0)
      records_of_[id].family = static_cast<uint16_t>(families_.size());
  }
  return true;
}

// A surname given as SURN with its prefix apart (SPFX "van der", SURN
// "Berg") is the two together, as the NAME value writes it between its
// slashes; a SURN that already begins with the prefix stays as it is.
void Importer::JoinSurnamePrefix() {
  const std::string_view prefix = surname_prefix_.value, surname = surname_.value;
  if (prefix.empty() || surname.empty()) return;
  if (surname.size() > prefix.size() && surname.substr(0, prefix.size()) == prefix &&
      surname[prefix.size()] == ' ')
    return;
  std::string joined;
  joined.reserve(prefix.size() + 1 + surname.size());
  joined.append(prefix).append(" ").append(surname);
  surname_.copy = std::move(joined);
  surname_.value = surname_.copy;
}

// The end of an individual: its name into the name area.
bool Importer::EndIndividual() {
  CodedNameParts parts;
  JoinSurnamePrefix();
  const GedcomNameLines lines{name_.value, given_.value, surname_.value, prefix_.value,
                              suffix_.value};
  ReadGedcomName(lines, charset_, scratch_, parts, texts_, out_.names.back());
  IndividualRow& row = individuals_.back();
  for (size_t part = 0; part < 5; ++part) {
    if (parts.parts[part].size == 0) continue;
    const uint16_t reference = names_.Place(parts.parts[part]);
    if (reference == 0) {
      out_.too_large = true;
      return Fail(kTooManyNames);
    }
    row.name_refs[part] = reference;
  }
  row.name_order = parts.name_order;
  return true;
}

inline void Importer::ReadIndividualLine(const GedcomLine& line) {
  IndividualRow& person = individuals_.back();
  const uint32_t tag = line.tag_key;
  if (line.level == 1) {
    context_ = Context::kOther;
    if (tag == kName) {
      if (named_) return;
      named_ = true;
      KeepValue(name_, line.value, file_);
      context_ = Context::kName;
    } else if (tag == kSex) {
      if (person.sex_given) return;
      person.sex_given = true;
      // Nearly always a letter alone.
      const std::string_view sex = line.value.size() == 1 ? line.value : GedcomTrimmed(line.value);
      person.female = sex.size() == 1 && (sex[0] == 'F' || sex[0] == 'f');
    } else if (tag == kFamc) {
      if (person.has_family) return;
      person.has_family = true;
      person.family = PointerId(line.value);
    } else if (tag == kBirt) {
      context_ = Context::kBirth;
    } else if (tag == kChr || tag == kBapm) {
      context_ = Context::kChristening;
    } else if (tag == kDeat) {
      context_ = Context::kDeath;
    }
    return;
  }
  if (line.level != 2) return;
  if (context_ == Context::kBirth || context_ == Context::kChristening ||
      context_ == Context::kDeath) {
    // A date of the common form read for the chart is ASCII, and is not
    // looked at again for its text.
    bool common_date = false;
    if (tag == kDate && context_ != Context::kDeath) {
      const bool birth = context_ == Context::kBirth;
      bool& taken = birth ? person.birth : person.christening;
      if (!taken)
        taken = TakeDate(line, birth ? person.birth_date : person.christening_date, common_date);
    }
    KeptPersonEvents& events = out_.events.back();
    KeepEventText(line,
                  context_ == Context::kBirth         ? events.birth
                  : context_ == Context::kChristening ? events.christening
                                                      : events.death,
                  common_date);
  } else if (context_ == Context::kName) {
    // The first of each piece counts.
    KeptValue* piece = nullptr;
    if (tag == kGivn) {
      piece = &given_;
    } else if (tag == kSurn) {
      piece = &surname_;
    } else if (tag == kNpfx) {
      piece = &prefix_;
    } else if (tag == kNsfx) {
      piece = &suffix_;
    } else if (tag == kSpfx) {
      piece = &surname_prefix_;
    }
    if (piece && piece->value.empty()) KeepValue(*piece, line.value, file_);
  }
}

inline void Importer::ReadFamilyLine(const GedcomLine& line) {
  FamilyRow& family = families_.back();
  const uint32_t tag = line.tag_key;
  if (line.level == 1) {
    context_ = Context::kOther;
    if (tag == kHusb) {
      if (family.has_husband) return;
      family.has_husband = true;
      family.husband = PointerId(line.value);
    } else if (tag == kWife) {
      if (family.has_wife) return;
      family.has_wife = true;
      family.wife = PointerId(line.value);
    } else if (tag == kChil) {
      const uint32_t child = PointerId(line.value);
      if (child != kNoXref && records_of_[child].child_of == 0)
        records_of_[child].child_of = static_cast<uint16_t>(families_.size());
    } else if (tag == kMarr) {
      context_ = Context::kWedding;
    }
    return;
  }
  if (line.level != 2 || context_ != Context::kWedding) return;
  bool common_date = false;
  if (tag == kDate && !family.wedding)
    family.wedding = TakeDate(line, family.wedding_date, common_date);
  KeepEventText(line, out_.marriages.back(), common_date);
}

// One check for a pending signal every this many lines (plus one).
constexpr uint32_t kLinesBetweenInterruptChecks = 0x3FFF;
// The reading looks at the file's pages every this many lines (plus one).
constexpr uint32_t kLinesBetweenLooks = 0xFF;
static_assert((kLinesBetweenInterruptChecks & kLinesBetweenLooks) == kLinesBetweenLooks);
// Reading records alone, the file and the signals are looked at every this
// many records (plus one).
constexpr uint32_t kRecordsBetweenLooks = 0x3F;
// The pages of a mapped file are given back this many bytes at a time, once
// their lines are read, and read in this far ahead of the line being read.
constexpr size_t kGivenBackAtOnce = size_t{1} << 20;
constexpr size_t kReadInAhead = kGivenBackAtOnce;

// Room for about as many records as `records`, so that little is copied as
// the tables grow.
void Importer::Prepare(size_t records) {
  // Room reserved and not written takes no memory: room for as many records
  // as the shortest could make, so that nothing is copied as the tables grow.
  const size_t room = std::min(kMostRecords, records * 4 + 16);
  individuals_.reserve(room);
  families_.reserve(room);
  out_.xrefs.reserve(room);
  out_.record_starts.reserve(2 * room);
  out_.names.reserve(room);
  out_.events.reserve(room);
  out_.marriages.reserve(room);
  // A name and a few dates and places, so that the texts are seldom copied
  // as they grow.
  out_.texts.reserve(room * 64);
  records_of_.reserve(std::min(kMostXrefs, 3 * room));
}

inline bool Importer::ReadLine(const GedcomLine& line) {
  if (line.level == 0) {
    if (!EndRecord() || !StartRecord(line)) return false;
    context_ = Context::kOther;
  } else if (record_ == Record::kIndividual) {
    ReadIndividualLine(line);
  } else if (record_ == Record::kFamily) {
    ReadFamilyLine(line);
  }
  return true;
}

// About as many records as the bytes from `begin` to `end` hold, for the room
// set aside: most programs write 250 bytes a record or more. (A record takes
// some 64 bytes at the least: a file of shorter records has its tables
// grown.)
size_t RecordsExpectedIn(size_t begin, size_t end) { return (end - begin) / 256; }

bool Importer::ReadLines() {
  const size_t end = file_.size();
  Prepare(RecordsExpectedIn(0, end));
  GedcomLineReader reader(file_);
  GedcomLine line;
  bool read = true;
  // A mapped file's pages are read in ahead of the lines, and given back
  // behind them.
  const auto* bytes = reinterpret_cast<const uint8_t*>(file_.data());
  size_t given_back = 0;  // the pages before are given back
  size_t read_in = 0;     // the pages before are read in
  const auto read_in_ahead = [&](size_t from) {
    if (mapping_ == nullptr || read_in >= end) return;
    const size_t to = std::min(end, from + kReadInAhead);
    if (to > read_in) MappedFile::ReadIn(bytes + read_in, bytes + to);
    read_in = std::max(read_in, to);
  };
  read_in_ahead(0);
  uint32_t lines = 0;  // (not the member, which each line would store)
  while (read && reader.Next(line)) {
    if ((++lines & kLinesBetweenLooks) == 0) [[unlikely]] {
      if (mapping_ != nullptr && line.offset - given_back >= kGivenBackAtOnce) {
        // A file changed meanwhile is met before its lines are read on.
        if (mapping_->FileChanged()) DiskReadError();
        MappedFile::GiveBack(bytes + given_back, bytes + line.offset);
        given_back = line.offset;
        read_in_ahead(line.offset);
      }
      // A large file takes a while: a Ctrl-C meanwhile ends the program here.
      if ((lines & kLinesBetweenInterruptChecks) == 0) CheckInterrupt();
    }
    read = ReadLine(line);
  }
  // The last record ends where the lines do; a file too large for an image
  // is indexed from where it stopped.
  out_.stopped_at = read ? end : line.offset;
  read = read && EndRecord();
  if (mapping_ != nullptr) MappedFile::GiveBack(bytes + given_back, bytes + end);
  first_bad_line_ = reader.first_bad_line();
  lines_read_ = reader.lines_read();
  lines_passed_over_ = reader.passed_over();
  out_.lines_passed_over = lines_passed_over_ + passed_over_;
  return read;
}

bool Importer::ReadRecords(const std::vector<uint64_t>& records) {
  Prepare(records.size());
  GedcomLine line;
  // Each record from its first line to the next line of level 0, by one
  // reader moved from record to record; where that line starts the next
  // record asked for, it is read on from there. A file changed meanwhile,
  // or a signal, ends the program within a few records.
  GedcomLineReader reader(file_);
  bool at_next = false;  // `line` is the first line after the record read last
  uint32_t read = 0;
  for (const uint64_t offset : records) {
    if ((++read & kRecordsBetweenLooks) == 0) {
      if (mapping_ != nullptr && mapping_->FileChanged()) DiskReadError();
      CheckInterrupt();
    }
    if (!at_next || line.offset != offset) {
      reader.MoveTo(static_cast<size_t>(offset));
      if (!reader.Next(line)) {
        at_next = false;
        continue;
      }
    }
    at_next = false;
    do {
      if ((++lines_since_check_ & kLinesBetweenInterruptChecks) == 0) CheckInterrupt();
      if (!ReadLine(line)) return false;
      at_next = reader.Next(line);
    } while (at_next && line.level != 0);
  }
  return EndRecord();
}

bool Importer::Finish() {
  out_.lines_passed_over = lines_passed_over_ + passed_over_;
  if (individuals_.empty()) {
    if (lines_read_ == 0 && first_bad_line_ != 0) {
      out_.error = "line " + std::to_string(first_bad_line_) + " is not a GEDCOM line";
      return false;
    }
    return Fail(kNoIndividuals);
  }
  BuildGedcomImage(rows_, out_.image);
  return true;
}

// A refused file leaves no image and no cross-references behind.
bool Refused(GedcomImport& import) {
  import.image.clear();
  import.xrefs.clear();
  import.names.clear();
  import.events.clear();
  import.marriages.clear();
  import.texts.clear();
  if (!import.too_large) import.record_starts.clear();
  return false;
}

bool ImportWholeFile(std::string_view file, GedcomImport& import,
                     std::optional<GedcomCharset> charset, const MappedFile* mapping) {
  const GedcomCharset set = charset ? *charset : ChooseGedcomCharset(file);
  import = GedcomImport();
  Importer one(file, set, import, /*in_place=*/true, mapping);
  if (!one.ReadLines() || !one.Finish()) return Refused(import);
  import.header = ReadGedcomHeader(file, set);
  return true;
}

}  // namespace

GedcomHeaderTexts ReadGedcomHeader(std::string_view file, GedcomCharset charset) {
  GedcomHeaderTexts header;
  GedcomLineReader reader(file);
  GedcomLine line;
  if (!reader.Next(line) || line.level != 0 || line.tag_key != kHead) return header;
  std::u32string scratch;
  uint32_t above = 0;  // the tag of the level-1 line the lines below belong to
  while (reader.Next(line) && line.level != 0) {
    std::string* text = nullptr;
    if (line.level == 1) {
      above = line.tag_key;
      if (above == kSour) text = &header.source;
      if (above == kChar) text = &header.charset;
    } else if (line.level == 2 && line.tag_key == kVers) {
      if (above == kSour) text = &header.source_version;
      if (above == kGedc) text = &header.gedcom_version;
    }
    if (text != nullptr && text->empty())
      GedcomTextAsUtf8(GedcomTrimmed(line.value), charset, scratch, *text);
  }
  return header;
}

bool ReadGedcomImport(std::string_view file, GedcomImport& import,
                      std::optional<GedcomCharset> charset, const MappedFile* mapping) {
  return ImportWholeFile(file, import, charset, mapping);
}

bool ReadGedcomRecords(std::string_view file, GedcomCharset charset,
                       const std::vector<uint64_t>& records, GedcomImport& import,
                       const MappedFile* mapping, bool in_place) {
  import = GedcomImport();
  Importer importer(file, charset, import, in_place, mapping);
  if (!importer.ReadRecords(records) || !importer.Finish()) return Refused(import);
  import.lines_passed_over = 0;  // the lines between the records were not read
  return true;
}

bool ImportGedcom(std::string_view file, std::vector<uint8_t>& image, std::string& error) {
  GedcomImport import;
  std::string utf8;
  const bool read = ReadGedcomImport(GedcomBytes(file, utf8), import);
  image.assign(import.image.begin(), import.image.end());
  error = std::move(import.error);
  return read;
}
