/*
 * Builds a list of genealogy files in memory, each with the name, bytes and first person a test
 * needs and the ancestors it should find. The texts are written as UTF-8 with bare line feeds,
 * then pass through small converters: line ends first, then the change of character set or
 * encoding, because the encoders work on characters and the line-end step works on single bytes.
 * The expected people are typed by hand beside each text and are not derived from it, so the two
 * must be edited together. The last entry is made from the one before it, which makes the order of
 * the list matter there.
 */
#include "support/export_corpus.h"

#include <cstdint>
#include <string>
#include <utility>

#include "platform/utf8.h"

namespace {

// Windows-1252 as far as Latin-1 goes: what programs write under CHAR ANSI.
std::string Latin1(const std::string& utf8) {
  std::string bytes;
  // Code points below 0x100 have the same number in Latin-1, so each becomes one byte: é, two
  // bytes in UTF-8, is U+00E9 and comes out as the single byte E9. Anything higher turns into a
  // question mark and the letter is lost, so a text sent through here should use only letters
  // below U+0100. A name with Œ (U+0152) would reach the file as "?" and no longer agree with the
  // person expected for it.
  for (char32_t c : DecodedUtf8(utf8)) bytes += static_cast<char>(c < 0x100 ? c : '?');
  return bytes;
}

// Gives a text written with bare line feeds the line ends of another system. It has to run before
// Latin1 or Utf16: after Utf16 a line end is two bytes wide, and a byte 0A may also be half of
// some other character. The input must not hold CR LF already, since "\r\n" with the end "\r\n"
// would become "\r\r\n". Text without a line feed comes back as it was.
std::string WithLineEnds(const std::string& text, const std::string& end) {
  std::string out;
  for (char c : text) {
    // Comparing single bytes is enough even for UTF-8 and ANSEL text, because the bytes of their
    // accented letters lie at 0x80 or above and cannot be mistaken for a line feed. The end may
    // have any length: "0 HEAD\n" becomes "0 HEAD\r\n" with CR LF and "0 HEAD\r" with CR alone.
    if (c == '\n') out += end;
    else out += c;
  }
  return out;
}

// Keeps the lists of expected people short. All three arguments are strings, so the compiler does
// not notice two that are swapped: the whole name comes first, then the given name, then the year.
// The lists follow a few conventions: a range gives its first year (BET 1855 AND 1860 is "1855"),
// a double year its first half (1731/32 is "1731"), a year loses its leading zero (0778 is "778"),
// and a person with only a christening takes the year of that (4 FEB 1821 is "1821").
ExportPerson P(std::string whole, std::string given, std::string year) {
  return ExportPerson{std::move(whole), std::move(given), std::move(year)};
}

}  // namespace

// The name and signature are those GoogleTest looks up beside a type when it prints a value, so
// the function must stay in the namespace of ExportFile, outside the unnamed one above. It writes,
// for example, "legacy.ged (Legacy)" and leaves out the bytes, which run to about four million for
// the large tree.
void PrintTo(const ExportFile& file, std::ostream* out) { *out << file.name << " (" << file.style << ")"; }

