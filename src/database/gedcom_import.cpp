#include "database/gedcom_import.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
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

// A name value as written: GEDCOM 7 doubles an @ that begins a value.
void KeepValue(std::string& kept, std::string_view value) {
  if (value.substr(0, 2) == "@@") value.remove_prefix(1);
  kept.assign(value);
}

// Names placed in the name area in the order they were first placed, with
// the reference each got: what the importer of a file's second part hands
// on to the one of its first part.
struct PlacedName {
  uint16_t reference;
  NameCodes codes;
};

// How far the importer of a file's first part has come, told at every check
// for a signal; the importer of the second part, done first, gets the memory
// the join will write ready meanwhile (GetJoinReady).
struct PartProgress {
  std::atomic<size_t> offset{0};  // the line reached
  std::atomic<size_t> individuals{0}, families{0}, xrefs{0}, name_units{0};
  std::atomic<bool> done{false};
};

// Where the importer of the first part keeps what a join adds to: the
// memory set aside for its image and tables, which does not move.
struct JoinRoom {
  struct Area {
    const uint8_t* begin = nullptr;
    size_t capacity = 0;  // bytes
  };
  Area image, individuals, families, records_of;
};

class Importer {
 public:
  Importer(std::string_view file, GedcomCharset charset, GedcomImport& out,
           GedcomFilePages pages = GedcomFilePages::kKept)
      : file_(file), out_(out), charset_(charset), pages_(pages) {}
  // Reads the records whose first lines start from `begin` to `end`, both
  // the start of a line (or the file's end), as if the file held nothing
  // else; line numbers count from `begin`. With `stop`, the reading gives
  // up (false, no error) once it is set or a signal is pending; without,
  // a pending signal ends the program.
  bool ReadLines(size_t begin, size_t end, const std::atomic<bool>* stop = nullptr);
  // Sets room aside for reading from `begin` and joining what follows, before
  // ReadLines is called from there, which then tells `progress` how far it
  // has come; gives where that room is.
  JoinRoom PrepareToJoin(size_t begin, PartProgress& progress);
  // For the importer of a second part, once it has read it: gets the memory
  // of `room` ready that joining it to a first part of `first_part_bytes`,
  // where that one has come so far, will write, until that one is done or
  // `stop` is set.
  void GetJoinReady(const JoinRoom& room, const PartProgress& first, size_t first_part_bytes,
                    const std::atomic<bool>& stop) const;
  // Reads the records whose first lines start at `records` alone.
  bool ReadRecords(const std::vector<uint64_t>& records);
  // Takes in what `later` read of the lines that follow this one's, as if
  // this importer had read them itself. False when that cannot be told
  // without reading them again (a limit is passed: the error, and which
  // error, depend on the order of what was read): `later` is then of no use
  // and this importer is as it was only in part.
  bool Absorb(Importer& later);
  // The image made of what was read (`at_once`: on two cores); false, with
  // the error, for a file of no individuals.
  bool Finish(bool at_once = false);

 private:
  void Prepare(size_t records, bool whole_image);
  void TellProgress(size_t offset);
  // Absorb's taking in of the later part's cross-references, the records
  // they name (after this part's `individuals` and `families`) and its
  // names: its cross-reference numbers here by its own (`ids`), its name
  // references here by its own (`references`). False where there is no room.
  bool TakeXrefsAndNames(const Importer& later, size_t individuals, size_t families,
                         std::vector<uint32_t>& ids, std::vector<uint16_t>& references);
  bool ReadLine(const GedcomLine& line);
  bool StartRecord(const GedcomLine& line);
  bool EndRecord();
  void ReadIndividualLine(const GedcomLine& line);
  void ReadFamilyLine(const GedcomLine& line);
  uint32_t PointerId(std::string_view value);
  uint32_t XrefId(std::string_view xref);
  bool TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date);
  uint8_t* Subject(size_t index) { return image_.data() + kHeaderSize + index * SubjectRecordSize; }
  // The cross-references resolved into the image: the subjects numbered and
  // linked to their parents, the names and marriages written; `at_once`, on
  // two cores.
  void Resolve(bool at_once);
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
  std::string name_, given_, surname_, prefix_, suffix_;
  std::u32string scratch_;
  size_t passed_over_ = 0;  // pointers beyond the cross-references kept
  uint32_t lines_since_check_ = 0;
  bool prepared_ = false;
  PartProgress* progress_ = nullptr;  // told how far the reading has come
  // What the line reader found.
  size_t lines_ = 0;              // lines, read or not
  size_t lines_read_ = 0;         // lines that could be read
  size_t lines_passed_over_ = 0;  // lines that could not, and those below them
  size_t first_bad_line_ = 0;     // 0: none
};

