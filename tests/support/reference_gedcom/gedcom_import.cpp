/*
 * Turns a GEDCOM file into a database image in two stages, since a record may point to one that
 * comes later. ImportGedcom first gathers individuals and families line by line, while a context
 * remembers which level-1 line the level-2 lines belong to. It then replaces cross-references by
 * positions counted from 1, with 0 for nobody, gives the subjects their record numbers and hands
 * persons and marriages to BuildReferenceImage. The limits on the number of records are checked
 * during the first stage, so that every position fits 16 bits later.
 */
#include "support/reference_gedcom/gedcom_import.h"

#include <cctype>
#include <optional>
#include <unordered_map>

#include "support/reference_gedcom/image_builder.h"
#include "support/reference_gedcom/gedcom_dates.h"
#include "support/reference_gedcom/gedcom_lines.h"
#include "support/reference_gedcom/gedcom_names.h"

namespace reference_gedcom {

namespace {

// Positions are 16-bit and 0 means "none", which leaves 1 to 65,535 for records.
constexpr size_t kMostRecords = 0xFFFF;
constexpr uint32_t kLargestRecordNumber = 0xFFFF;
constexpr std::string_view kGedcomExtension = ".GED";

// What is wrong with a file, said after its name: "Can't open X.GED: ...".
constexpr char kNoIndividuals[] = "it holds no individuals";
constexpr char kTooManyIndividuals[] = "more than 65,535 individuals";
constexpr char kTooManyFamilies[] = "more than 65,535 families";
constexpr char kTooManyNames[] = "more names than a database holds";

// What the chart needs of one INDI record.
struct Individual {
  std::string xref;
  GedcomName name;
  bool named = false;    // its first NAME has been read
  bool sex_given = false;
  bool female = false;
  std::optional<std::string> family;  // the first FAMC pointer
  std::optional<ImageDate> birth;
  std::optional<ImageDate> christening;
};

// What the chart needs of one FAM record.
struct Family {
  std::string xref;
  // Empty optional: no such line yet. An empty string: the line was there but held no pointer, and
  // a later one does not replace it.
  std::optional<std::string> husband, wife;
  std::vector<std::string> children;
  std::optional<ImageDate> wedding;
};

// The level-1 line of a record that the lines below it belong to.
enum class Context { kOther, kName, kBirth, kChristening, kWedding };

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// "@I1@" as "I1"; nothing for a value that is no pointer. Pointers are ASCII
// in every character set.
std::optional<std::string> PointerOf(std::string_view value) {
  value = Trimmed(value);
  // At least one character must stand between the signs, so "@@" is refused; the next check
  // refuses "@I1@ @I2@".
  if (value.size() < 3 || value.front() != '@' || value.back() != '@') return std::nullopt;
  std::string_view xref = value.substr(1, value.size() - 2);
  if (xref.find('@') != std::string_view::npos) return std::nullopt;
  return std::string(xref);
}

// The first date of an event that gives one.
void TakeDate(std::optional<ImageDate>& date, const GedcomLine& line, GedcomCharset charset) {
  // A value that cannot be read leaves `date` empty, so a later one still counts: the phrase
  // "(unknown)" followed by "1950" gives 1950.
  if (!date) date = ParseGedcomDate(DecodeGedcomText(line.value, charset));
}

// `context` must be kept by the caller between lines: a level-1 line sets it and the level-2 lines
// after it read it. Deeper lines are ignored and leave it as it is, so a DATE after them still
// reaches its event.
void ReadIndividualLine(Individual& person, const GedcomLine& line, GedcomCharset charset,
                        Context& context) {
  if (line.level == 1) {
    context = Context::kOther;
    // A second NAME leaves the context at kOther, so its GIVN and SURN lines cannot mix into the
    // first name.
    if (line.tag == "NAME" && !person.named) {
      person.named = true;
      person.name.name = DecodeGedcomText(line.value, charset);
      context = Context::kName;
    } else if (line.tag == "SEX" && !person.sex_given) {
      person.sex_given = true;
      std::string_view sex = Trimmed(line.value);
      person.female = sex == "F" || sex == "f";
    } else if (line.tag == "FAMC" && !person.family) {
      // A FAMC without a pointer is stored as "", which still counts as given and so rules out the
      // search through the CHIL lines.
      person.family = PointerOf(line.value).value_or("");
    } else if (line.tag == "BIRT") {
      context = Context::kBirth;
    } else if (line.tag == "CHR" || line.tag == "BAPM") {
      // Both events fill the same field, and the first readable date of either is kept.
      context = Context::kChristening;
    }
    return;
  }
  if (line.level != 2) return;
  if (context == Context::kName && line.tag == "GIVN" && person.name.given.empty()) {
    person.name.given = DecodeGedcomText(line.value, charset);
  } else if (context == Context::kName && line.tag == "SURN" && person.name.surname.empty()) {
    person.name.surname = DecodeGedcomText(line.value, charset);
  } else if (context == Context::kBirth && line.tag == "DATE") {
    TakeDate(person.birth, line, charset);
  } else if (context == Context::kChristening && line.tag == "DATE") {
    TakeDate(person.christening, line, charset);
  }
}

void ReadFamilyLine(Family& family, const GedcomLine& line, GedcomCharset charset,
                    Context& context) {
  if (line.level == 1) {
    context = Context::kOther;
    if (line.tag == "HUSB" && !family.husband) {
      family.husband = PointerOf(line.value).value_or("");
    } else if (line.tag == "WIFE" && !family.wife) {
      family.wife = PointerOf(line.value).value_or("");
    } else if (line.tag == "CHIL") {
      // Unlike HUSB and WIFE, each CHIL line adds an entry; one without a pointer is dropped.
      if (auto child = PointerOf(line.value)) family.children.push_back(*child);
    } else if (line.tag == "MARR") {
      context = Context::kWedding;
    }
    return;
  }
  if (line.level == 2 && context == Context::kWedding && line.tag == "DATE")
    TakeDate(family.wedding, line, charset);
}

// The number in a cross-reference, when its digits form one run: "I123"
// gives 123, "0042" 42; "I1X2" and "XYZ" give none.
std::optional<uint32_t> XrefNumber(const std::string& xref) {
  const size_t first = xref.find_first_of("0123456789");
  if (first == std::string::npos) return std::nullopt;
  size_t end = xref.find_first_not_of("0123456789", first);
  if (end == std::string::npos) end = xref.size();
  if (xref.find_first_of("0123456789", end) != std::string::npos) return std::nullopt;
  uint32_t number = 0;
  for (size_t i = first; i < end; ++i) {
    number = number * 10 + static_cast<uint32_t>(xref[i] - '0');
    // Checking at each digit keeps the number far below the 32-bit limit however long the run is.
    // "I70000" gives none.
    if (number > kLargestRecordNumber) return std::nullopt;
  }
  return number;
}

// Cross-reference numbers that fit and are unique are kept; every other
// individual gets its position, or the next number after it that nobody
// has, so that no two subjects share a number (the root search would find
// only one of them, and the reader's event cache would mix them up).
std::vector<uint16_t> RecordNumbers(const std::vector<Individual>& individuals) {
  // Three passes: count how often each number occurs, keep the unique ones, then fill the gaps.
  // For I2, I2 and I1 only the 1 is kept; the first then finds 1 taken and gets 2, and the second
  // gets 3.
  std::vector<std::optional<uint32_t>> numbers(individuals.size());
  std::vector<uint32_t> uses(kLargestRecordNumber + 1, 0);
  for (size_t i = 0; i < individuals.size(); ++i) {
    numbers[i] = XrefNumber(individuals[i].xref);
    // In `result` 0 marks an individual still without a number, so an "I0" has to be numbered by
    // its position.
    if (numbers[i] && *numbers[i] == 0) numbers[i].reset();
    if (numbers[i]) ++uses[*numbers[i]];
  }
  std::vector<bool> taken(kLargestRecordNumber + 1, false);
  std::vector<uint16_t> result(individuals.size(), 0);
  // All kept numbers are entered before any gap is filled; otherwise a position could take the
  // number of an individual further on.
  for (size_t i = 0; i < individuals.size(); ++i) {
    if (numbers[i] && uses[*numbers[i]] == 1) {
      result[i] = static_cast<uint16_t>(*numbers[i]);
      taken[*numbers[i]] = true;
    }
  }
  for (size_t i = 0; i < individuals.size(); ++i) {
    if (result[i] != 0) continue;
    // The search wraps from 65,535 to 1. It ends because there are at most 65,535 individuals, so
    // a number is free for each one.
    uint32_t number = static_cast<uint32_t>(i + 1);
    while (taken[number]) number = number % kLargestRecordNumber + 1;
    result[i] = static_cast<uint16_t>(number);
    taken[number] = true;
  }
  return result;
}

template <typename Record>
std::unordered_map<std::string, uint16_t> NumbersByXref(const std::vector<Record>& records) {
  std::unordered_map<std::string, uint16_t> numbers;
  // emplace keeps the first record when two share a cross-reference. Records without one are left
  // out, so that "" finds nothing.
  for (size_t i = 0; i < records.size(); ++i)
    if (!records[i].xref.empty()) numbers.emplace(records[i].xref, static_cast<uint16_t>(i + 1));
  return numbers;
}

// A missing reference and one to an unknown record both give 0, the number for nobody.
uint16_t Lookup(const std::unordered_map<std::string, uint16_t>& numbers,
                const std::optional<std::string>& xref) {
  if (!xref) return 0;
  auto found = numbers.find(*xref);
  return found == numbers.end() ? 0 : found->second;
}

}  // namespace

// Either sign is enough: the extension in upper or lower case, whatever the content, or a GEDCOM
// header under any name.
bool IsGedcomDatabase(std::string_view name, std::string_view file) {
  if (name.size() >= kGedcomExtension.size()) {
    std::string_view end = name.substr(name.size() - kGedcomExtension.size());
    bool matches = true;
    for (size_t i = 0; i < end.size(); ++i)
      if (std::toupper(static_cast<unsigned char>(end[i])) != kGedcomExtension[i]) matches = false;
    if (matches) return true;
  }
  return StartsWithGedcomHeader(file);
}

bool ImportGedcom(std::string_view file, std::vector<uint8_t>& image, std::string& error) {
  GedcomFile gedcom;
  if (!ReadGedcomFile(file, gedcom, error)) return false;

  std::vector<Individual> individuals;
  std::vector<Family> families;
  enum class Record { kOther, kIndividual, kFamily } record = Record::kOther;
  Context context = Context::kOther;
  for (const GedcomLine& line : gedcom.lines) {
    if (line.level == 0) {
      context = Context::kOther;
      // Lines below a record of another kind are skipped. The record is set only together with a
      // new entry, so back() below has one to return.
      record = Record::kOther;
      if (line.tag == "INDI") {
        record = Record::kIndividual;
        individuals.emplace_back().xref = line.xref;
      } else if (line.tag == "FAM") {
        record = Record::kFamily;
        families.emplace_back().xref = line.xref;
      }
      if (individuals.size() > kMostRecords) {
        error = kTooManyIndividuals;
        return false;
      }
      if (families.size() > kMostRecords) {
        error = kTooManyFamilies;
        return false;
      }
    } else if (record == Record::kIndividual) {
      ReadIndividualLine(individuals.back(), line, gedcom.charset, context);
    } else if (record == Record::kFamily) {
      ReadFamilyLine(families.back(), line, gedcom.charset, context);
    }
  }
  if (individuals.empty()) {
    error = kNoIndividuals;
    return false;
  }

  const auto subject_numbers = NumbersByXref(individuals);
  const auto family_numbers = NumbersByXref(families);
  // An individual without any FAMC is taken as the child of the first family
  // that lists it as CHIL, as some programs write only that side.
  std::unordered_map<std::string, uint16_t> family_of_child;
  // Families are taken in file order and emplace keeps the first entry, so a child listed in two
  // families goes to the earlier one.
  for (size_t f = 0; f < families.size(); ++f)
    for (const std::string& child : families[f].children)
      family_of_child.emplace(child, static_cast<uint16_t>(f + 1));

  std::vector<ImageMarriage> marriages(families.size());
  // Index 0 takes the families without a known wife; individuals are looked up from 1, so it is
  // not read.
  std::vector<bool> is_wife(individuals.size() + 1, false);
  for (size_t f = 0; f < families.size(); ++f) {
    marriages[f].husband = Lookup(subject_numbers, families[f].husband);
    marriages[f].wife = Lookup(subject_numbers, families[f].wife);
    marriages[f].wedding = families[f].wedding;
    is_wife[marriages[f].wife] = true;
  }

  const std::vector<uint16_t> record_numbers = RecordNumbers(individuals);
  std::vector<ImagePerson> persons(individuals.size());
  for (size_t i = 0; i < individuals.size(); ++i) {
    const Individual& individual = individuals[i];
    ImagePerson& person = persons[i];
    person.record_number = record_numbers[i];
    // Without a SEX line, the wife of a family is taken for a woman.
    person.female = individual.sex_given ? individual.female : is_wife[i + 1];
    NameParts name = NamePartsOf(individual.name);
    person.name_parts = name.parts;
    person.name_order = name.name_order;
    person.birth = individual.birth;
    person.christening = individual.christening;
    // The CHIL side is used only when there was no FAMC at all. A FAMC that names an unknown
    // family gives 0, and the person stays without parents.
    uint16_t family = individual.family ? Lookup(family_numbers, individual.family)
                                        : Lookup(family_of_child, individual.xref);
    if (family != 0) {
      // Positions count from 1 and the vector from 0. A parent missing in the family is passed on
      // as 0.
      person.father = marriages[family - 1].husband;
      person.mother = marriages[family - 1].wife;
    }
  }

  if (!BuildReferenceImage(persons, marriages, image)) {
    error = kTooManyNames;
    return false;
  }
  return true;
}

}  // namespace reference_gedcom