// Decodes the UTF-8 into code points and writes each as one or two 16-bit units, every unit as two
// bytes in the chosen order. The result is raw bytes kept in a std::string: for ASCII text every
// second byte is zero, so it must be handled by its size and not as a C string. The two flags are
// easily confused at a call: byte order comes first, the mark second. Empty input gives an empty
// string, or the two bytes of the mark alone.
std::string Utf16(const std::string& utf8, bool big_endian, bool bom) {
  std::string out;
  // Both the byte order mark and the text go through this one lambda, so they cannot end up in
  // different byte orders. It appends to `out` by reference. The unit 0x5218 (刘) is written as 18
  // 52 in little-endian order and as 52 18 in big-endian order.
  auto put = [&](uint16_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += big_endian ? high : low;
    out += big_endian ? low : high;
  };
  // The mark is an ordinary unit written ahead of the text, and its byte order tells a reader that
  // of the rest: FF FE for little-endian, FE FF for big-endian.
  if (bom) put(0xFEFF);
  for (char32_t c : DecodedUtf8(utf8)) {
    // One unit holds values up to 0xFFFF. Without this split the cast to uint16_t would cut higher
    // code points down to their low 16 bits and yield a different character. The names in this
    // corpus all fit in one unit, so the other branch matters to callers that pass something
    // higher, such as an emoji.
    if (c < 0x10000) {
      put(static_cast<uint16_t>(c));
    } else {
      // A surrogate pair carries the 20 bits left after subtracting 0x10000, the upper ten here
      // and the lower ten in the next unit. U+1F600 leaves 0xF600: shifted right by ten that is
      // 0x3D, giving D83D, and its low ten bits are 0x200, giving DE00. The high unit has to be
      // written first in both byte orders, since only the bytes inside a unit are swapped.
      put(static_cast<uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
      put(static_cast<uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

// Builds the whole list anew on each call, including the large tree of about 4 MB, so a caller
// does well to keep the result. Each entry gives the file name, style, bytes, root and ancestry in
// that order. The root is a plain number or a cross-reference, and the ancestry starts with that
// person and lists each ancestor once; spouses and siblings who are not ancestors stay out. The
// raw strings open directly at "0 HEAD" so that no blank line precedes the header. In the ANSEL
// text a literal is split after \xE2 because a hex escape would otherwise swallow a following "e".
std::vector<ExportFile> ExportCorpus() {
  std::vector<ExportFile> files;

  // Gramps: GIVN/SURN below every name (the prefix of a surname in SPFX),
  // a TYPE under the event, CHAN with its TIME, and cross-references from I0000, so that the first person is
  // numbered by his place in the file.
  files.push_back({"gramps.ged", "Gramps", R"(0 HEAD
1 SOUR Gramps
2 VERS 5.1.6
2 NAME Gramps
1 DATE 3 JAN 2027
2 TIME 01:00:00
1 SUBM @SUBM@
1 FILE /home/anna/tree.ged
1 COPR Copyright (c) 2027 Anna.
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 LANG German
0 @SUBM@ SUBM
1 NAME Anna
0 @I0000@ INDI
1 NAME Hans /Müller/
2 GIVN Hans
2 SURN Müller
1 SEX M
1 BIRT
2 TYPE Birth of Hans Müller
2 DATE ABT 1890
2 PLAC München, Bayern, Deutschland
1 FAMC @F0000@
1 CHAN
2 DATE 3 JAN 2027
3 TIME 01:00:00
0 @I0001@ INDI
1 NAME Karl Friedrich /Müller/
2 GIVN Karl Friedrich
2 SURN Müller
1 SEX M
1 BIRT
2 DATE BET 1855 AND 1860
1 DEAT
2 DATE 12 MAR 1920
1 FAMS @F0000@
1 FAMC @F0001@
0 @I0002@ INDI
1 NAME Gertrud /van der Weiß/
2 GIVN Gertrud
2 SPFX van der
2 SURN Weiß
1 SEX F
1 BIRT
2 DATE EST 1862
1 FAMS @F0000@
0 @I0003@ INDI
1 NAME Jürgen /Müller/
1 SEX M
1 CHR
2 DATE 4 FEB 1821
1 FAMS @F0001@
0 @I0004@ INDI
1 NAME Käthe /Groß/
1 SEX F
1 BIRT
2 DATE CAL 1825
1 FAMS @F0001@
0 @F0000@ FAM
1 HUSB @I0001@
1 WIFE @I0002@
1 CHIL @I0000@
1 MARR
2 TYPE Civil
0 @F0001@ FAM
1 HUSB @I0003@
1 WIFE @I0004@
1 CHIL @I0001@
1 MARR
2 DATE INT 1850 (in a letter)
0 TRLR
)",
                   "I0000",
                   {P("Hans Müller", "Hans", "1890"), P("Karl Friedrich Müller", "Karl", "1855"),
                    P("Gertrud van der Weiß", "Gertrud", "1862"), P("Jürgen Müller", "Jürgen", "1821"),
                    P("Käthe Groß", "Käthe", "1825")}});

  // RootsMagic: a byte order mark, CR LF, _UID and _PRIM, a married name in
  // _MARNM, an address in the header; Swedish names and the qualifiers.
  files.push_back({"RootsMagic Export.ged", "RootsMagic", "\xEF\xBB\xBF" + WithLineEnds(R"(0 HEAD
1 SOUR RootsMagic
2 NAME RootsMagic
2 VERS 8.0.0.0
2 CORP RootsMagic, Inc.
3 ADDR PO Box 495
4 CONT Springville, UT 84663
1 DEST RootsMagic
1 DATE 3 JAN 2027
1 FILE Lindqvist.ged
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Åsa Ingrid /Lindqvist/
2 GIVN Åsa Ingrid
2 SURN Lindqvist
1 SEX F
1 BIRT
2 DATE 12 MAY 1905
2 PLAC Östersund, Jämtland, Sverige
1 _UID 5E0B4C1AE5B04F6C9A7D2E1F0A9B8C7D6E5F
1 FAMC @F1@
0 @I2@ INDI
1 NAME Nils /Ström/
1 SEX M
1 BIRT
2 DATE BEF 1870
1 FAMS @F1@
1 FAMC @F2@
0 @I3@ INDI
1 NAME Märta /Håkansson/
2 _MARNM Ström
1 SEX F
1 BIRT
2 DATE AFT 1875
2 _PRIM Y
1 FAMS @F1@
0 @I4@ INDI
1 NAME Olof /Ström/
1 SEX M
1 BIRT
2 DATE ABT 1840
1 FAMS @F2@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
2 _FREL Birth
2 _MREL Birth
0 @F2@ FAM
1 HUSB @I4@
1 CHIL @I2@
0 TRLR
)",
                                                                                     "\r\n"),
                   "1",
                   {P("Åsa Ingrid Lindqvist", "Åsa", "1905"), P("Nils Ström", "Nils", "1870"),
                    P("Märta Håkansson", "Märta", "1875"), P("Olof Ström", "Olof", "1840")}});

  // Legacy: CHAR ANSI (Windows-1252 bytes), CR LF, _MARNM and _UID, SOUR
  // with its CORP; French and German letters of the code page.
  files.push_back({"legacy.ged", "Legacy", Latin1(WithLineEnds(R"(0 HEAD
1 SOUR Legacy
2 VERS 9.0
2 NAME Legacy (R)
2 CORP Millennia Corp.
1 DEST Legacy
1 DATE 3 Jan 2027
1 SUBM @S0@
1 FILE legacy.ged
1 GEDC
2 VERS 5.5
2 FORM LINEAGE-LINKED
1 CHAR ANSI
0 @S0@ SUBM
1 NAME René
0 @I1@ INDI
1 NAME Renée /Dupré/
1 SEX F
1 BIRT
2 DATE 3 Sep 1910
2 PLAC Besançon, Doubs, France
1 _UID 4F1E2D3C4B5A69788796A5B4C3D2E1F0
1 FAMC @F1@
0 @I2@ INDI
1 NAME François /Dupré/
1 SEX M
1 BIRT
2 DATE 1880
1 FAMS @F1@
0 @I3@ INDI
1 NAME Jürgen /Groß/
1 SEX M
1 BIRT
2 DATE 1850
1 FAMS @F2@
0 @I4@ INDI
1 NAME Sophie /Groß/
2 _MARNM Dupré
1 SEX F
1 BIRT
2 DATE 1885
1 FAMC @F2@
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I4@
1 CHIL @I1@
1 MARR
2 DATE 12 Jun 1908
0 @F2@ FAM
1 HUSB @I3@
1 CHIL @I4@
0 TRLR
)",
                                                                 "\r\n")),
                   "1",
                   {P("Renée Dupré", "Renée", "1910"), P("François Dupré", "François", "1880"),
                    P("Sophie Groß", "Sophie", "1885"), P("Jürgen Groß", "Jürgen", "1850")}});

  // Family Tree Maker: _FREL/_MREL on a child, dual dates of the old new
  // year, a Julian calendar escape, a suffix after the surname.
  files.push_back({"ftm.ged", "Family Tree Maker", WithLineEnds(R"(0 HEAD
1 SOUR FTM
2 VERS 24.0.0.1230
2 NAME Family Tree Maker for Windows
2 CORP Ancestry.com
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 SUBM @SUBM@
0 @SUBM@ SUBM
0 @I1@ INDI
1 NAME George /Washington/ Jr.
1 SEX M
1 BIRT
2 DATE 22 FEB 1731/32
2 PLAC Westmoreland County, Virginia, USA
1 FAMC @F1@
0 @I2@ INDI
1 NAME Augustine /Washington/
1 SEX M
1 BIRT
2 DATE @#DJULIAN@ 12 NOV 1694
1 FAMS @F1@
0 @I3@ INDI
1 NAME Mary /Ball/
1 SEX F
1 BIRT
2 DATE 5 MAR 1707/08
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 MARR
2 DATE 6 MAR 1730/31
1 CHIL @I1@
2 _FREL Natural
2 _MREL Natural
0 TRLR
)",
                                                                 "\r\n"),
                   "1",
                   {P("George Washington Jr.", "George", "1731"), P("Augustine Washington", "Augustine", "1694"),
                    P("Mary Ball", "Mary", "1707")}});

  // Ancestry: a tree's _TREE, GEDCOM 5.5.1, Polish names, a married name,
  // marriages without a date, a mother without parents.
  files.push_back({"ancestry.ged", "Ancestry", R"(0 HEAD
1 SOUR Ancestry.com Family Trees
2 NAME Ancestry.com Member Trees
2 VERS 2021.07
2 CORP Ancestry.com
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 _TREE Wałęsa Family Tree
2 RIN 123456789
2 _ENV prd
0 @I192837465@ INDI
1 NAME Łucja /Wałęsa/
1 SEX F
1 BIRT
2 DATE 1 Jan 1950
2 PLAC Gdańsk, Pomorskie, Polska
1 FAMC @F101@
0 @I192837466@ INDI
1 NAME Grzegorz /Wałęsa/
1 SEX M
1 BIRT
2 DATE ABT 1920
1 FAMS @F101@
1 FAMC @F102@
0 @I192837467@ INDI
1 NAME Małgorzata /Brzęczyszczykiewicz/
2 _MARNM Wałęsa
1 SEX F
1 BIRT
2 DATE 1925
1 FAMS @F101@
0 @I192837468@ INDI
1 NAME Stanisław /Wałęsa/
1 SEX M
1 BIRT
2 DATE 1890
1 FAMS @F102@
0 @I192837469@ INDI
1 NAME Zofia /Żółkiewska/
1 SEX F
1 BIRT
2 DATE 1895
1 FAMS @F102@
0 @F101@ FAM
1 HUSB @I192837466@
1 WIFE @I192837467@
1 CHIL @I192837465@
0 @F102@ FAM
1 HUSB @I192837468@
1 WIFE @I192837469@
1 CHIL @I192837466@
1 MARR
2 PLAC Kraków
0 TRLR
)",
                   "@I192837465@",
                   {P("Łucja Wałęsa", "Łucja", "1950"), P("Grzegorz Wałęsa", "Grzegorz", "1920"),
                    P("Małgorzata Brzęczyszczykiewicz", "Małgorzata", "1925"),
                    P("Stanisław Wałęsa", "Stanisław", "1890"), P("Zofia Żółkiewska", "Zofia", "1895")}});

  // FamilySearch: GEDCOM 5.5, _FSFTID, cross-references that are tree ids,
  // Czech names.
  files.push_back({"familysearch.ged", "FamilySearch", R"(0 HEAD
1 SOUR FamilySearch
2 VERS 2027.01
2 NAME FamilySearch API
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @KWCB-QH1@ INDI
1 NAME Jiří /Dvořák/
1 SEX M
1 BIRT
2 DATE 8 SEP 1901
2 PLAC Nelahozeves, Mělník, Bohemia
1 _FSFTID KWCB-QH1
1 FAMC @F1@
0 @KWCB-QH2@ INDI
1 NAME František /Dvořák/
1 SEX M
1 BIRT
2 DATE 1870
1 FAMS @F1@
0 @KWCB-QH3@ INDI
1 NAME Božena /Němcová/
1 SEX F
1 BIRT
2 DATE 4 FEB 1875
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @KWCB-QH2@
1 WIFE @KWCB-QH3@
1 CHIL @KWCB-QH1@
1 MARR
2 DATE 1899
0 TRLR
)",
                   "@KWCB-QH1@",
                   {P("Jiří Dvořák", "Jiří", "1901"), P("František Dvořák", "František", "1870"),
                    P("Božena Němcová", "Božena", "1875")}});

  // MyHeritage: _RTLSAVE and _PROJECT_GUID in the header, RIN and _UPD on
  // records; names in Hebrew, Arabic and Turkish.
  files.push_back({"myheritage.ged", "MyHeritage", R"(0 HEAD
1 SOUR MYHERITAGE
2 NAME MyHeritage Family Tree Builder
2 VERS 5.5.1
2 _RTLSAVE RTL
1 _PROJECT_GUID {4B7A3D0E-2F6C-4E1A-9B8D-7C6E5F4A3B2C}
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 LANG Hebrew
0 @I1@ INDI
1 _UPD 3 JAN 2027 01:00:00 GMT -0000
1 NAME Ayşe /Yılmaz/
2 GIVN Ayşe
2 SURN Yılmaz
1 SEX F
1 BIRT
2 DATE 1960
2 PLAC İzmir, Türkiye
1 RIN MH:I1
1 FAMC @F1@
0 @I2@ INDI
1 NAME יוסף /כהן/
1 SEX M
1 BIRT
2 DATE 1930
1 RIN MH:I2
1 FAMS @F1@
0 @I3@ INDI
1 NAME فاطمة /العلي/
1 SEX F
1 BIRT
2 DATE 1935
1 RIN MH:I3
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 RIN MH:F1
0 TRLR
)",
                   "1",
                   {P("Ayşe Yılmaz", "Ayşe", "1960"), P("יוסף כהן", "יוסף", "1930"),
                    P("فاطمة العلي", "فاطمة", "1935")}});

  // PAF: ANSEL, the combining diacritics before their letter, surnames in
  // capitals, CR LF.
  files.push_back({"paf.ged", "PAF (ANSEL)", WithLineEnds(
                                                  "0 HEAD\n1 SOUR PAF\n2 NAME Personal Ancestral File\n"
                                                  "2 VERS 5.2.18.0\n2 CORP The Church of Jesus Christ of Latter-day Saints\n"
                                                  "1 DEST Other\n1 DATE 3 Jan 2027\n1 GEDC\n2 VERS 5.5\n"
                                                  "2 FORM LINEAGE-LINKED\n1 CHAR ANSEL\n"
                                                  "0 @I1@ INDI\n1 NAME Jos\xE2" "e /GARC\xE2" "IA/\n1 SEX M\n"
                                                  "1 BIRT\n2 DATE 1 Jan 1900\n1 FAMC @F1@\n"
                                                  "0 @I2@ INDI\n1 NAME \xA1ukasz /M\xE8uller/\n1 SEX M\n"
                                                  "1 BIRT\n2 DATE 1870\n1 FAMS @F1@\n"
                                                  "0 @I3@ INDI\n1 NAME Ren\xE2" "ee /\xE8" "Oberg/\n1 SEX F\n"
                                                  "1 BIRT\n2 DATE 1875\n1 FAMS @F1@\n"
                                                  "0 @F1@ FAM\n1 HUSB @I2@\n1 WIFE @I3@\n1 CHIL @I1@\n"
                                                  "0 TRLR\n",
                                                  "\r\n"),
                   "1",
                   {P("José GARCÍA", "José", "1900"), P("Łukasz Müller", "Łukasz", "1870"),
                    P("Renée Öberg", "Renée", "1875")}});

  // webtrees: a title and a suffix in NPFX/NSFX, a nickname, Greek names.
  files.push_back({"webtrees.ged", "webtrees", R"(0 HEAD
1 SOUR WEBTREES
2 NAME webtrees
2 VERS 2.1.18
1 DEST DISKETTE
1 DATE 3 JAN 2027
2 TIME 01:00:00
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
1 _TODO none
0 @X1@ INDI
1 NAME Dr Georg Ludwig /Schmidt/ Jr
2 NPFX Dr
2 GIVN Georg Ludwig
2 SURN Schmidt
2 NSFX Jr
2 NICK Schorsch
1 SEX M
1 BIRT
2 DATE 1948
1 FAMC @X4@
0 @X2@ INDI
1 NAME Γεώργιος /Παπαδόπουλος/
1 SEX M
1 BIRT
2 DATE 1920
1 FAMS @X4@
0 @X3@ INDI
1 NAME Ελένη /Σμιθ/
1 SEX F
1 BIRT
2 DATE 1925
1 FAMS @X4@
0 @X4@ FAM
1 HUSB @X2@
1 WIFE @X3@
1 CHIL @X1@
1 MARR
2 DATE 1946
0 TRLR
)",
                   "@X1@",
                   {P("Georg Ludwig Schmidt Jr", "Georg", "1948"), P("Γεώργιος Παπαδόπουλος", "Γεώργιος", "1920"),
                    P("Ελένη Σμιθ", "Ελένη", "1925")}});

  // Geneanet (GeneWeb): French names, FROM ... TO and BET ... AND, a place
  // hierarchy.
  files.push_back({"geneanet.ged", "Geneanet", R"(0 HEAD
1 SOUR GeneWeb
2 VERS 7.1
2 NAME gwb2ged
2 CORP INRIA
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Françoise /Lefèvre/
1 SEX F
1 BIRT
2 DATE FROM 1702 TO 1705
2 PLAC Évreux, 27, Normandie, France
1 FAMC @F1@
0 @I2@ INDI
1 NAME Jean-Baptiste /Lefèvre/
1 SEX M
1 BIRT
2 DATE BET 1670 AND 1675
1 FAMS @F1@
0 @I3@ INDI
1 NAME Anne-Cécile /Œillet/
1 SEX F
1 CHR
2 DATE 15 AUG 1680
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 TRLR
)",
                   "1",
                   {P("Françoise Lefèvre", "Françoise", "1702"), P("Jean-Baptiste Lefèvre", "Jean-Baptiste", "1670"),
                    P("Anne-Cécile Œillet", "Anne-Cécile", "1680")}});

  // Heredis: French, CHAR ANSI, _FIL on the child, event notes in CONC.
  files.push_back({"heredis.ged", "Heredis", Latin1(WithLineEnds(R"(0 HEAD
1 SOUR HEREDIS 2021 PC
2 VERS 2021
2 NAME HEREDIS PC
2 CORP BSD Concept
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5
2 FORM LINEAGE-LINKED
1 CHAR ANSI
1 PLAC
2 FORM Town, Area code, County, Region, Country, Subdivision
0 @1I@ INDI
1 NAME Hélène /Dubois/
1 SEX F
1 BIRT
2 DATE 14 JUL 1889
2 PLAC Lyon,69123,Rhône,Rhône-Alpes,France,
2 NOTE Née à la maison de ses parents, rue de la Ré
3 CONC publique.
1 FAMC @1F@
0 @2I@ INDI
1 NAME Théophile /Dubois/
1 SEX M
1 BIRT
2 DATE 1860
1 FAMS @1F@
0 @3I@ INDI
1 NAME Élise /Bérard/
1 SEX F
1 BIRT
2 DATE 1865
1 FAMS @1F@
0 @1F@ FAM
1 HUSB @2I@
1 WIFE @3I@
1 CHIL @1I@
2 _FIL LEGITIMATE_CHILD
1 MARR
2 DATE 2 FEB 1888
0 TRLR
)",
                                                                   "\r\n")),
                   "@1I@",
                   {P("Hélène Dubois", "Hélène", "1889"), P("Théophile Dubois", "Théophile", "1860"),
                    P("Élise Bérard", "Élise", "1865")}});

  // Ahnenblatt: German, a surname with "von", the date of the marriage only.
  files.push_back({"ahnenblatt.ged", "Ahnenblatt", R"(0 HEAD
1 SOUR AHNENBLATT
2 NAME Ahnenblatt
2 VERS 3.58
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Friedrich Wilhelm /von Preußen/
1 SEX M
1 BIRT
2 DATE 18 OCT 1831
2 PLAC Potsdam
1 FAMC @F1@
0 @I2@ INDI
1 NAME Wilhelm /von Preußen/
1 SEX M
1 BIRT
2 DATE 22 MAR 1797
1 FAMS @F1@
0 @I3@ INDI
1 NAME Auguste /von Sachsen-Weimar/
1 SEX F
1 BIRT
2 DATE 30 SEP 1811
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 MARR
2 DATE 11 JUN 1829
0 TRLR
)",
                   "1",
                   {P("Friedrich Wilhelm von Preußen", "Friedrich", "1831"), P("Wilhelm von Preußen", "Wilhelm", "1797"),
                    P("Auguste von Sachsen-Weimar", "Auguste", "1811")}});

  // GenoPro: _DISPLAY names beside NAME, families that name their members
  // only, cross-references that are words.
  files.push_back({"genopro.ged", "GenoPro", R"(0 HEAD
1 SOUR GenoPro
2 NAME GenoPro
2 VERS 3.1.0.1
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @ind00001@ INDI
1 NAME Emily /Brontë/
2 _DISPLAY Emily Brontë
1 SEX F
1 BIRT
2 DATE 30 JUL 1818
1 FAMC @fam00001@
0 @ind00002@ INDI
1 NAME Patrick /Brontë/
1 SEX M
1 BIRT
2 DATE 17 MAR 1777
1 FAMS @fam00001@
0 @ind00003@ INDI
1 NAME Maria /Branwell/
1 SEX F
1 BIRT
2 DATE 15 APR 1783
1 FAMS @fam00001@
0 @fam00001@ FAM
1 HUSB @ind00002@
1 WIFE @ind00003@
1 CHIL @ind00001@
1 MARR
2 DATE 29 DEC 1812
0 TRLR
)",
                   "1",
                   {P("Emily Brontë", "Emily", "1818"), P("Patrick Brontë", "Patrick", "1777"),
                    P("Maria Branwell", "Maria", "1783")}});

  // Reunion on the Macintosh: CR alone ends each line.
  files.push_back({"reunion.ged", "Reunion (CR)", WithLineEnds(R"(0 HEAD
1 SOUR Reunion
2 VERS V13.0
2 CORP Leister Productions
1 DATE 3 JAN 2027
1 GEDC
2 VERS 5.5
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Seán /Ó Briain/
1 SEX M
1 BIRT
2 DATE 1899
1 FAMC @F1@
0 @I2@ INDI
1 NAME Pádraig /Ó Briain/
1 SEX M
1 BIRT
2 DATE 1870
1 FAMS @F1@
0 @I3@ INDI
1 NAME Máire /Ní Néill/
1 SEX F
1 BIRT
2 DATE 1872
1 FAMS @F1@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 TRLR
)",
                                                                        "\r"),
                   "1",
                   {P("Seán Ó Briain", "Seán", "1899"), P("Pádraig Ó Briain", "Pádraig", "1870"),
                    P("Máire Ní Néill", "Máire", "1872")}});

  // Surname-first names with GIVN, as Chinese, Japanese, Korean and
  // Hungarian files write them; the same family in UTF-16 of both byte
  // orders, with and without a byte order mark.
  const std::string surname_first = R"(0 HEAD
