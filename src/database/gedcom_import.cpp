#include "database/gedcom_import.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <memory>
#include <optional>
#include <system_error>

#include "database/database_file.h"
#include "database/edb_image.h"
#include "database/gedcom_dates.h"
#include "database/gedcom_lines.h"
#include "database/gedcom_name_area.h"
#include "database/gedcom_names.h"
#include "database/gedcom_xrefs.h"
#include "database/record_layout.h"
#include "platform/ascii_case.h"
#include "platform/interrupt.h"
#include "platform/mapped_file.h"
#include "platform/memory_pages.h"
#include "platform/worker_thread.h"

namespace {

constexpr size_t kMostRecords = 0xFFFF;
constexpr uint32_t kLargestRecordNumber = kLargestXrefNumber;
constexpr std::string_view kGedcomExtension = ".GED";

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
constexpr uint32_t kDate = GedcomTagKey("DATE");
constexpr uint32_t kHusb = GedcomTagKey("HUSB");
constexpr uint32_t kWife = GedcomTagKey("WIFE");
constexpr uint32_t kChil = GedcomTagKey("CHIL");
constexpr uint32_t kMarr = GedcomTagKey("MARR");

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

// The parts of the records the image builder writes. Subject: the birth in
// slot 1 (event type 0 while bit 6 of the flags is clear), the christening
// in slot 3 (type 1 under slot-3 code 0); slot 2 holds nothing (code 3),
// slots 4 to 6 nothing (code 6).
constexpr size_t kBirthEntryAt = 0;
constexpr size_t kChristeningEntryAt = 14;
constexpr uint8_t kSlot2NoEvent = 3 << 2;
constexpr uint16_t kSlotCodes = 0 << 13 | 6 << 10 | 6 << 7 | 6 << 4;
// Marriage: the wedding in slot 1 (type 25 while bit 7 of byte 25 is clear).
constexpr size_t kWeddingEntryAt = 0;
constexpr uint8_t kMarriageSlotNoEvent = 6 << 4;

// The largest image: header, subjects, names and marriages at their limits.
constexpr size_t kLargestImage = kHeaderSize + kMostRecords * SubjectRecordSize +
                                 size_t{0xFFFF} * kNameUnitSize + kMostRecords * MarriageRecordSize;

// What the resolution after the pass needs of one INDI record; the rest is
// written into its subject record as it is read.
struct IndividualRow {
  uint32_t xref = kNoXref;
  uint32_t family = kNoXref;  // the first FAMC pointer
  uint32_t number = 0;        // the number in its cross-reference, 0 for none
  bool has_family = false;    // a FAMC line, pointer or not
  bool sex_given = false;
  bool female = false;
  bool birth = false, christening = false;  // a date is written
};

struct FamilyRow {
  uint32_t husband = kNoXref, wife = kNoXref;
  bool has_husband = false, has_wife = false;
  bool wedding = false;
  std::array<uint8_t, 3> wedding_date{};
};

// The records each cross-reference names: the first of its kind (1-based
// positions, 0 for none), and the first family that lists it as a child.
struct XrefRecords {
  uint16_t individual = 0;
  uint16_t family = 0;
  uint16_t child_of = 0;
};

// The level-1 line of a record that the lines below it belong to.
enum class Context { kOther, kName, kBirth, kChristening, kWedding };
enum class Record { kOther, kIndividual, kFamily };

void PutLittle(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value & 0xFF);
  out[1] = static_cast<uint8_t>(value >> 8);
}

void PutBig(uint8_t* out, uint16_t value) {
  out[0] = static_cast<uint8_t>(value >> 8);
  out[1] = static_cast<uint8_t>(value & 0xFF);
}

// A name value kept until its record ends: seen in the file where it lies
// there (the file outlives the record), else copied (a value joined from
// CONC lines, or turned from UTF-16, lies in the line reader's room for the
// line alone).
struct KeptValue {
  std::string_view value;
  std::string copy;
};

// A name value as written: GEDCOM 7 doubles an @ that begins a value.
void KeepValue(KeptValue& kept, std::string_view value, std::string_view file) {
  if (value.substr(0, 2) == "@@") value.remove_prefix(1);
  const auto at = reinterpret_cast<uintptr_t>(value.data());
  const auto file_at = reinterpret_cast<uintptr_t>(file.data());
  if (at >= file_at && at + value.size() <= file_at + file.size()) {
    kept.value = value;
    return;
  }
  kept.copy.assign(value);
  kept.value = kept.copy;
}

// Names placed in the name area in the order they were first placed, with
// the reference each got: what the importer of a later piece of a file
// hands on to the one of its first pieces.
struct PlacedName {
  uint16_t reference;
  NameCodes codes;
};

// How far the importer of a file's first pieces has come, told at every
// check for a signal, so that the other thread, once it leaves the last
// pieces to it, can get the memory the join will write ready meanwhile.
struct FirstProgress {
  std::atomic<size_t> offset{0};  // the line reached
  std::atomic<size_t> individuals{0}, families{0}, xrefs{0}, name_units{0};
  std::atomic<bool> done{false};
};

// Where the importer of the first pieces keeps what a join adds to: the
// memory set aside for its image and tables, which does not move.
struct JoinRoom {
  struct Area {
    const uint8_t* begin = nullptr;
    size_t capacity = 0;  // bytes
  };
  Area image, individuals, families, records_of;
};

// What the pieces read after the first ones hold, all together.
struct LaterSizes {
  size_t individuals = 0, families = 0, xrefs = 0, name_units = 0;
};

