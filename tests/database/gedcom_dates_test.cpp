// GEDCOM dates through the converter and the real reader: every form and
// qualifier, the dual year, phrases, calendars, the packed year range; and
// which GEDCOM events become the birth, christening and marriage events.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "database/gedcom_dates.h"
#include "database/gedcom_fixture.h"

namespace gedcom_test {
namespace {

std::string BirthDateOf(const std::string& date_value) {
  Database db = GedcomDatabase(Gedcom("0 @I1@ INDI\n1 BIRT\n2 DATE " + date_value + "\n"));
  return EventDate(db, 1, 0);
}

TEST(GedcomDates, EveryFormAndQualifier) {
  struct Case {
    const char* value;
    const char* text;  // as the reader writes the stored date; "" = no date
  };
  const std::vector<Case> cases = {
      {"12 MAR 1950", "12 Mar 1950"},
      {"1 JAN 2000", "1 Jan 2000"},
      {"29 FEB 1952", "29 Feb 1952"},
      {"31 DEC 1899", "31 Dec 1899"},
      {"MAR 1950", "Mar 1950"},
      {"1950", "1950"},
      {"950", "950"},
      {"9 DEC 999", "9 Dec 999"},
      {"12 mar 1950", "12 Mar 1950"},  // months in any case
      {"  12   MAR  1950 ", "12 Mar 1950"},
      {"ABT 1950", "circa 1950"},
      {"CAL 1950", "circa 1950"},
      {"ABT 12 MAR 1950", "circa 1950"},  // a qualified date keeps its year only
      {"EST 1950", "estimated 1950"},
      {"EST MAR 1950", "estimated 1950"},
      {"BEF 1950", "before 1950"},
      {"BEF 4 JUL 1950", "before 1950"},
      {"AFT 1950", "after 1950"},
      {"BET 1950 AND 1960", "circa 1950"},
      {"BET 3 MAR 1950 AND 1960", "circa 1950"},
      {"FROM 1950 TO 1960", "circa 1950"},
      {"FROM 1950", "circa 1950"},
      {"TO 1960", "before 1960"},
      {"INT 1950 (in the spring)", "1950"},
      {"INT 12 MAR 1950 (the day of the fair)", "12 Mar 1950"},
      // A dual year stands for its first year and is not written double:
      // the converted header's double-date year is 0.
      {"12 JAN 1710/11", "12 Jan 1710"},
      {"FEB 1750/51", "Feb 1750"},
      {"1710/11", "1710"},
      {"ABT 1710/11", "circa 1710"},
      {"@#DGREGORIAN@ 12 MAR 1950", "12 Mar 1950"},
      {"@#DJULIAN@ 12 MAR 1700", "12 Mar 1700"},
      {"ABT @#DJULIAN@ 1700", "circa 1700"},
      {"JULIAN 1700", "1700"},  // GEDCOM 7
      {"0", "000"},
      {"2559", "2559"},
      // A day the month does not have keeps the month and the year.
      {"31 APR 1950", "Apr 1950"},
      {"30 FEB 1950", "Feb 1950"},
      // No date.
      {"(about the time of the war)", ""},
      {"@#DHEBREW@ 5710", ""},
      {"@#DFRENCH R@ 1 VEND 12", ""},
      {"HEBREW 5710", ""},
      {"@#DUNKNOWN@ 1950", ""},
      {"2560", ""},
      {"ABT 2600", ""},
      {"1950 B.C.", ""},
      {"44 BCE", ""},
      {"BET 1950", ""},
      {"FROM 1950 UNTIL 1960", ""},
      {"12/03/1950", ""},
      {"ABT. 1950", ""},
      {"1950 (guess)", ""},
      {"MAR", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BirthDateOf(c.value), c.text);
  }
}

// The common forms are read straight; these lie at the edges of that reading.
TEST(GedcomDates, CommonFormsAtTheirEdges) {
  struct Case {
    const char* value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {"05 MAR 1950", "5 Mar 1950"},
      {"0 MAR 1950", "Mar 1950"},
      {"29 FEB 1900", "Feb 1900"},
      {"29 FEB 1703/04", "29 Feb 1703"},  // February of 1704
      {"29 FEB 1700/01", "Feb 1700"},
      {"abt 1950", "circa 1950"},
      {"Aft Mar 1950", "after 1950"},
      {"ABT 31 APR 1950", "circa 1950"},
      {"ABT  1950", "circa 1950"},
      {"1950 ", "1950"},
      {"0042", "042"},
      {"12 1950", ""},
      {"123 MAR 1950", ""},
      {"12 MAR 19500", ""},
      {"MAR 2560", ""},
      {"12 MAR 2560", ""},
      {"1 XYZ 1950", ""},
      {"1x MAR 1950", ""},
      {"12 MAR1950", ""},
      {"ABTX 1950", ""},
      {"1710/", ""},
      {"1710/12345", ""},
      {"ABT ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(BirthDateOf(c.value), c.text);
  }
}

// The importer's reading in place gives what the reading of bytes gives,
// at the edges of the day-month-year form read at fixed places, and sends a
// value beyond ASCII to be decoded.
TEST(GedcomDates, ReadInPlaceAsTheBytesAreRead) {
  const std::vector<std::string> ascii = {
      "2 FEB 1994", "12 FEB 1994", "02 feb 1994", "2 fEb 1994", "31 APR 1950", "30 APR 1950",
      "29 FEB 2000", "29 FEB 1900", "0 MAR 1950", "00 MAR 1950", "2 FEB 2559", "2 FEB 2560",
      "2 FEB 0000", "9 DEC 9999", "2 FEB 199x", "2 FEB 19:4", "2 FEB 1/94", "2 FEB/1994",
      "2:FEB 1994", "2  FEB 1994", "x2 FEB 1994", "2x FEB 1994", "1x MAR 1950", "2 F@B 1994",
      "2 FEb1 994", "2 `EB 1994", "2 FEB\t1994", "12 ABC 1994", "12 JAN 1710/11", "ABT 1950",
      "BET 1950 AND 1960", "1950", "", "2 FEB 199", "12 FEB 19945", "2 FEB 1994\x7F",
      std::string("2 FEB 1994\0", 11),  std::string("2\0FEB 1994", 10),
  };
  for (const std::string& value : ascii) {
    SCOPED_TRACE(value);
    const std::optional<ImageDate> expected = ParseGedcomDateBytes(value);
    ImageDate date{-1, -1, -1, DateQualifier::kBefore};
    const GedcomDateRead read = ReadGedcomDate(value, date);
    ASSERT_EQ(read, expected ? GedcomDateRead::kDate : GedcomDateRead::kNoDate);
    if (!expected) continue;
    EXPECT_EQ(date.year, expected->year);
    EXPECT_EQ(date.month, expected->month);
    EXPECT_EQ(date.day, expected->day);
    EXPECT_EQ(date.qualifier, expected->qualifier);
  }
  for (const char* value : {"2 F\xC3\x89" "B 1994", "12 FEB 199\xB9", "\xC2\xA0" "12 FEB 1994",
                            "2 FE\xC2 1994", "ABT 1950 \xE2\x80\x9C"}) {
    SCOPED_TRACE(value);
    ImageDate date;
    EXPECT_EQ(ReadGedcomDate(value, date), GedcomDateRead::kNotAscii);
  }
}

// The day-month-year form with or without a dual year, and a year alone,
// are packed straight from the value, as the date read is packed; the
// packing gives way to the general reading for every other value, and for a
// dual year's second number of other than two digits. Bytes 0x1A and 0x2A
// are six below a digit and a digit's high half.
TEST(GedcomDates, CommonFormPackedAsTheDateReadIsPacked) {
  struct Case {
    const char* value;
    std::optional<ImageDate> date;  // what it reads as
    bool packed;                    // packed straight
  };
  const auto on = [](int year, int month, int day) {
    return std::optional<ImageDate>(ImageDate{year, month, day, DateQualifier::kNone});
  };
  const std::vector<Case> cases = {
      {"12 JAN 1710/11", on(1710, 1, 12), true},
      {"2 jan 1710/11", on(1710, 1, 2), true},
      {"29 FEB 1703/04", on(1703, 2, 29), true},  // February of 1704
      {"29 FEB 1700/01", on(1700, 2, 0), true},
      {"29 FEB 1699/00", on(1699, 2, 0), true},
      {"31 DEC 1999/00", on(1999, 12, 31), true},
      {"2 JAN 2559/60", on(2559, 1, 2), true},
      {"9 DEC 0000/01", on(0, 12, 9), true},
      {"2 FEB 1994", on(1994, 2, 2), true},
      {"17 FEB 1994", on(1994, 2, 17), true},
      {"31 APR 1994", on(1994, 4, 0), true},
      {"2 JAN 2560/61", std::nullopt, false},
      {"12 JAN 1710/1", on(1710, 1, 12), false},
      {"12 JAN 1710/111", on(1710, 1, 12), false},
      {"12 JAN 1710/11 ", on(1710, 1, 12), false},
      {"12 JAN 1710/1x", std::nullopt, false},
      {"12 JAN 1710/*1", std::nullopt, false},
      {"12 JAN 1710/1*", std::nullopt, false},
      {"12 JAN 1710/\x1A" "1", std::nullopt, false},
      {"12 JAN 1710-11", std::nullopt, false},
      {"12 JAN/1710/11", std::nullopt, false},
      {"2 JAN 17*0/11", std::nullopt, false},
      {"2 JAN 19*0", std::nullopt, false},
      {"2 JAN 19\x1A" "0", std::nullopt, false},
      {"1* JAN 1950", std::nullopt, false},
      {"*2 JAN 1950", std::nullopt, false},
      {"\x1A" "2 JAN 1950", std::nullopt, false},
      {"ABT 2 FEB 1994", ImageDate{1994, 0, 0, DateQualifier::kCirca}, false},
      {"FEB 1994/95", on(1994, 2, 0), false},
      {"1994", on(1994, 0, 0), true},
      {"0950", on(950, 0, 0), true},
      {"2559", on(2559, 0, 0), true},
      {"195", on(195, 0, 0), false},
      {"1994 ", on(1994, 0, 0), false},
      {"19*4", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ImageDate date{-1, -1, -1, DateQualifier::kBefore};
    const GedcomDateRead read = ReadGedcomDate(c.value, date);
    ASSERT_EQ(read, c.date ? GedcomDateRead::kDate : GedcomDateRead::kNoDate);
    std::array<uint8_t, 3> packed = {1, 2, 3};
    ASSERT_EQ(PackCommonGedcomDate(c.value, packed), c.packed);
    if (!c.date) continue;
    EXPECT_EQ(date.year, c.date->year);
    EXPECT_EQ(date.month, c.date->month);
    EXPECT_EQ(date.day, c.date->day);
    EXPECT_EQ(date.qualifier, c.date->qualifier);
    const std::array<uint8_t, 3> unset = {1, 2, 3};
    EXPECT_EQ(packed, c.packed ? PackImageDate(*c.date) : unset);
  }
}

// A value of that form whose year is past the packed form's is known to be
// no date, as the general reading finds it, without that reading; the last
// packed year, and other forms of a late year, are not taken for such.
TEST(GedcomDates, CommonFormPastThePackedYearsIsNoDate) {
  struct Case {
    const char* value;
    bool too_late;  // known no date by the packing
  };
  constexpr Case kCases[] = {
      {"13 AUG 2619", true},   {"2 MAR 2560", true},     {"12 mar 2560/61", true},
      {"1 JAN 9999", true},    {"2 JAN 2560/01", true},   {"28 FEB 2559/60", false},
      {"31 DEC 2559", false},
      {"2619", true},          {"2560", true},            {"2559", false},
      {"MAR 2619", false},     {"ABT 2 FEB 2619", false},
      {"12 MAR 2619 ", false}, {"12 MAR 26190", false},   {"12 XYZ 2619", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.value);
    std::array<uint8_t, 3> packed = {1, 2, 3};
    bool too_late = !c.too_late;
    const bool packed_straight = PackCommonGedcomDate(c.value, packed, &too_late);
    EXPECT_EQ(too_late, c.too_late);
    if (too_late) {
      EXPECT_FALSE(packed_straight);
      EXPECT_EQ(packed, (std::array<uint8_t, 3>{1, 2, 3}));
      ImageDate date;
      EXPECT_EQ(ReadGedcomDate(c.value, date), GedcomDateRead::kNoDate);
    }
  }
}

TEST(GedcomDates, HeaderDoubleDateYearIsZero) {
  Database db = GedcomDatabase(Gedcom("0 @I1@ INDI\n1 BIRT\n2 DATE 12 JAN 1710\n"));
  EXPECT_EQ(db.header.DoubleDateYear, 0);
  EXPECT_EQ(EventDate(db, 1, 0), "12 Jan 1710");
}

TEST(GedcomDates, BirthIsTypeZeroChristeningOrBaptismTypeOne) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 BIRT\n2 DATE 1950\n1 CHR\n2 DATE 1951\n"
      "0 @I2@ INDI\n1 CHR\n2 DATE 3 MAY 1852\n"
      "0 @I3@ INDI\n1 BAPM\n2 DATE ABT 1853\n"
      "0 @I4@ INDI\n1 BIRT\n2 DATE (unknown)\n1 BAPM\n2 DATE 1854\n"
      "0 @I5@ INDI\n1 DEAT\n2 DATE 1900\n1 BURI\n2 DATE 1900\n"));
  struct Case {
    uint16_t subject;
    const char* birth;
    const char* christening;
  };
  const std::vector<Case> cases = {
      {1, "1950", "1951"},
      {2, "", "3 May 1852"},
      {3, "", "circa 1853"},
      {4, "", "1854"},  // a phrase is no date: the chart falls back on type 1
      {5, "", ""},      // other events give nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.subject);
    EXPECT_EQ(EventDate(db, c.subject, 0), c.birth);
    EXPECT_EQ(EventDate(db, c.subject, 1), c.christening);
  }
}

TEST(GedcomDates, FirstEventWithADateCounts) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 BIRT\n2 PLAC Uppsala\n1 BIRT\n2 DATE 1950\n1 BIRT\n2 DATE 1949\n"
      "0 @I2@ INDI\n1 BIRT\n2 DATE @#DHEBREW@ 5710\n2 DATE 1950\n"
      // A DATE deeper down (of a source, say) is not the event's date.
      "0 @I3@ INDI\n1 BIRT\n2 SOUR @S1@\n3 DATA\n4 DATE 1999\n"
      "0 @I4@ INDI\n1 NOTE x\n2 DATE 1800\n"));
  EXPECT_EQ(EventDate(db, 1, 0), "1950");
  EXPECT_EQ(EventDate(db, 2, 0), "1950");
  EXPECT_EQ(EventDate(db, 3, 0), "");
  EXPECT_EQ(EventDate(db, 4, 0), "");
}

TEST(GedcomDates, MarriageDateIsTypeTwentyFive) {
  Database db = GedcomDatabase(Gedcom(
      "0 @I1@ INDI\n1 SEX M\n0 @I2@ INDI\n1 SEX F\n"
      "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n1 ENGA\n2 DATE 1934\n1 MARR\n2 DATE 4 MAY 1935\n"
      "0 @F2@ FAM\n1 HUSB @I1@\n1 MARR Y\n"
      "0 @F3@ FAM\n1 MARR\n2 DATE BET 1940 AND 1942\n"));
  EXPECT_EQ(WeddingDate(db, 1), "4 May 1935");
  EXPECT_EQ(WeddingDate(db, 2), "");
  EXPECT_EQ(WeddingDate(db, 3), "circa 1940");
}

}  // namespace
}  // namespace gedcom_test