1 SOUR Dynasty
2 VERS 1.0
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UNICODE
0 @I1@ INDI
1 NAME /刘/ 秦
2 GIVN 秦
2 SURN 刘
1 SEX M
1 BIRT
2 DATE 1950
1 FAMC @F1@
0 @I2@ INDI
1 NAME /Kovács/ János
2 GIVN János
2 SURN Kovács
1 SEX M
1 BIRT
2 DATE 1920
1 FAMS @F1@
1 FAMC @F2@
0 @I3@ INDI
1 NAME /山田/ 花子
2 GIVN 花子
2 SURN 山田
1 SEX F
1 BIRT
2 DATE 1925
1 FAMS @F1@
0 @I4@ INDI
1 NAME /김/ 민수
2 GIVN 민수
2 SURN 김
1 SEX M
1 BIRT
2 DATE 1890
1 FAMS @F2@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 MARR
2 DATE 1948
0 @F2@ FAM
1 HUSB @I4@
1 CHIL @I2@
0 TRLR
)";
  // One list serves all six UTF-16 entries below, as they hold the same family and differ only in
  // encoding, line ends and a leading blank line; each entry gets its own copy. The whole names
  // keep the order of the NAME line without its slashes, so "/Kovács/ János" is expected as
  // "Kovács János", while the given name "János" is the second word here, not the first.
  const std::vector<ExportPerson> surname_first_persons = {
      P("刘 秦", "秦", "1950"), P("Kovács János", "János", "1920"), P("山田 花子", "花子", "1925"),
      P("김 민수", "민수", "1890")};
  // The line ends are replaced while the text is still UTF-8, so that CR and LF each become a full
  // unit, 0D 00 0A 00. The file begins FF FE 30 00, the mark and then the "0" of the header.
  files.push_back({"utf16le-bom.ged", "UTF-16 LE with BOM, CR LF",
                   Utf16(WithLineEnds(surname_first, "\r\n"), false, true), "1", surname_first_persons});
  // This one keeps bare line feeds, so that the mark is also tried without CR LF. The file begins
  // FE FF 00 30.
  files.push_back({"utf16be-bom.ged", "UTF-16 BE with BOM", Utf16(surname_first, true, true), "1",
                   surname_first_persons});
  // Without a mark only the place of the zero bytes shows the byte order: the file begins 30 00 20
  // 00, the "0" and the space of "0 HEAD". The CHAR line is no help, since it says UNICODE for
  // both orders and is itself written in UTF-16.
  files.push_back({"utf16le.ged", "UTF-16 LE without BOM", Utf16(surname_first, false, false), "1",
                   surname_first_persons});
  // The mirror of the entry before: the zero byte comes first, so the file begins 00 30 00 20, and
  // a line ends in 00 0D 00 0A.
  files.push_back({"utf16be.ged", "UTF-16 BE without BOM, CR LF",
                   Utf16(WithLineEnds(surname_first, "\r\n"), true, false), "1", surname_first_persons});
  // A blank line before the header, which some converters leave.
  files.push_back({"utf16le-blank.ged", "UTF-16 LE without BOM, a blank line first",
                   Utf16("\r\n" + WithLineEnds(surname_first, "\r\n"), false, false), "1",
                   surname_first_persons});
  // The line feed is added before the conversion and so becomes a whole unit; a single byte put in
  // front afterwards would shift every later unit by one. The file begins 00 0A 00 30, so its
  // first character is a line end and not the "0" of the header. The little-endian entry above
  // starts with CR LF instead, 0D 00 0A 00.
  files.push_back({"utf16be-blank.ged", "UTF-16 BE without BOM, a blank line first",
                   Utf16("\n" + surname_first, true, false), "1", surname_first_persons});

  // Names as files write them: CONC and CONT inside a NAME, several NAMEs
  // (the first is the name), underscores joining a regnal name, an unknown
  // surname of underscores, @@ for an @, a combining accent.
  files.push_back({"names.ged", "name forms", R"(0 HEAD
1 SOUR PAF
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Maximilian Jo
2 CONC sef /Habsburg/
1 NAME Max /Habsburg-Lothringen/
2 TYPE aka
1 SEX M
1 BIRT
2 DATE 1900
1 FAMC @F1@
0 @I2@ INDI
1 NAME George_III /Hanover/
1 SEX M
1 BIRT
2 DATE 1860
1 FAMS @F1@
1 FAMC @F2@
0 @I3@ INDI
1 NAME Mary /_____/
1 SEX F
1 BIRT
2 DATE 1865
1 FAMS @F1@
1 FAMC @F3@
0 @I4@ INDI
1 NAME Jo@@n
2 CONT /Doe/
1 SEX M
1 BIRT
2 DATE 1830
1 FAMS @F2@
0 @I5@ INDI
1 NAME José /García/
1 SEX M
1 BIRT
2 DATE 1835
1 FAMS @F3@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 MARR
2 DATE 1895
0 @F2@ FAM
1 HUSB @I4@
1 CHIL @I2@
0 @F3@ FAM
1 HUSB @I5@
1 CHIL @I3@
0 TRLR
)",
                   "1",
                   {P("Maximilian Josef Habsburg", "Maximilian", "1900"), P("George III Hanover", "George III", "1860"),
                    P("Mary", "Mary", "1865"), P("Jo@n Doe", "Jo@n", "1830"), P("José García", "José", "1835")}});

  // Dates of every form, and years before 1000: Charlemagne's forebears.
  files.push_back({"dates.ged", "date forms", R"(0 HEAD
1 SOUR ROYAL
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Ludwig /der Fromme/
1 SEX M
1 BIRT
2 DATE @#DJULIAN@ 16 APR 0778
1 FAMC @F1@
0 @I2@ INDI
1 NAME Karl /der Große/
1 SEX M
1 BIRT
2 DATE 2 APR 742
1 DEAT
2 DATE 28 JAN 814
1 FAMS @F1@
1 FAMC @F2@
0 @I3@ INDI
1 NAME Hildegard /vom Vinzgau/
1 SEX F
1 BIRT
2 DATE ABT 758
1 FAMS @F1@
1 FAMC @F3@
0 @I4@ INDI
1 NAME Pippin /der Jüngere/
1 SEX M
1 BIRT
2 DATE BEF 715
1 FAMS @F2@
0 @I5@ INDI
1 NAME Bertrada /von Laon/
1 SEX F
1 BIRT
2 DATE AFT 0720
1 FAMS @F2@
0 @I6@ INDI
1 NAME Gerold /vom Vinzgau/
1 SEX M
1 BIRT
2 DATE EST 730
1 FAMS @F3@
0 @I7@ INDI
1 NAME Imma /von Alemannien/
1 SEX F
1 BIRT
2 DATE CAL 735
1 FAMS @F3@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
1 MARR
2 DATE ABT 771
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I5@
1 CHIL @I2@
1 MARR
2 DATE BET 740 AND 744
0 @F3@ FAM
1 HUSB @I6@
1 WIFE @I7@
1 CHIL @I3@
0 TRLR
)",
                   "1",
                   {P("Ludwig der Fromme", "Ludwig", "778"), P("Karl der Große", "Karl", "742"),
                    P("Hildegard vom Vinzgau", "Hildegard", "758"), P("Pippin der Jüngere", "Pippin", "715"),
                    P("Bertrada von Laon", "Bertrada", "720"), P("Gerold vom Vinzgau", "Gerold", "730"),
                    P("Imma von Alemannien", "Imma", "735")}});

  // A family as real files hold them: a father born after his son and in
  // his column (the two named in Cyrillic), first cousins married (their
  // grandfather reached twice), a family that names only a mother, a man
  // married twice.
  files.push_back({"tangles.ged", "tangled family", R"(0 HEAD
1 SOUR Legacy
1 GEDC
2 VERS 5.5.1
2 FORM LINEAGE-LINKED
1 CHAR UTF-8
0 @I1@ INDI
1 NAME Рудольф /Ланг/
1 SEX M
1 BIRT
2 DATE 1950
1 FAMC @F1@
0 @I2@ INDI
1 NAME Альберт /Ланг/
1 SEX M
1 BIRT
2 DATE 1951
1 FAMS @F1@
1 FAMS @F5@
1 FAMC @F2@
0 @I3@ INDI
1 NAME Clara /Lang/
1 SEX F
1 BIRT
2 DATE 1926
1 FAMS @F1@
1 FAMC @F3@
0 @I4@ INDI
1 NAME Bernhard /Lang/
1 SEX M
1 BIRT
2 DATE 1900
1 FAMS @F2@
1 FAMC @F4@
0 @I5@ INDI
1 NAME Dora /Lang/
1 SEX F
1 BIRT
2 DATE 1903
1 FAMS @F3@
1 FAMC @F4@
0 @I6@ INDI
1 NAME Emil /Lang/
1 SEX M
1 BIRT
2 DATE 1870
1 FAMS @F4@
0 @I7@ INDI
1 NAME Frieda /Kurz/
1 SEX F
1 BIRT
2 DATE 1905
1 FAMS @F2@
0 @I8@ INDI
1 NAME Greta /Bach/
1 SEX F
1 BIRT
2 DATE 1955
1 FAMS @F5@
0 @F1@ FAM
1 HUSB @I2@
1 WIFE @I3@
1 CHIL @I1@
0 @F2@ FAM
1 HUSB @I4@
1 WIFE @I7@
1 CHIL @I2@
1 MARR
2 DATE 1925
0 @F3@ FAM
1 WIFE @I5@
1 CHIL @I3@
0 @F4@ FAM
1 HUSB @I6@
1 CHIL @I4@
1 CHIL @I5@
0 @F5@ FAM
1 HUSB @I2@
1 WIFE @I8@
1 MARR
2 DATE 1980
0 TRLR
)",
                   "1",
                   {P("Рудольф Ланг", "Рудольф", "1950"), P("Альберт Ланг", "Альберт", "1951"),
                    P("Clara Lang", "Clara", "1926"), P("Bernhard Lang", "Bernhard", "1900"),
                    P("Dora Lang", "Dora", "1903"), P("Emil Lang", "Emil", "1870"),
                    P("Frieda Kurz", "Frieda", "1905")}});

  // The same family inside a tree taken from a large shared one: more
  // individuals than a database holds come first, so that the family is
  // read from the file's index, and their cross-references share numbers
  // with the family's, which is then named by its own.
  {
    // This relies on the tangled family being the entry added last. Another entry put between the
    // two would be taken instead, without any error if it too has a record @I1@. The reference
    // points into the vector and is good only until the next push_back, which may move the
    // elements.
    const ExportFile& family = files.back();
    // Finds where the header ends and the first individual starts. The leading "0 " matters: it
    // picks the record itself and not a line that refers to it, such as "1 CHIL @I1@". If the text
    // ever lost this record, find would return npos and the second substr below would throw
    // std::out_of_range.
    const size_t records = family.bytes.find("0 @I1@");
    std::string large = family.bytes.substr(0, records);
    // The fillers are numbered from @Z0@ to @Z69999@, so @Z1@ to @Z8@ carry the same digits as the
    // family's @I1@ to @I8@ and differ only in the letter. They have no FAMC or FAMS line and no
    // family names them, so they are nobody's kin and the expected ancestry stays that of the
    // small file. The count has to stay above what the database holds, or the file would no longer
    // be read from its index.
    for (int k = 0; k < 70000; ++k)
      large += "0 @Z" + std::to_string(k) + "@ INDI\n1 NAME Filler /Nobody/\n1 BIRT\n2 DATE 1800\n";
    // The rest follows unchanged, from the first person to the closing "0 TRLR", so the fillers
    // sit inside one well-formed file with a single header and a single trailer.
    large += family.bytes.substr(records);
    // The root is the full cross-reference here, where the small file uses "1", because the first
    // individual in this file is now a filler. The braces build a complete ExportFile, with its
    // own copy of the ancestry, before push_back can move the vector's storage; `family` must not
    // be used after this line.
    files.push_back({"large.ged", "a family in a large tree", large, "@I1@", family.ancestry});
  }

  return files;
}