class Importer {
 public:
  Importer(std::string_view file, GedcomCharset charset, GedcomImport& out,
           GedcomFilePages pages = GedcomFilePages::kKept)
      : file_(file), out_(out), charset_(charset), pages_(pages) {}
  // Reads the records whose first lines start from `begin` to `end`, both
  // the start of a line (or the file's end), as if the file held nothing
  // else; line numbers count from the first `begin` read. With `stop`, the
  // reading gives up (false, no error) once it is set or a signal is
  // pending; without, a pending signal ends the program.
  bool ReadLines(size_t begin, size_t end, const std::atomic<bool>* stop = nullptr);
  // Sets room aside for about `records` records (of a file's start, with the
  // whole image: `whole_image`) before ReadLines is first called; else
  // ReadLines sets room aside for what it reads. ReadLines may then be
  // called again for the lines that follow, as if they had been read at once.
  void Prepare(size_t records, bool whole_image);
  // Where the room set aside is (after Prepare); from then on ReadLines
  // tells `progress` how far it has come.
  JoinRoom Room(FirstProgress& progress);
  void AddSizesTo(LaterSizes& sizes) const;
  // About as many records as `bytes` of the file hold, going by what this
  // importer has read (nothing when it has read nothing).
  size_t RecordsLike(size_t bytes) const;
  // Reads the records whose first lines start at `records` alone.
  bool ReadRecords(const std::vector<uint64_t>& records);
  // Takes in what `later` read of the lines that follow this one's, one
  // after another, as if this importer had read them itself. False when that
  // cannot be told without reading them again (a limit is passed: the error,
  // and which error, depend on the order of what was read): this importer is
  // then as it was only in part.
  // `second` takes part of the work.
  bool Absorb(const std::vector<Importer*>& later, SecondThread& second);
  // The image made of what was read (with `second`, on two cores at once);
  // false, with the error, for a file of no individuals.
  bool Finish(SecondThread* second = nullptr);

 private:
  void TellProgress(size_t offset);
  // Absorb's taking in of the later part's cross-references, the records
  // they name (after this part's `individuals` and `families`) and its
  // names: its cross-reference numbers here by its own (`ids`), its name
  // references here by its own (`references`). False where there is no room.
  bool TakeXrefsAndNames(const Importer& later, size_t individuals, size_t families,
                         std::vector<uint32_t>& ids, std::vector<uint16_t>& references);
  [[gnu::always_inline]] bool ReadLine(const GedcomLine& line);
  bool StartRecord(const GedcomLine& line);
  bool EndRecord();
  void ReadIndividualLine(const GedcomLine& line);
  void ReadFamilyLine(const GedcomLine& line);
  uint32_t PointerId(std::string_view value);
  uint32_t XrefId(std::string_view xref);
  // The same, with the number a direct table holds it by, as Intern gives it.
  uint32_t XrefId(std::string_view xref, uint32_t& direct_number);
  // An individual's own cross-reference, and the number it holds
  // (GedcomXrefNumber's).
  uint32_t RecordXrefId(std::string_view xref, uint32_t& number);
  uint32_t WithRecords(uint32_t id);  // `id`, its records' entry made
  bool TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date);
  // The dates of other forms, out of the common one's way.
  [[gnu::noinline]] bool TakeOtherDate(const GedcomLine& line, std::array<uint8_t, 3>& date);
  uint8_t* Subject(size_t index) { return image_.data() + kHeaderSize + index * SubjectRecordSize; }
  // The cross-references resolved into the image: the subjects numbered and
  // linked to their parents, the names and marriages written; with
  // `second`, on two cores.
  void Resolve(SecondThread* second);
  std::vector<uint16_t> SubjectNumbers() const;  // each subject's record number
  uint16_t IndividualOf(uint32_t id) const;      // 0 for none
  void LinkSubjects(size_t from, size_t to, const std::vector<uint16_t>& numbers,
                    const std::vector<bool>& is_wife);
  void WriteMarriages(uint8_t* marriages) const;
  bool Fail(const char* error) {
    out_.error = error;
    return false;
  }

  std::string_view file_;
  GedcomImport& out_;
  std::vector<uint8_t>& image_ = out_.image;
  const GedcomCharset charset_;
  const GedcomFilePages pages_;
  XrefTable xrefs_;
  std::vector<XrefRecords> records_of_;  // by xref number (and some beyond)
  std::vector<IndividualRow> individuals_;
  std::vector<FamilyRow> families_;
  NameArea names_;
  std::vector<PlacedName> placed_names_;
  Record record_ = Record::kOther;
  Context context_ = Context::kOther;
  // The first NAME of the individual being read, and its pieces.
  bool named_ = false;
  KeptValue name_, given_, surname_, prefix_, suffix_;
  std::u32string scratch_;
  size_t passed_over_ = 0;  // pointers beyond the cross-references kept
  uint32_t lines_since_check_ = 0;
  bool prepared_ = false;
  size_t bytes_read_ = 0;  // of the file, by ReadLines
  FirstProgress* progress_ = nullptr;  // told how far the reading has come
  // What the line reader found.
  size_t lines_ = 0;              // lines, read or not
  size_t lines_read_ = 0;         // lines that could be read
  size_t lines_passed_over_ = 0;  // lines that could not, and those below them
  size_t first_bad_line_ = 0;     // 0: none
};

// The records of cross-references are added this many at a time (each new
// one would otherwise be a call of its own).
constexpr size_t kXrefRecordsAtOnce = 1024;

uint32_t Importer::WithRecords(uint32_t id) {
  if (id != kNoXref && id >= records_of_.size()) [[unlikely]]
    records_of_.resize((id / kXrefRecordsAtOnce + 1) * kXrefRecordsAtOnce);
  return id;
}

uint32_t Importer::XrefId(std::string_view xref) {
  uint32_t direct_number;
  return XrefId(xref, direct_number);
}

uint32_t Importer::XrefId(std::string_view xref, uint32_t& direct_number) {
  if (xref.empty() || xref.size() > kLongestXref) return kNoXref;
  return WithRecords(xrefs_.Intern(xref, kMostXrefs, direct_number));
}

