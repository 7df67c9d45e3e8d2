#include "database/gedcom_import.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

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

// The image is written from its start to its end once: in pages of 2 MB the
// system needs a few hundred fewer page faults for it, each of which costs
// about as much as writing the page. Only a hint; nothing changes without.
void AskForLargePages(const uint8_t* start, size_t size) {
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(start) + kLargePage - 1) & ~(kLargePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + size) & ~(kLargePage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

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

class Importer {
 public:
  Importer(std::string_view file, GedcomImport& out) : file_(file), out_(out) {}
  // The whole file, or only the records starting at `records`.
  bool Run(const std::vector<uint64_t>* records = nullptr,
           std::optional<GedcomCharset> charset = std::nullopt);

 private:
  bool StartRecord(const GedcomLine& line);
  bool EndRecord();
  void ReadIndividualLine(const GedcomLine& line);
  void ReadFamilyLine(const GedcomLine& line);
  uint32_t PointerId(std::string_view value);
  uint32_t XrefId(std::string_view xref);
  bool TakeDate(const GedcomLine& line, std::array<uint8_t, 3>& date);
  uint8_t* Subject(size_t index) { return image_.data() + kHeaderSize + index * SubjectRecordSize; }
  void Resolve();
  bool Fail(const char* error) {
    out_.error = error;
    return false;
  }

  std::string_view file_;
  GedcomImport& out_;
  std::vector<uint8_t>& image_ = out_.image;
  GedcomCharset charset_ = GedcomCharset::kUtf8;
  XrefTable xrefs_;
  std::vector<XrefRecords> records_of_;  // by xref number
  std::vector<IndividualRow> individuals_;
  std::vector<FamilyRow> families_;
  NameArea names_;
  Record record_ = Record::kOther;
  Context context_ = Context::kOther;
  // The first NAME of the individual being read, and its pieces.
  bool named_ = false;
  std::string name_, given_, surname_, prefix_, suffix_;
  std::u32string scratch_;
  size_t passed_over_ = 0;
};

uint32_t Importer::XrefId(std::string_view xref) {
  if (xref.empty() || xref.size() > kLongestXref) return kNoXref;
  const uint32_t id = xrefs_.Intern(xref, kMostXrefs);
  if (id != kNoXref && id >= records_of_.size()) records_of_.resize(id + 1);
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
  std::optional<ImageDate> parsed;
  if (IsAsciiText(line.value)) {
    parsed = ParseGedcomDateBytes(line.value);
  } else {
    scratch_.clear();
    AppendGedcomText(line.value, charset_, scratch_);
    parsed = ParseGedcomDate(scratch_);
  }
  if (!parsed) return false;
  date = PackImageDate(*parsed);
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
    const uint16_t reference = names_.Place(parts.parts[part]);
    if (reference == 0) return Fail(kTooManyNames);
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
void Importer::Resolve() {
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

  auto individual = [&](uint32_t id) -> uint16_t {
    return id == kNoXref ? 0 : records_of_[id].individual;
  };
  std::vector<bool> is_wife(count + 1, false);
  for (const FamilyRow& family : families_) is_wife[individual(family.wife)] = true;

  for (size_t i = 0; i < count; ++i) {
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
      PutBig(subject + kFatherAt, individual(families_[family - 1].husband));
      PutBig(subject + kMotherAt, individual(families_[family - 1].wife));
    }
  }

  const std::vector<uint8_t>& names = names_.bytes();
  image_.insert(image_.end(), names.begin(), names.end());
  const size_t marriages_at = image_.size();
  image_.resize(marriages_at + families_.size() * MarriageRecordSize, 0);
  for (size_t f = 0; f < families_.size(); ++f) {
    const FamilyRow& family = families_[f];
    uint8_t* marriage = image_.data() + marriages_at + f * MarriageRecordSize;
    if (family.wedding)
      for (size_t i = 0; i < 3; ++i) marriage[kWeddingEntryAt + i] = family.wedding_date[i];
    PutBig(marriage + kHusbandAt, individual(family.husband));
    PutBig(marriage + kWifeAt, individual(family.wife));
    marriage[kMarriageFlagsAt] = kMarriageSlotNoEvent;
    marriage[kSlot3CodeAt] = kMarriageSlotNoEvent;
    // The key tells the reader's slot cache one marriage from another, so
    // every marriage has its own, and none is 0, the key of no marriage.
    PutLittle(marriage + kMarriageKeyAt, static_cast<uint16_t>(f + 1));
  }
  PutLittle(image_.data() + kSubjectCountAt, static_cast<uint16_t>(count));
  PutLittle(image_.data() + kNameCountAt, names_.units());
  PutLittle(image_.data() + kMarriageCountAt, static_cast<uint16_t>(families_.size()));
}

// One check for a pending signal every this many lines (plus one).
constexpr uint32_t kLinesBetweenInterruptChecks = 0x3FFF;

bool Importer::Run(const std::vector<uint64_t>* records, std::optional<GedcomCharset> charset) {
  charset_ = charset ? *charset : ChooseGedcomCharset(file_);
  image_.clear();
  image_.reserve(kLargestImage);  // room taken only as it is written
  AskForLargePages(image_.data(), image_.capacity());
  // Room for as many records as a file of this size holds at most (a
  // record takes some 64 bytes at the least), so that nothing is copied as
  // it grows: only what is written is taken.
  const size_t room = std::min(kMostRecords, records != nullptr ? records->size() + 16
                                                                  : file_.size() / 64 + 16);
  individuals_.reserve(room);
  families_.reserve(room);
  out_.xrefs.ends.reserve(room);
  out_.xrefs.text.reserve(room * 6);
  const size_t xrefs = std::min(kMostXrefs, 3 * room);
  xrefs_.Reserve(xrefs);
  records_of_.reserve(xrefs);
  image_.resize(kHeaderSize, 0);
  GedcomLine line;
  uint32_t lines = 0;
  const auto read = [&](const GedcomLine& line) {
    // A large file takes a while: a Ctrl-C meanwhile ends the program here.
    if ((++lines & kLinesBetweenInterruptChecks) == 0) CheckInterrupt();
    if (line.level == 0) {
      if (!EndRecord() || !StartRecord(line)) return false;
      context_ = Context::kOther;
    } else if (record_ == Record::kIndividual) {
      ReadIndividualLine(line);
    } else if (record_ == Record::kFamily) {
      ReadFamilyLine(line);
    }
    return true;
  };
  if (records != nullptr) {
    // Each record from its first line to the next line of level 0.
    for (const uint64_t offset : *records) {
      GedcomLineReader reader(file_, static_cast<size_t>(offset));
      bool first = true;
      while (reader.Next(line) && (first || line.level != 0)) {
        if (!read(line)) return false;
        first = false;
      }
    }
    if (!EndRecord()) return false;
    if (individuals_.empty()) return Fail(kNoIndividuals);
    Resolve();
    return true;
  }
  GedcomLineReader reader(file_);
  while (reader.Next(line)) {
    if (!read(line)) return false;
  }
  if (!EndRecord()) return false;
  out_.lines_passed_over = reader.passed_over() + passed_over_;
  if (individuals_.empty()) {
    if (reader.lines_read() == 0 && reader.first_bad_line() != 0) {
      out_.error = "line " + std::to_string(reader.first_bad_line()) + " is not a GEDCOM line";
      return false;
    }
    return Fail(kNoIndividuals);
  }
  Resolve();
  return true;
}

}  // namespace

bool IsGedcomDatabase(std::string_view name, std::string_view file) {
  return EndsWithIgnoringAsciiCase(name, kGedcomExtension) || StartsWithGedcomHeader(file);
}

namespace {

// A refused file leaves no image and no cross-references behind.
bool RunImporter(std::string_view file, GedcomImport& import,
                 const std::vector<uint64_t>* records, std::optional<GedcomCharset> charset) {
  import = GedcomImport();
  if (Importer(file, import).Run(records, charset)) return true;
  import.image.clear();
  import.xrefs.text.clear();
  import.xrefs.ends.clear();
  return false;
}

}  // namespace

bool ReadGedcomImport(std::string_view file, GedcomImport& import,
                      std::optional<GedcomCharset> charset) {
  return RunImporter(file, import, nullptr, charset);
}

bool ReadGedcomRecords(std::string_view file, GedcomCharset charset,
                       const std::vector<uint64_t>& records, GedcomImport& import) {
  return RunImporter(file, import, &records, charset);
}

bool ImportGedcom(std::string_view file, std::vector<uint8_t>& image, std::string& error) {
  GedcomImport import;
  const bool read = ReadGedcomImport(file, import);
  image = std::move(import.image);
  error = std::move(import.error);
  return read;
}