// The records of cross-references are added this many at a time (each new
// one would otherwise be a call of its own).
constexpr size_t kXrefRecordsAtOnce = 1024;

uint32_t Importer::XrefId(std::string_view xref) {
  if (xref.empty() || xref.size() > kLongestXref) return kNoXref;
  const uint32_t id = xrefs_.Intern(xref, kMostXrefs);
  if (id != kNoXref && id >= records_of_.size()) [[unlikely]]
    records_of_.resize((id / kXrefRecordsAtOnce + 1) * kXrefRecordsAtOnce);
  return id;
}

// The number of the record a pointer value names, kNoXref for none.
uint32_t Importer::PointerId(std::string_view value) {
  const std::optional<std::string_view> xref = GedcomPointer(value);
  if (!xref || *xref == "VOID") return kNoXref;  // GEDCOM 7's pointer to nothing
  const uint32_t id = XrefId(*xref);
  if (id == kNoXref && xref->size() <= kLongestXref) ++passed_over_;  // no room to remember it
  return id;
}

bool Importer::TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date) {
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
    row.xref = XrefId(line.xref);
    row.number = GedcomXrefNumber(line.xref);
    if (row.xref != kNoXref && records_of_[row.xref].individual == 0)
      records_of_[row.xref].individual = static_cast<uint16_t>(individuals_.size());
    out_.xrefs.text.append(line.xref.substr(0, kLongestXref));
    out_.xrefs.ends.push_back(static_cast<uint32_t>(out_.xrefs.text.size()));
    image_.resize(image_.size() + SubjectRecordSize, 0);
    uint8_t* subject = Subject(individuals_.size() - 1);
    subject[kSlot2CodeAt] = kSlot2NoEvent;
    PutBig(subject + kSlotCodesAt, kSlotCodes);
    named_ = false;
    name_.clear(), given_.clear(), surname_.clear(), prefix_.clear(), suffix_.clear();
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
  const GedcomNameLines lines{name_, given_, surname_, prefix_, suffix_};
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
      KeepValue(name_, line.value);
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
    std::string* piece = nullptr;
    if (tag == kGivn) {
      piece = &given_;
    } else if (tag == kSurn) {
      piece = &surname_;
    } else if (tag == kNpfx) {
      piece = &prefix_;
    } else if (tag == kNsfx) {
      piece = &suffix_;
    }
    if (piece && piece->empty()) KeepValue(*piece, line.value);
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

void Importer::Resolve(bool at_once) {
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
  if (at_once) {
    RunAtOnce(number, marry);
    RunAtOnce(link_first_half, link_second_half);
  } else {
    number(), marry(), link_first_half(), link_second_half();
  }
  PutLittle(image_.data() + kSubjectCountAt, static_cast<uint16_t>(count));
  PutLittle(image_.data() + kNameCountAt, names_.units());
  PutLittle(image_.data() + kMarriageCountAt, static_cast<uint16_t>(families_.size()));
}

// One check for a pending signal every this many lines (plus one).
constexpr uint32_t kLinesBetweenInterruptChecks = 0x3FFF;
// The pages of a mapped file are given back this many bytes at a time, once
// their lines are read, and read in this far ahead of the line being read.
constexpr size_t kGivenBackAtOnce = size_t{1} << 20;
constexpr size_t kReadInAhead = kGivenBackAtOnce;

// Room for as many records as `records` at most, so that nothing is copied
// as it grows: only what is written is taken. The image of a later part of
// the file holds its subjects alone, joined to those of the first part.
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
  const size_t xrefs = std::min(kMostXrefs, 3 * room);
  xrefs_.Reserve(xrefs);
  records_of_.reserve(xrefs);
  image_.resize(kHeaderSize, 0);
}