uint32_t Importer::RecordXrefId(std::string_view xref, uint32_t& number) {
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
uint32_t Importer::PointerId(std::string_view value) {
  uint32_t id;
  // Most are of a prefix and a number, found at once.
  if (const std::optional<uint32_t> direct = xrefs_.InternDirectPointer(value, kMostXrefs)) {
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

bool Importer::TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date) {
  // Most dates are packed straight from their digits.
  return PackCommonGedcomDate(line.value, date) || TakeOtherDate(line, date);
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

bool Importer::StartRecord(const GedcomLine& line) {
  record_ = Record::kOther;
  const uint32_t tag = line.tag_key;
  if (tag == kIndi) {
    if (individuals_.size() >= kMostRecords) {
      out_.too_large = true;
      return Fail(kTooManyIndividuals);
    }
    record_ = Record::kIndividual;
    IndividualRow& row = individuals_.emplace_back();
    row.xref = RecordXrefId(line.xref, row.number);
    if (row.xref != kNoXref && records_of_[row.xref].individual == 0)
      records_of_[row.xref].individual = static_cast<uint16_t>(individuals_.size());
    out_.xrefs.text.append(line.xref.substr(0, kLongestXref));
    out_.xrefs.ends.push_back(static_cast<uint32_t>(out_.xrefs.text.size()));
    image_.resize(image_.size() + SubjectRecordSize, 0);
    uint8_t* subject = Subject(individuals_.size() - 1);
    subject[kSlot2CodeAt] = kSlot2NoEvent;
    PutBig(subject + kSlotCodesAt, kSlotCodes);
    named_ = false;
    for (KeptValue* kept : {&name_, &given_, &surname_, &prefix_, &suffix_}) kept->value = {};
  } else if (tag == kFam) {
    if (families_.size() >= kMostRecords) {
      out_.too_large = true;
      return Fail(kTooManyFamilies);
    }
    record_ = Record::kFamily;
    families_.emplace_back();
    const uint32_t id = XrefId(line.xref);
    if (id != kNoXref && records_of_[id].family == 0)
      records_of_[id].family = static_cast<uint16_t>(families_.size());
  }
  return true;
}

// The end of an individual: its name into the name area.
bool Importer::EndRecord() {
  if (record_ != Record::kIndividual) return true;
  CodedNameParts parts;
  const GedcomNameLines lines{name_.value, given_.value, surname_.value, prefix_.value,
                              suffix_.value};
  CodeGedcomName(lines, charset_, scratch_, parts);
  uint8_t* subject = Subject(individuals_.size() - 1);
  for (size_t part = 0; part < 5; ++part) {
    if (parts.parts[part].size == 0) continue;
    const uint16_t units = names_.units();
    const uint16_t reference = names_.Place(parts.parts[part]);
    if (reference == 0) return Fail(kTooManyNames);
    if (names_.units() != units) placed_names_.push_back({reference, parts.parts[part]});
    PutBig(subject + kNameRefsAt + 2 * part, reference);
  }
  subject[kSubjectFlagsAt] = parts.name_order & kNameOrderBits;
  return true;
}

void Importer::ReadIndividualLine(const GedcomLine& line) {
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
      std::string_view sex = GedcomTrimmed(line.value);
      person.female = sex == "F" || sex == "f";
    } else if (tag == kFamc) {
      if (person.has_family) return;
      person.has_family = true;
      person.family = PointerId(line.value);
    } else if (tag == kBirt) {
      context_ = Context::kBirth;
    } else if (tag == kChr || tag == kBapm) {
      context_ = Context::kChristening;
    }
    return;
  }
  if (line.level != 2) return;
  if (context_ == Context::kName) {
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
    }
    if (piece && piece->value.empty()) KeepValue(*piece, line.value, file_);
  } else if (tag == kDate && (context_ == Context::kBirth || context_ == Context::kChristening)) {
    const bool birth = context_ == Context::kBirth;
    bool& taken = birth ? person.birth : person.christening;
    std::array<uint8_t, 3> date;
    if (taken || !TakeDate(line, date)) return;
    taken = true;
    uint8_t* entry = Subject(individuals_.size() - 1) + (birth ? kBirthEntryAt : kChristeningEntryAt);
    for (size_t i = 0; i < date.size(); ++i) entry[i] = date[i];
  }
}

void Importer::ReadFamilyLine(const GedcomLine& line) {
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
  if (line.level == 2 && context_ == Context::kWedding && tag == kDate && !family.wedding)
    family.wedding = TakeDate(line, family.wedding_date);
}

// Cross-reference numbers that fit and are unique are kept; every other
// individual gets its position, or the next number after it that nobody
// has, so that no two subjects share a number (the root search would find
// only one of them, and the reader's event cache would mix them up).
std::vector<uint16_t> Importer::SubjectNumbers() const {
  const size_t count = individuals_.size();
  std::vector<uint32_t> uses(kLargestRecordNumber + 1, 0);
  for (const IndividualRow& row : individuals_)
    if (row.number != 0) ++uses[row.number];
  std::vector<bool> taken(kLargestRecordNumber + 1, false);
  std::vector<uint16_t> numbers(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const uint32_t number = individuals_[i].number;
    if (number != 0 && uses[number] == 1) {
      numbers[i] = static_cast<uint16_t>(number);
      taken[number] = true;
    }
  }
  for (size_t i = 0; i < count; ++i) {
    if (numbers[i] != 0) continue;
    uint32_t number = static_cast<uint32_t>(i + 1);
    while (taken[number]) number = number % kLargestRecordNumber + 1;
    numbers[i] = static_cast<uint16_t>(number);
    taken[number] = true;
  }
  return numbers;
}

uint16_t Importer::IndividualOf(uint32_t id) const {
  return id == kNoXref ? 0 : records_of_[id].individual;
}

void Importer::LinkSubjects(size_t from, size_t to, const std::vector<uint16_t>& numbers,
                            const std::vector<bool>& is_wife) {
  for (size_t i = from; i < to; ++i) {
    const IndividualRow& row = individuals_[i];
    uint8_t* subject = Subject(i);
    // Without a SEX line, the wife of a family is taken for a woman.
    const bool female = row.sex_given ? row.female : is_wife[i + 1];
    if (female) subject[kSubjectFlagsAt] |= kFemaleFlag;
    PutLittle(subject + kRecordNumberAt, numbers[i]);
    // Without any FAMC, the first family that lists the individual as CHIL,
    // as some programs write only that side; of two individuals with one
    // cross-reference, the first.
    uint16_t family = 0;
    if (row.has_family) {
      family = row.family == kNoXref ? 0 : records_of_[row.family].family;
    } else if (row.xref != kNoXref && records_of_[row.xref].individual == i + 1) {
      family = records_of_[row.xref].child_of;
    }
    if (family != 0) {
      PutBig(subject + kFatherAt, IndividualOf(families_[family - 1].husband));
      PutBig(subject + kMotherAt, IndividualOf(families_[family - 1].wife));
    }
  }
}

