/*
 * Writes pedigrees as GEDCOM text held in one string, by two separate routes. One takes the
 * records of a database: it first gathers the family links into tables indexed by record number,
 * with 0 for no link, and then writes all persons followed by all families. The other needs no
 * database, since sex, dates and relatives all follow from a person's number, and it writes each
 * family right after its child.
 */
#include "pedigree_gedcom.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/cp437.h"

namespace {

constexpr const char* kMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                     "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// "12 MAR 1950" from the three bytes of a packed date with a day. A date
// from 1 January to 24 March of a double-dating year is stored with the
// year that began on 1 January and written, as programs write it, with the
// dual year "12 JAN 1710/11".
std::string DateText(const PackedDateBytes& date, int double_date_year) {
  // The upper seven bits of the second byte hold the year's last digit times 12 plus the month
  // from 0; its lowest bit is the top bit of the day. Bytes 195, 4 and 0xC0 give 1950, month 3,
  // day 12.
  const int year = date[0] * 10 + (date[1] >> 1) / 12;
  const int month = (date[1] >> 1) % 12 + 1;
  const int day = (date[1] & 1) << 4 | date[2] >> 4;
  std::string text = std::to_string(day) + " " + kMonths[month - 1] + " ";
  if (year <= double_date_year && (month < 3 || (month == 3 && day <= 24))) {
    char dual[3];
    // Padding keeps two digits at a century: January 1700 is written 1699/00.
    std::snprintf(dual, sizeof dual, "%02d", year % 100);
    return text + std::to_string(year - 1) + "/" + dual;
  }
  return text + std::to_string(year);
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes reach only U+FFFF, so cp must not exceed it. U+2500 becomes E2 94 80.
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Utf8(const std::string& cp437) {
  std::string out;
  // Where char is signed, a byte from 0x80 up would be negative without the cast.
  for (char c : cp437) AppendUtf8(out, Cp437Glyph(static_cast<uint8_t>(c)));
  return out;
}

}  // namespace

std::string PedigreeGedcom(const EdbDatabase& db) {
  const size_t persons = db.persons.size();
  // Each person's family as a child, and the family of each person as a
  // spouse, by the marriages' places (from 1).
  std::vector<size_t> child_of(persons + 1, 0), spouse_in(persons + 1, 0);
  std::vector<size_t> child(db.marriages.size() + 1, 0);
  std::vector<size_t> couple_of(persons * 2 + 2, 0);  // by the husband
  for (size_t m = 0; m < db.marriages.size(); ++m) {
    spouse_in[db.marriages[m].husband] = m + 1;
    spouse_in[db.marriages[m].wife] = m + 1;
    // A husband of several marriages keeps the last one here.
    couple_of[db.marriages[m].husband] = m + 1;
  }
  for (size_t p = 1; p <= persons; ++p) {
    const EdbPerson& person = db.persons[p - 1];
    if (person.father == 0) continue;
    // The father alone decides the family. If he has no marriage this is 0, and the child lands in
    // child[0], which is not read below.
    child_of[p] = couple_of[person.father];
    child[child_of[p]] = p;
  }

  std::string out =
      "0 HEAD\n1 SOUR KORVA_BENCH\n2 VERS 1.0\n2 NAME Benchmark writer\n1 DEST ANY\n"
      "1 DATE 24 DEC 2026\n1 SUBM @U1@\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
      "1 CHAR UTF-8\n1 LANG English\n0 @U1@ SUBM\n1 NAME Benchmark\n";
  out.reserve(persons * 140);
  for (size_t p = 1; p <= persons; ++p) {
    const EdbPerson& person = db.persons[p - 1];
    // The birth date is read through slots[0], so every person must have that slot filled.
    out += "0 @I" + std::to_string(p) + "@ INDI\n1 NAME " + Utf8(person.name_parts[0]) + " /" +
           Utf8(person.name_parts[1]) + "/\n1 SEX " + (person.female ? "F" : "M") +
           "\n1 BIRT\n2 DATE " + DateText(person.slots[0]->date, db.double_date_year) + "\n";
    if (child_of[p]) out += "1 FAMC @F" + std::to_string(child_of[p]) + "@\n";
    if (spouse_in[p]) out += "1 FAMS @F" + std::to_string(spouse_in[p]) + "@\n";
  }
  for (size_t m = 1; m <= db.marriages.size(); ++m) {
    const EdbMarriage& marriage = db.marriages[m - 1];
    out += "0 @F" + std::to_string(m) + "@ FAM\n1 HUSB @I" + std::to_string(marriage.husband) +
           "@\n1 WIFE @I" + std::to_string(marriage.wife) + "@\n";
    if (child[m]) out += "1 CHIL @I" + std::to_string(child[m]) + "@\n";
    out += "1 MARR\n2 DATE " + DateText(marriage.slots[0]->date, db.double_date_year) + "\n";
  }
  return out + "0 TRLR\n";
}

std::string FullPedigreeGedcom(int generations) {
  // 17 generations give 131,071 persons. The int arithmetic allows at most 30 generations.
  const int persons = (1 << generations) - 1;
  std::string out = "0 HEAD\n1 SOUR KORVA_BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n"
                    "1 CHAR UTF-8\n";
  out.reserve(static_cast<size_t>(persons) * 150);
  int generation = 0;  // of person k, 0 for the first
  for (int k = 1; k <= persons; ++k) {
    // Generation n begins at person 2^n: 2, 4, 8 and so on.
    if (k == 1 << (generation + 1)) ++generation;
    const std::string number = std::to_string(k);
    // Fathers are even and mothers odd; person 1, odd but nobody's mother, is written as male.
    const bool female = k % 2 == 1 && k > 1;
    // 5000 and 997 share no factor, so a full name returns only after 4,985,000 persons.
    out += "0 @I" + number + "@ INDI\n1 NAME Given" + std::to_string(k % 5000) + " /Sur" +
           std::to_string(k % 997) +
           "/\n1 SEX " + (female ? "F" : "M") + "\n1 BIRT\n2 DATE " + std::to_string(1 + k % 28) +
           " " + kMonths[k % 12] + " " + std::to_string(2000 - 25 * generation) + "\n";
    // The last generation has no parents in the file. A family bears its child's number, so
    // persons 6 and 7 are the spouses of F3, the parents of person 3.
    if (2 * k + 1 <= persons) out += "1 FAMC @F" + number + "@\n";
    if (k > 1) out += "1 FAMS @F" + std::to_string(k / 2) + "@\n";
    if (2 * k + 1 <= persons)
      out += "0 @F" + number + "@ FAM\n1 HUSB @I" + std::to_string(2 * k) + "@\n1 WIFE @I" +
             std::to_string(2 * k + 1) + "@\n1 CHIL @I" + number + "@\n1 MARR\n2 DATE " +
             std::to_string(2000 - 25 * generation - 2) + "\n";
  }
  return out + "0 TRLR\n";
}