bool Importer::ReadLine(const GedcomLine& line) {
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

// A record takes some 64 bytes at the least.
size_t MostRecordsIn(size_t begin, size_t end) { return (end - begin) / 64; }

JoinRoom Importer::PrepareToJoin(size_t begin, PartProgress& progress) {
  // Room for the records of the parts that follow too.
  Prepare(MostRecordsIn(begin, file_.size()), begin == 0);
  prepared_ = true;
  progress_ = &progress;
  const auto area = [](const auto& table) {
    return JoinRoom::Area{reinterpret_cast<const uint8_t*>(table.data()),
                          table.capacity() * sizeof(table[0])};
  };
  return JoinRoom{area(image_), area(individuals_), area(families_), area(records_of_)};
}

void Importer::TellProgress(size_t offset) {
  progress_->offset.store(offset, std::memory_order_relaxed);
  progress_->individuals.store(individuals_.size(), std::memory_order_relaxed);
  progress_->families.store(families_.size(), std::memory_order_relaxed);
  progress_->xrefs.store(records_of_.size(), std::memory_order_relaxed);
  progress_->name_units.store(names_.units(), std::memory_order_relaxed);
}

// Memory is got ready this many bytes at a time, between looks at whether
// the first part is done: a quarter of a millisecond or so.
constexpr uintptr_t kReadyAtOnce = uintptr_t{256} << 10;

void Importer::GetJoinReady(const JoinRoom& room, const PartProgress& first,
                            size_t first_part_bytes, const std::atomic<bool>& stop) const {
  // What the first part will hold at its end, from what it holds so far.
  const size_t offset = std::clamp<size_t>(first.offset.load(std::memory_order_relaxed), 1,
                                           first_part_bytes);
  // (Parts of files this size: the products fit.)
  const auto at_end = [&](size_t now) { return now + now * (first_part_bytes - offset) / offset; };
  const size_t individuals = first.individuals.load(std::memory_order_relaxed);
  const size_t families = first.families.load(std::memory_order_relaxed);
  const size_t xrefs = first.xrefs.load(std::memory_order_relaxed);
  const size_t all_individuals = at_end(individuals) + individuals_.size();
  const size_t all_families = at_end(families) + families_.size();
  const size_t name_units = at_end(first.name_units.load(std::memory_order_relaxed)) + names_.units();
  // From what the first part writes next to the end of the join: in the
  // image its subjects and then this part's, the names and the marriages.
  struct Wanted {
    const JoinRoom::Area& area;
    size_t from, to;
  };
  const Wanted wanted[] = {
      {room.image, kHeaderSize + individuals * SubjectRecordSize,
       kHeaderSize + all_individuals * SubjectRecordSize + name_units * kNameUnitSize +
           all_families * MarriageRecordSize},
      {room.individuals, individuals * sizeof(IndividualRow), all_individuals * sizeof(IndividualRow)},
      {room.families, families * sizeof(FamilyRow), all_families * sizeof(FamilyRow)},
      // (The two parts share most of their cross-references.)
      {room.records_of, xrefs * sizeof(XrefRecords),
       std::max(at_end(xrefs), records_of_.size()) * sizeof(XrefRecords)},
  };
  for (const Wanted& want : wanted) {
    const auto begin = reinterpret_cast<uintptr_t>(want.area.begin);
    const uintptr_t end = begin + std::min(want.to, want.area.capacity);
    // Steps that end at multiples of their size, so that no page falls
    // between two.
    for (uintptr_t at = begin + std::min(want.from, want.area.capacity); at < end;) {
      if (first.done.load(std::memory_order_relaxed) || stop.load(std::memory_order_relaxed)) return;
      const uintptr_t next = std::min(end, (at / kReadyAtOnce + 1) * kReadyAtOnce);
      GetPagesReady(reinterpret_cast<const void*>(at), reinterpret_cast<const void*>(next));
      at = next;
    }
  }
}

bool Importer::ReadLines(size_t begin, size_t end, const std::atomic<bool>* stop) {
  if (!prepared_) Prepare(MostRecordsIn(begin, end), begin == 0);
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
    if (pages_ == GedcomFilePages::kGivenBack && line.offset - given_back >= kGivenBackAtOnce) {
      MappedFile::GiveBack(bytes + given_back, bytes + line.offset);
      given_back = line.offset;
      read_in_ahead(line.offset);
    }
    // A large file takes a while: a Ctrl-C meanwhile ends the program here.
    if ((++lines_since_check_ & kLinesBetweenInterruptChecks) == 0) {
      if (progress_ != nullptr) TellProgress(line.offset - begin);
      if (stop == nullptr) {
        CheckInterrupt();
      } else if (stop->load(std::memory_order_relaxed) || PendingInterrupt() != 0) {
        return false;
      }
    }
    read = ReadLine(line);
  }
  // The last record ends where the lines do.
  read = read && EndRecord();
  lines_ = reader.lines_counted();
  lines_read_ = reader.lines_read();
  lines_passed_over_ = reader.passed_over();
  first_bad_line_ = reader.first_bad_line();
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

bool Importer::Absorb(Importer& later) {
  const size_t individuals = individuals_.size(), families = families_.size();
  if (individuals + later.individuals_.size() > kMostRecords ||
      families + later.families_.size() > kMostRecords || later.passed_over_ != 0)
    return false;
  const auto text_before = static_cast<uint32_t>(out_.xrefs.text.size());
  const size_t ends_before = out_.xrefs.ends.size();
  // The later part's cross-references and names are taken in while its
  // records are copied after this part's, on another core: the two write
  // different tables.
  std::vector<uint32_t> ids;
  std::vector<uint16_t> references;
  bool taken = false;
  RunAtOnce([&] { taken = TakeXrefsAndNames(later, individuals, families, ids, references); },
            [&] {
              // Copied whole, then changed in place (the room is reserved already).
              image_.insert(image_.end(), later.image_.begin() + kHeaderSize, later.image_.end());
              individuals_.insert(individuals_.end(), later.individuals_.begin(),
                                  later.individuals_.end());
              families_.insert(families_.end(), later.families_.begin(), later.families_.end());
              out_.xrefs.text += later.out_.xrefs.text;
              out_.xrefs.ends.insert(out_.xrefs.ends.end(), later.out_.xrefs.ends.begin(),
                                     later.out_.xrefs.ends.end());
            });
  if (!taken) return false;

  const auto id_of = [&](uint32_t later_id) { return later_id == kNoXref ? kNoXref : ids[later_id]; };
  for (size_t i = individuals; i < individuals_.size(); ++i) {
    uint8_t* subject = Subject(i);
    for (size_t part = 0; part < 5; ++part) {
      uint8_t* at = subject + kNameRefsAt + 2 * part;
      const uint16_t reference = static_cast<uint16_t>(at[0] << 8 | at[1]);
      if (reference != 0) PutBig(at, references[reference]);
    }
    IndividualRow& row = individuals_[i];
    row.xref = id_of(row.xref);
    row.family = id_of(row.family);
  }
  for (size_t f = families; f < families_.size(); ++f) {
    families_[f].husband = id_of(families_[f].husband);
    families_[f].wife = id_of(families_[f].wife);
  }
  for (size_t i = ends_before; i < out_.xrefs.ends.size(); ++i) out_.xrefs.ends[i] += text_before;

  if (first_bad_line_ == 0 && later.first_bad_line_ != 0)
    first_bad_line_ = lines_ + later.first_bad_line_;
  lines_ += later.lines_;
  lines_read_ += later.lines_read_;
  lines_passed_over_ += later.lines_passed_over_;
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

bool Importer::Finish(bool at_once) {
  out_.lines_passed_over = lines_passed_over_ + passed_over_;
  if (individuals_.empty()) {
    if (lines_read_ == 0 && first_bad_line_ != 0) {
      out_.error = "line " + std::to_string(first_bad_line_) + " is not a GEDCOM line";
      return false;
    }
    return Fail(kNoIndividuals);
  }
  Resolve(at_once);
  return true;
}

// A file of this size or more is read in two parts at once, on two cores.
constexpr size_t kTwoPartsFrom = size_t{1} << 20;
// The share of the file in the first part: the thread that reads it goes on
// to join the two, and most programs write the individuals, which take
// longer to read than the families, first.
constexpr size_t kFirstPartPercent = 55;

// Where a second part of `file` can start: the first line from `from` on
// that is a record's first line, one that can be read; 0 for none near.
size_t SecondPartStart(std::string_view file, size_t from) {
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

// Reads `file` in two parts at once, the second from `second`. Nothing when
// it has to be read in one piece after all (no second thread, or a limit
// passed).
std::optional<bool> ReadInTwoParts(std::string_view file, GedcomCharset charset, size_t second,
                                   GedcomFilePages pages, GedcomImport& import) {
  GedcomImport later_import;
  Importer first(file, charset, import, pages);
  std::optional<Importer> later_part(std::in_place, file, charset, later_import, pages);
  Importer& later = *later_part;
  std::atomic<bool> stop{false};
  bool later_read = false;
  PartProgress progress;
  const JoinRoom room = first.PrepareToJoin(0, progress);
  {
    std::optional<WorkerThread> worker;
    try {
      worker.emplace([&] {
        // What fails there (memory that runs out) is met again, and
        // reported, when the file is read in one piece.
        try {
          later_read = later.ReadLines(second, file.size(), &stop);
          if (later_read) later.GetJoinReady(room, progress, second, stop);
        } catch (...) {
          later_read = false;
        }
      });
    } catch (const std::system_error&) {
      return std::nullopt;
    }
    // Leaving early (an error, or a signal ending the program), the worker
    // is told to stop before it is waited for.
    struct StopOnLeaving {
      std::atomic<bool>& stop;
      ~StopOnLeaving() { stop.store(true); }
    } stop_on_leaving{stop};
    if (!first.ReadLines(0, second)) return false;  // as it would be read in one piece
    progress.done.store(true, std::memory_order_relaxed);
    worker->Join();
  }
  // A signal the second thread gave up for.
  CheckInterrupt();
  if (!later_read || !first.Absorb(later)) return std::nullopt;
  import.read_in_two_parts = true;
  // The second part's tables are freed first: the last tables of the join
  // can have their memory.
  later_part.reset();
  later_import = GedcomImport();
  return first.Finish(/*at_once=*/true);
}

// A refused file leaves no image and no cross-references behind.
bool Refused(GedcomImport& import) {
  import.image.clear();
  import.xrefs.text.clear();
  import.xrefs.ends.clear();
  return false;
}

// `second`: where a second part may start, 0 for one piece.
bool ImportWholeFile(std::string_view file, GedcomImport& import,
                   std::optional<GedcomCharset> charset, size_t second, GedcomFilePages pages) {
  const GedcomCharset set = charset ? *charset : ChooseGedcomCharset(file);
  if (second != 0) {
    import = GedcomImport();
    if (const std::optional<bool> read = ReadInTwoParts(file, set, second, pages, import))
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
  // On one core the parts would only take turns.
  const size_t second = file.size() >= kTwoPartsFrom && UsableCores() > 1
                            ? SecondPartStart(file, file.size() / 100 * kFirstPartPercent)
                            : 0;
  return ImportWholeFile(file, import, charset, second, pages);
}

bool ReadGedcomImportInTwoParts(std::string_view file, size_t second_from, GedcomImport& import) {
  return ImportWholeFile(file, import, std::nullopt, SecondPartStart(file, second_from),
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