void Importer::WriteMarriages(uint8_t* marriages) const {
  for (size_t f = 0; f < families_.size(); ++f) {
    const FamilyRow& family = families_[f];
    uint8_t* marriage = marriages + f * MarriageRecordSize;
    if (family.wedding)
      for (size_t i = 0; i < 3; ++i) marriage[kWeddingEntryAt + i] = family.wedding_date[i];
    PutBig(marriage + kHusbandAt, IndividualOf(family.husband));
    PutBig(marriage + kWifeAt, IndividualOf(family.wife));
    marriage[kMarriageFlagsAt] = kMarriageSlotNoEvent;
    marriage[kSlot3CodeAt] = kMarriageSlotNoEvent;
    // The key tells the reader's slot cache one marriage from another, so
    // every marriage has its own, and none is 0, the key of no marriage.
    PutLittle(marriage + kMarriageKeyAt, static_cast<uint16_t>(f + 1));
  }
}

void Importer::Resolve(SecondThread* second) {
  const size_t count = individuals_.size();
  // The image takes its names, then its marriages, while the subjects'
  // numbers are found; the subjects are then written in place, in two
  // halves: on two cores at once for a large file.
  const std::vector<uint8_t>& names = names_.bytes();
  image_.insert(image_.end(), names.begin(), names.end());
  std::vector<uint16_t> numbers;
  std::vector<bool> is_wife(count + 1, false);
  const auto number = [&] {
    numbers = SubjectNumbers();
    for (const FamilyRow& family : families_) is_wife[IndividualOf(family.wife)] = true;
  };
  const auto marry = [&] {
    const size_t marriages_at = image_.size();
    image_.resize(marriages_at + families_.size() * MarriageRecordSize, 0);
    WriteMarriages(image_.data() + marriages_at);
  };
  const size_t half = count / 2;
  const auto link_first_half = [&] { LinkSubjects(0, half, numbers, is_wife); };
  const auto link_second_half = [&] { LinkSubjects(half, count, numbers, is_wife); };
  if (second != nullptr) {
    // The other core writes the marriages, then links its half of the
    // subjects once their numbers are found (not when finding them failed).
    enum : int { kNotYet, kFound, kNone };
    std::atomic<int> numbers_found{kNotYet};
    const auto tell = [&](int found) {
      numbers_found.store(found, std::memory_order_release);
      numbers_found.notify_one();
    };
    second->RunAtOnce(
        [&] {
          try {
            number();
          } catch (...) {
            tell(kNone);
            throw;
          }
          tell(kFound);
          link_first_half();
        },
        [&] {
          marry();
          numbers_found.wait(kNotYet, std::memory_order_acquire);
          if (numbers_found.load(std::memory_order_acquire) == kFound) link_second_half();
        });
  } else {
    number(), marry(), link_first_half(), link_second_half();
  }
  PutLittle(image_.data() + kSubjectCountAt, static_cast<uint16_t>(count));
  PutLittle(image_.data() + kNameCountAt, names_.units());
  PutLittle(image_.data() + kMarriageCountAt, static_cast<uint16_t>(families_.size()));
}

// One check for a pending signal every this many lines (plus one).
constexpr uint32_t kLinesBetweenInterruptChecks = 0x3FFF;
// The reading looks at the file's pages every this many lines (plus one).
constexpr uint32_t kLinesBetweenLooks = 0xFF;
static_assert((kLinesBetweenInterruptChecks & kLinesBetweenLooks) == kLinesBetweenLooks);
// The pages of a mapped file are given back this many bytes at a time, once
// their lines are read, and read in this far ahead of the line being read.
constexpr size_t kGivenBackAtOnce = size_t{1} << 20;
constexpr size_t kReadInAhead = kGivenBackAtOnce;

// Room for about as many records as `records`, so that little is copied as
// the tables grow, and not much more: in large pages all the room a table
// has near what it uses is taken. The image of a later piece of the file
// holds its subjects alone, joined to those of the first pieces.
void Importer::Prepare(size_t records, bool whole_image) {
  const size_t room = std::min(kMostRecords, records + 16);
  image_.clear();
  if (whole_image) {
    image_.reserve(kLargestImage);  // room taken only as it is written
  } else {
    image_.reserve(kHeaderSize + room * SubjectRecordSize);
  }
  individuals_.reserve(room);
  families_.reserve(room);
  out_.xrefs.ends.reserve(room);
  out_.xrefs.text.reserve(room * 6);
  records_of_.reserve(std::min(kMostXrefs, 3 * room));
  image_.resize(kHeaderSize, 0);
  prepared_ = true;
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

JoinRoom Importer::Room(FirstProgress& progress) {
  progress_ = &progress;
  const auto area = [](const auto& table) {
    return JoinRoom::Area{reinterpret_cast<const uint8_t*>(table.data()),
                          table.capacity() * sizeof(table[0])};
  };
  return JoinRoom{area(image_), area(individuals_), area(families_), area(records_of_)};
}

void Importer::AddSizesTo(LaterSizes& sizes) const {
  sizes.individuals += individuals_.size();
  sizes.families += families_.size();
  sizes.xrefs += records_of_.size();
  sizes.name_units += names_.units();
}

size_t Importer::RecordsLike(size_t bytes) const {
  const size_t records = individuals_.size() + families_.size();
  if (bytes_read_ == 0 || records == 0) return 0;
  // An eighth more, as the records of one part are seldom all of a size.
  return static_cast<size_t>(static_cast<double>(bytes) * records / bytes_read_ * 1.125);
}

void Importer::TellProgress(size_t offset) {
  progress_->offset.store(offset, std::memory_order_relaxed);
  progress_->individuals.store(individuals_.size(), std::memory_order_relaxed);
  progress_->families.store(families_.size(), std::memory_order_relaxed);
  progress_->xrefs.store(records_of_.size(), std::memory_order_relaxed);
  progress_->name_units.store(names_.units(), std::memory_order_relaxed);
}

// Memory is got ready this many bytes at a time, between looks at whether
// the first pieces are read: a quarter of a millisecond or so.
constexpr uintptr_t kReadyAtOnce = uintptr_t{256} << 10;

// Gets the memory of `room` ready that the join of `later` to the first
// pieces, which end at `first_end` and have come as far as `first` tells,
// will write; until those are read or `stop` is set.
void GetJoinReady(const JoinRoom& room, const FirstProgress& first, size_t first_end,
                  const LaterSizes& later, const std::atomic<bool>& stop) {
  // What the first pieces will hold at their end, from what they hold so far.
  const size_t offset =
      std::clamp<size_t>(first.offset.load(std::memory_order_relaxed), 1, first_end);
  // (Files this size: the products fit.)
  const auto at_end = [&](size_t now) { return now + now * (first_end - offset) / offset; };
  const size_t individuals = first.individuals.load(std::memory_order_relaxed);
  const size_t families = first.families.load(std::memory_order_relaxed);
  const size_t xrefs = first.xrefs.load(std::memory_order_relaxed);
  const size_t all_individuals = at_end(individuals) + later.individuals;
  const size_t all_families = at_end(families) + later.families;
  const size_t name_units =
      at_end(first.name_units.load(std::memory_order_relaxed)) + later.name_units;
  // From what the first pieces write next to the end of the join: in the
  // image their subjects and then the later ones, the names and the marriages.
  struct Wanted {
    const JoinRoom::Area& area;
    size_t from, to;
  };
  const Wanted wanted[] = {
      {room.image, kHeaderSize + individuals * SubjectRecordSize,
       kHeaderSize + all_individuals * SubjectRecordSize + name_units * kNameUnitSize +
           all_families * MarriageRecordSize},
      {room.individuals, individuals * sizeof(IndividualRow),
       all_individuals * sizeof(IndividualRow)},
      {room.families, families * sizeof(FamilyRow), all_families * sizeof(FamilyRow)},
      // (The pieces share most of their cross-references.)
      {room.records_of, xrefs * sizeof(XrefRecords),
       std::max(at_end(xrefs), later.xrefs) * sizeof(XrefRecords)},
  };
  for (const Wanted& want : wanted) {
    const auto begin = reinterpret_cast<uintptr_t>(want.area.begin);
    const uintptr_t end = begin + std::min(want.to, want.area.capacity);
    // Steps that end at multiples of their size, so that no page falls
    // between two.
    for (uintptr_t at = begin + std::min(want.from, want.area.capacity); at < end;) {
      if (first.done.load(std::memory_order_relaxed) || stop.load(std::memory_order_relaxed))
        return;
      const uintptr_t next = std::min(end, (at / kReadyAtOnce + 1) * kReadyAtOnce);
      GetPagesReady(reinterpret_cast<const void*>(at), reinterpret_cast<const void*>(next));
      at = next;
    }
  }
}

bool Importer::ReadLines(size_t begin, size_t end, const std::atomic<bool>* stop) {
  if (!prepared_) Prepare(RecordsExpectedIn(begin, end), begin == 0);
  bytes_read_ += end - begin;
  GedcomLineReader reader(file_.substr(0, end), begin);
  GedcomLine line;
  bool read = true;
  // A mapped file's pages are read in ahead of the lines by the thread that
  // reads them, and given back behind them.
  const auto* bytes = reinterpret_cast<const uint8_t*>(file_.data());
  size_t given_back = begin;  // the pages before are given back
  size_t read_in = begin;     // the pages before are read in
  const auto read_in_ahead = [&](size_t from) {
    if (pages_ != GedcomFilePages::kGivenBack || read_in >= end) return;
    const size_t to = std::min(end, from + kReadInAhead);
    if (to > read_in) MappedFile::ReadIn(bytes + read_in, bytes + to);
    read_in = std::max(read_in, to);
  };
  read_in_ahead(begin);
  while (read && reader.Next(line)) {
    if ((++lines_since_check_ & kLinesBetweenLooks) == 0) [[unlikely]] {
      if (pages_ == GedcomFilePages::kGivenBack && line.offset - given_back >= kGivenBackAtOnce) {
        MappedFile::GiveBack(bytes + given_back, bytes + line.offset);
        given_back = line.offset;
        read_in_ahead(line.offset);
      }
      // A large file takes a while: a Ctrl-C meanwhile ends the program here.
      if ((lines_since_check_ & kLinesBetweenInterruptChecks) == 0) {
        if (progress_ != nullptr) TellProgress(line.offset);
        if (stop == nullptr) {
          CheckInterrupt();
        } else if (stop->load(std::memory_order_relaxed) || PendingInterrupt() != 0) {
          return false;
        }
      }
    }
    read = ReadLine(line);
  }
  // The last record ends where the lines do.
  read = read && EndRecord();
  if (pages_ == GedcomFilePages::kGivenBack) MappedFile::GiveBack(bytes + given_back, bytes + end);
  if (first_bad_line_ == 0 && reader.first_bad_line() != 0)
    first_bad_line_ = lines_ + reader.first_bad_line();
  lines_ += reader.lines_counted();
  lines_read_ += reader.lines_read();
  lines_passed_over_ += reader.passed_over();
  return read;
}

bool Importer::ReadRecords(const std::vector<uint64_t>& records) {
  Prepare(records.size(), true);
  GedcomLine line;
  // Each record from its first line to the next line of level 0.
  for (const uint64_t offset : records) {
    GedcomLineReader reader(file_, static_cast<size_t>(offset));
    bool first = true;
    while (reader.Next(line) && (first || line.level != 0)) {
      if ((++lines_since_check_ & kLinesBetweenInterruptChecks) == 0) CheckInterrupt();
      if (!ReadLine(line)) return false;
      first = false;
    }
  }
  return EndRecord();
}

bool Importer::Absorb(const std::vector<Importer*>& later, SecondThread& second) {
  // Where each later part's records and cross-reference texts go.
  struct Place {
    size_t individuals, families, text, ends;
  };
  std::vector<Place> places;
  Place next{individuals_.size(), families_.size(), out_.xrefs.text.size(), out_.xrefs.ends.size()};
  for (const Importer* part : later) {
    places.push_back(next);
    next.individuals += part->individuals_.size();
    next.families += part->families_.size();
    next.text += part->out_.xrefs.text.size();
    next.ends += part->out_.xrefs.ends.size();
    if (next.individuals > kMostRecords || next.families > kMostRecords || part->passed_over_ != 0)
      return false;
  }
  // The tables grow once, to what they will hold, where they have to.
  individuals_.reserve(next.individuals);
  families_.reserve(next.families);
  out_.xrefs.text.reserve(next.text);
  out_.xrefs.ends.reserve(next.ends);
  // The later parts' cross-references and names are taken in while their
  // records are copied after this part's, on another core: the two write
  // different tables.
  std::vector<std::vector<uint32_t>> ids(later.size());
  std::vector<std::vector<uint16_t>> references(later.size());
  bool taken = true;
  second.RunAtOnce(
      [&] {
        for (size_t k = 0; k < later.size() && taken; ++k)
          taken = TakeXrefsAndNames(*later[k], places[k].individuals, places[k].families, ids[k],
                                    references[k]);
      },
      [&] {
        // Copied whole, then changed in place (the room is reserved already).
        for (const Importer* part : later) {
          image_.insert(image_.end(), part->image_.begin() + kHeaderSize, part->image_.end());
          individuals_.insert(individuals_.end(), part->individuals_.begin(),
                              part->individuals_.end());
          families_.insert(families_.end(), part->families_.begin(), part->families_.end());
          out_.xrefs.text += part->out_.xrefs.text;
          out_.xrefs.ends.insert(out_.xrefs.ends.end(), part->out_.xrefs.ends.begin(),
                                 part->out_.xrefs.ends.end());
        }
      });
  if (!taken) return false;

  for (size_t k = 0; k < later.size(); ++k) {
    const Importer& part = *later[k];
    const Place& place = places[k];
    const std::vector<uint32_t>& id = ids[k];
    const auto id_of = [&](uint32_t part_id) { return part_id == kNoXref ? kNoXref : id[part_id]; };
    for (size_t i = place.individuals; i < place.individuals + part.individuals_.size(); ++i) {
      uint8_t* subject = Subject(i);
      for (size_t name = 0; name < 5; ++name) {
        uint8_t* at = subject + kNameRefsAt + 2 * name;
        const uint16_t reference = static_cast<uint16_t>(at[0] << 8 | at[1]);
        if (reference != 0) PutBig(at, references[k][reference]);
      }
      IndividualRow& row = individuals_[i];
      row.xref = id_of(row.xref);
      row.family = id_of(row.family);
    }
    for (size_t f = place.families; f < place.families + part.families_.size(); ++f) {
      families_[f].husband = id_of(families_[f].husband);
      families_[f].wife = id_of(families_[f].wife);
    }
    for (size_t i = place.ends; i < place.ends + part.out_.xrefs.ends.size(); ++i)
      out_.xrefs.ends[i] += static_cast<uint32_t>(place.text);

    if (first_bad_line_ == 0 && part.first_bad_line_ != 0)
      first_bad_line_ = lines_ + part.first_bad_line_;
    lines_ += part.lines_;
    lines_read_ += part.lines_read_;
    lines_passed_over_ += part.lines_passed_over_;
  }
  return true;
}

bool Importer::TakeXrefsAndNames(const Importer& later, size_t individuals, size_t families,
                                 std::vector<uint32_t>& ids, std::vector<uint16_t>& references) {
  ids = xrefs_.Absorb(later.xrefs_, kMostXrefs);
  if (xrefs_.size() > records_of_.size()) records_of_.resize(xrefs_.size());
  for (uint32_t id = 0; id < ids.size(); ++id) {
    if (ids[id] == kNoXref) return false;
    XrefRecords& records = records_of_[ids[id]];
    const XrefRecords& found = later.records_of_[id];
    // Those of this part came first.
    if (records.individual == 0 && found.individual != 0)
      records.individual = static_cast<uint16_t>(found.individual + individuals);
    if (records.family == 0 && found.family != 0)
      records.family = static_cast<uint16_t>(found.family + families);
    if (records.child_of == 0 && found.child_of != 0)
      records.child_of = static_cast<uint16_t>(found.child_of + families);
  }
  references.assign(later.names_.units() + size_t{1}, 0);
  for (const PlacedName& placed : later.placed_names_) {
    const uint16_t reference = names_.Place(placed.codes);
    if (reference == 0) return false;
    references[placed.reference] = reference;
  }
  return true;
}

bool Importer::Finish(SecondThread* second) {
  out_.lines_passed_over = lines_passed_over_ + passed_over_;
  if (individuals_.empty()) {
    if (lines_read_ == 0 && first_bad_line_ != 0) {
      out_.error = "line " + std::to_string(first_bad_line_) + " is not a GEDCOM line";
      return false;
    }
    return Fail(kNoIndividuals);
  }
  Resolve(second);
  return true;
}

// A file of this size or more is read in parts at once, on two cores.
constexpr size_t kPartsFrom = size_t{1} << 20;
// A file of this size or more has its tables in large pages.
constexpr size_t kLargePagesFrom = kPartsFrom;
// It is cut into pieces of about this size, at most so many: small enough
// for the two cores to end at nearly the same moment whatever their speeds,
// large enough that joining them costs little.
constexpr size_t kPieceSize = size_t{512} << 10;
constexpr size_t kMostPieces = 32;
// The other thread leaves the last so many pieces to this one, whose pieces
// are joined to, and gets the memory the join writes ready meanwhile. In
// large pages that takes little time: two pieces. With fewer, the other
// thread now and then takes a piece more, read by an importer of its own,
// whose tables take two large pages more at the peak.
constexpr size_t kLeftToFirst = 2;
// Where the other thread starts, in per cent of the pieces.
constexpr size_t kOtherThreadFromPercent = 53;

// Where a piece of `file` can start: the first line from `from` on that is a
// record's first line, one that can be read; 0 for none near.
size_t PieceStart(std::string_view file, size_t from) {
  // UTF-16 lines are read as UTF-8, so their offsets are not the file's.
  const GedcomEncoding encoding = GedcomLineReader(file).encoding();
  if (encoding == GedcomEncoding::kUtf16Little || encoding == GedcomEncoding::kUtf16Big) return 0;
  constexpr int kLinesTried = 64;
  size_t at = from;
  for (int tried = 0; tried < kLinesTried && at < file.size(); ++tried) {
    const size_t feed = file.find('\n', at);
    if (feed == std::string_view::npos || feed + 1 >= file.size()) return 0;
    at = feed + 1;
    // Any byte after a line feed starts a line; a record's first line that
    // can be read ends whatever passing over the lines before it began.
    if (file[at] != '0') continue;
    GedcomLineReader reader(file, at);
    GedcomLine line;
    if (reader.Next(line) && line.offset == at && line.level == 0) return at;
  }
  return 0;
}

// The pieces' starts: the file's start, then the first record at or after
// each of `cuts` (in increasing order) that has one near.
std::vector<size_t> PieceStarts(std::string_view file, const std::vector<size_t>& cuts) {
  std::vector<size_t> starts{0};
  for (const size_t cut : cuts) {
    const size_t start = PieceStart(file, std::max(cut, starts.back()));
    if (start > starts.back()) starts.push_back(start);
  }
  return starts;
}

// One piece of the file and the thread that took it to read.
struct Piece {
  size_t begin = 0, end = 0;
  std::atomic<int> reader{0};  // 0 nobody yet
};

// What one thread read: runs of pieces, each by an importer of its own.
struct PiecesRead {
  struct Run {
    size_t first_piece;
    std::unique_ptr<GedcomImport> out;
    std::unique_ptr<Importer> importer;
  };
  std::vector<Run> runs;
  bool failed = false;  // a run's reading failed, or was given up
};

Importer& NewRun(std::string_view file, GedcomCharset charset, GedcomFilePages pages,
                 size_t first_piece, PiecesRead& read) {
  PiecesRead::Run& run = read.runs.emplace_back();
  run.first_piece = first_piece;
  run.out = std::make_unique<GedcomImport>();
  run.importer = std::make_unique<Importer>(file, charset, *run.out, pages);
  return *run.importer;
}

bool TakePiece(Piece& piece, int reader) {
  int nobody = 0;
  return piece.reader.compare_exchange_strong(nobody, reader);
}

// Reads with `importer` piece after piece from piece `at` on (taken by
// `reader` already) as long as the next one is nobody's. False when a
// reading fails.
bool ReadOnward(Importer& importer, std::vector<Piece>& pieces, size_t at, int reader,
                const std::atomic<bool>* stop) {
  do {
    if (!importer.ReadLines(pieces[at].begin, pieces[at].end, stop)) return false;
  } while (++at < pieces.size() && TakePiece(pieces[at], reader));
  return true;
}

// Then the pieces nobody has taken: of the last row of them, the back half,
// read onward by an importer of its own, and so on until none is left. The
// other thread, going onward, takes them from the front. Halves keep the
// runs few, and with them the importers' memory, however unevenly the two
// threads go. While no more than `left_alone` are left, they are left to
// the other thread.
void ReadPiecesLeft(std::string_view file, GedcomCharset charset, GedcomFilePages pages,
                    std::vector<Piece>& pieces, int reader, size_t left_alone,
                    const Importer* own, const std::atomic<bool>* stop, PiecesRead& read) {
  const auto nobodys = [&](size_t at) { return pieces[at].reader.load() == 0; };
  while (!read.failed) {
    size_t left = 0;
    for (size_t at = 0; at < pieces.size(); ++at) left += nobodys(at);
    if (left <= left_alone) return;
    size_t end = pieces.size();
    while (end > 0 && !nobodys(end - 1)) --end;
    if (end == 0) return;  // the other thread took the last meanwhile
    size_t begin = end - 1;
    while (begin > 0 && nobodys(begin - 1)) --begin;
    const size_t taken = std::min((end - begin + 1) / 2, left - left_alone);
    const size_t at = end - taken;
    if (!TakePiece(pieces[at], reader)) continue;  // the other thread was first: look again
    // Room for the records of the pieces taken, as many as this thread's own
    // run has found in as many bytes.
    Importer& run = NewRun(file, charset, pages, at, read);
    const size_t bytes = pieces[end - 1].end - pieces[at].begin;
    const size_t like = own != nullptr ? own->RecordsLike(bytes) : 0;
    run.Prepare(like != 0 ? like : RecordsExpectedIn(0, bytes), /*whole_image=*/false);
    read.failed = !ReadOnward(run, pieces, at, reader, stop);
  }
}

// This thread reads from the file's start on, into the image; the other
// from a little past the middle piece on, and leaves the last few to this
// one.
constexpr int kThisThread = 1, kOtherThread = 2;

// The other thread's reading: from about the middle piece on, then the
// pieces left from the last back; then, while this thread reads the last
// ones, the memory of `room` that the join will write is got ready. Gives up
// at `stop`.
void ReadFromTheMiddle(std::string_view file, GedcomCharset charset, GedcomFilePages pages,
                       std::vector<Piece>& pieces, const JoinRoom& room,
                       const FirstProgress& progress, const std::atomic<bool>& stop,
                       PiecesRead& read) {
  // A little past the middle: most programs write the individuals first,
  // and they take longer to read than the families; this thread is then
  // done first and gets the join's memory ready meanwhile.
  const size_t middle = pieces.size() * kOtherThreadFromPercent / 100;
  const Importer* own = nullptr;
  if (TakePiece(pieces[middle], kOtherThread)) {
    Importer& importer = NewRun(file, charset, pages, middle, read);
    importer.Prepare(RecordsExpectedIn(pieces[middle].begin, file.size()), /*whole_image=*/false);
    read.failed = !ReadOnward(importer, pieces, middle, kOtherThread, &stop);
    own = &importer;
  }
  if (read.failed) return;
  ReadPiecesLeft(file, charset, pages, pieces, kOtherThread, kLeftToFirst, own, &stop, read);
  if (read.failed) return;
  // The first pieces end where this thread's begin.
  LaterSizes later;
  size_t first_end = file.size();
  for (const PiecesRead::Run& run : read.runs) {
    run.importer->AddSizesTo(later);
    first_end = std::min(first_end, pieces[run.first_piece].begin);
  }
  GetJoinReady(room, progress, first_end, later, stop);
}

// Reads `file` in the pieces that start at `starts` at once, on this thread
// and another, and joins what they read. Nothing when it has to be read in
// one piece after all (no second thread, or a limit passed).
std::optional<bool> ReadInPieces(std::string_view file, GedcomCharset charset,
                                 const std::vector<size_t>& starts, GedcomFilePages pages,
                                 GedcomImport& import) {
  std::vector<Piece> pieces(starts.size());
  for (size_t k = 0; k < starts.size(); ++k) {
    pieces[k].begin = starts[k];
    pieces[k].end = k + 1 < starts.size() ? starts[k + 1] : file.size();
  }
  Importer first(file, charset, import, pages);
  first.Prepare(RecordsExpectedIn(0, file.size()), /*whole_image=*/true);
  FirstProgress progress;
  const JoinRoom room = first.Room(progress);
  PiecesRead here, there;
  std::atomic<bool> stop{false};
  TakePiece(pieces[0], kThisThread);
  // One second thread reads, joins and resolves beside this one.
  SecondThread second;
  if (!second.running()) return std::nullopt;
  bool first_read = false;
  second.RunAtOnce(
      [&] {
        // Leaving early (an error, or a signal ending the program), the
        // second thread is told to stop before it is waited for; else it
        // reads on to the end of what it has taken.
        struct StopOnLeavingEarly {
          std::atomic<bool>& stop;
          bool done = false;
          ~StopOnLeavingEarly() {
            if (!done) stop.store(true);
          }
        } stop_on_leaving_early{stop};
        // The file's first pieces fail as they would in one piece.
        first_read = ReadOnward(first, pieces, 0, kThisThread, nullptr);
        if (!first_read) return;
        ReadPiecesLeft(file, charset, pages, pieces, kThisThread, 0, &first, nullptr, here);
        progress.done.store(true, std::memory_order_relaxed);
        stop_on_leaving_early.done = true;
      },
      [&] {
        // What fails there (memory that runs out) is met again, and
        // reported, when the file is read in one piece.
        try {
          ReadFromTheMiddle(file, charset, pages, pieces, room, progress, stop, there);
        } catch (...) {
          there.failed = true;
        }
      });
  if (!first_read) return false;
  // A signal the second thread gave up for.
  CheckInterrupt();
  if (here.failed || there.failed) return std::nullopt;
  // The runs after the first, in file order.
  std::vector<PiecesRead::Run>& runs = here.runs;
  for (PiecesRead::Run& run : there.runs) runs.push_back(std::move(run));
  std::sort(runs.begin(), runs.end(), [](const PiecesRead::Run& a, const PiecesRead::Run& b) {
    return a.first_piece < b.first_piece;
  });
  std::vector<Importer*> later;
  for (const PiecesRead::Run& run : runs) later.push_back(run.importer.get());
  if (!first.Absorb(later, second)) return std::nullopt;
  import.read_in_parts = true;
  // The later runs' tables are freed first: the last tables of the join can
  // have their memory.
  runs.clear();
  return first.Finish(&second);
}

// A refused file leaves no image and no cross-references behind.
bool Refused(GedcomImport& import) {
  import.image.clear();
  import.xrefs.text.clear();
  import.xrefs.ends.clear();
  return false;
}

// `starts`: where the pieces start, the file's start alone for one piece.
bool ImportWholeFile(std::string_view file, GedcomImport& import,
                     std::optional<GedcomCharset> charset, const std::vector<size_t>& starts,
                     GedcomFilePages pages) {
  const GedcomCharset set = charset ? *charset : ChooseGedcomCharset(file);
  // The import's tables are written almost whole, and in large pages cost a
  // few page faults instead of thousands. They take about twice the file's
  // size; what of the heap is never written takes no memory.
  if (file.size() >= kLargePagesFrom) GrowHeapInLargePages(3 * file.size());
  if (starts.size() > 1) {
    import = GedcomImport();
    if (const std::optional<bool> read = ReadInPieces(file, set, starts, pages, import))
      return *read || Refused(import);
  }
  import = GedcomImport();
  Importer one(file, set, import, pages);
  return (one.ReadLines(0, file.size()) && one.Finish()) || Refused(import);
}

}  // namespace

bool IsGedcomDatabase(std::string_view name, std::string_view file) {
  return EndsWithIgnoringAsciiCase(name, kGedcomExtension) || StartsWithGedcomHeader(file);
}

bool ReadGedcomImport(std::string_view file, GedcomImport& import,
                      std::optional<GedcomCharset> charset, GedcomFilePages pages) {
  // On one core the pieces would only take turns.
  std::vector<size_t> cuts;
  if (file.size() >= kPartsFrom && UsableCores() > 1) {
    const size_t pieces = std::clamp<size_t>(file.size() / kPieceSize, 2, kMostPieces);
    for (size_t k = 1; k < pieces; ++k) cuts.push_back(file.size() / pieces * k);
  }
  return ImportWholeFile(file, import, charset, PieceStarts(file, cuts), pages);
}

bool ReadGedcomImportInPieces(std::string_view file, const std::vector<size_t>& cuts,
                              GedcomImport& import) {
  return ImportWholeFile(file, import, std::nullopt, PieceStarts(file, cuts),
                         GedcomFilePages::kKept);
}

bool ReadGedcomRecords(std::string_view file, GedcomCharset charset,
                       const std::vector<uint64_t>& records, GedcomImport& import) {
  import = GedcomImport();
  Importer importer(file, charset, import);
  if (!importer.ReadRecords(records) || !importer.Finish()) return Refused(import);
  import.lines_passed_over = 0;  // the lines between the records were not read
  return true;
}

bool ImportGedcom(std::string_view file, std::vector<uint8_t>& image, std::string& error) {
  GedcomImport import;
  const bool read = ReadGedcomImport(file, import);
  image = std::move(import.image);
  error = std::move(import.error);
  return read;
}
