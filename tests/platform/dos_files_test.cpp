// DOS-style names on the Linux file system: both separators, the drive
// prefix and its variable, and case-insensitive matching of every part.
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "support/run_korva.h"
#include "support/scoped_env.h"

namespace {

// A directory tree made of `files` (paths with "/", directories made as
// needed), below a fresh temporary directory.
std::string MakeTree(const std::string& tag, const std::vector<std::string>& files) {
  const std::string base = MakeTempDir(tag);
  for (const std::string& file : files) {
    size_t start = 0;
    for (size_t slash; (slash = file.find('/', start)) != std::string::npos; start = slash + 1)
      mkdir((base + "/" + file.substr(0, slash)).c_str(), 0755);
    WriteFile(base + "/" + file, "x");
  }
  return base;
}

// The DOS spelling of an absolute Linux path: backslashes throughout.
std::string Dos(const std::string& path) {
  std::string dos = path;
  for (char& c : dos)
    if (c == '/') c = '\\';
  return dos;
}

TEST(ResolveExistingPathTest, MatchesEveryPartIgnoringCase) {
  const std::string base = MakeTree("case", {"roots3/JONES/Jones.Edb", "two/FAM.EDB", "two/fam.edb",
                                             "two/Fam.edb", "\x94/x"});
  ScopedEnv no_drive("KORVA_DRIVE_C", std::nullopt);
  struct Case {
    std::string dos_name;
    std::optional<std::string> expected;  // below base
  };
  const std::vector<Case> cases = {
      {Dos(base) + "\\ROOTS3\\JONES\\JONES.EDB", "/roots3/JONES/Jones.Edb"},
      {base + "/roots3/jones/jones.edb", "/roots3/JONES/Jones.Edb"},
      {Dos(base) + "\\roots3/JONES\\\\Jones.Edb", "/roots3/JONES/Jones.Edb"},  // mixed and doubled
      {base + "/two/fam.edb", "/two/fam.edb"},   // the exact name wins
      {base + "/two/Fam.edb", "/two/Fam.edb"},
      {base + "/two/FAM.EDB", "/two/FAM.EDB"},
      {base + "/two/FAM.edb", std::nullopt},     // three differ from it only in case
      {base + "/Roots3/jones/JONES.edb", "/roots3/JONES/Jones.Edb"},  // one does: taken
      {base + "/TWO", "/two"},                   // directories too
      {base + "/roots3/JONES/JONES", std::nullopt},
      {base + "/nowhere/Jones.Edb", std::nullopt},
      {base + "/two/FAM.EDB/x", std::nullopt},   // a file is no directory
      {"C:" + Dos(base) + "\\TWO\\FAM.EDB", "/two/FAM.EDB"},  // drive dropped: absolute
      {base + "/\x94/X", "/\x94/x"},             // bytes beyond ASCII match as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    std::optional<std::string> resolved = ResolveExistingPath(c.dos_name);
    if (c.expected) {
      EXPECT_EQ(resolved, base + *c.expected);
    } else {
      EXPECT_EQ(resolved, std::nullopt);
    }
  }
}

TEST(ResolveExistingPathTest, CodePage437NamesFindTheirUtf8Spelling) {
  const std::string base = MakeTree("utf8", {"Str\xC3\xB6m.edb"});  // Ström in UTF-8
  EXPECT_EQ(ResolveExistingPath(base + "/Str\x94m.edb"), base + "/Str\xC3\xB6m.edb");
  EXPECT_EQ(ResolveExistingPath(base + "/STR\x94M.EDB"), base + "/Str\xC3\xB6m.edb");
}

TEST(ResolveExistingPathTest, DrivePrefixStandsForTheDriveVariable) {
  const std::string base = MakeTree("drive", {"drive/ROOTS3/FAM/FAM.EDB", "drive/HERE.EDB"});
  ScopedEnv drive("KORVA_DRIVE_C", base + "/drive");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\ROOTS3\\FAM\\FAM.EDB", "/drive/ROOTS3/FAM/FAM.EDB"},
      {"c:/roots3/fam/fam.edb", "/drive/ROOTS3/FAM/FAM.EDB"},
      {"C:HERE.EDB", "/drive/HERE.EDB"},
      {"C:\\", "/drive"},
  };
  for (const auto& [dos_name, expected] : cases) {
    SCOPED_TRACE(dos_name);
    EXPECT_EQ(ResolveExistingPath(dos_name), base + expected);
  }
  EXPECT_EQ(ResolveExistingPath("C:\\ROOTS3\\NONE.EDB"), std::nullopt);
}

TEST(ResolvePathForWritingTest, DirectoriesAreFoundTheFileIsNamedAsTyped) {
  const std::string base = MakeTree("write", {"Out/CHART.TXT", "two/a/x", "two/A/x"});
  ScopedEnv no_drive("KORVA_DRIVE_C", std::nullopt);
  EXPECT_EQ(ResolvePathForWriting(base + "/OUT/chart.txt"), base + "/Out/chart.txt");
  EXPECT_EQ(ResolvePathForWriting(base + "/Out/CHART.TXT"), base + "/Out/CHART.TXT");
  EXPECT_EQ(ResolvePathForWriting(Dos(base) + "\\OUT\\New.Txt"), base + "/Out/New.Txt");
  EXPECT_EQ(ResolvePathForWriting(base + "/missing/New.Txt"), std::nullopt);
  EXPECT_EQ(ResolvePathForWriting(base + "/two/a/c.txt"), base + "/two/a/c.txt");
  EXPECT_EQ(ResolvePathForWriting(base + "/TWO/A/c.txt"), base + "/two/A/c.txt");
  const FoundPath neither = FindPathForWriting(base + "/TWO/B/c.txt");
  EXPECT_EQ(neither.path, std::nullopt);
  EXPECT_EQ(neither.problem, "");
}

TEST(FindExistingPathTest, TwoCandidatesAreNamedNotGuessed) {
  const std::string base = MakeTree("candidates", {"family.ged", "FAMILY.GED", "Data/x", "DATA/x",
                                                    "one/Family.Ged"});
  ScopedEnv no_drive("KORVA_DRIVE_C", std::nullopt);
  const FoundPath file = FindExistingPath(base + "/Family.ged");
  EXPECT_EQ(file.path, std::nullopt);
  EXPECT_EQ(file.problem, "Family.ged matches both FAMILY.GED and family.ged");
  const FoundPath folder = FindPathForWriting(base + "/data/chart.txt");
  EXPECT_EQ(folder.path, std::nullopt);
  EXPECT_EQ(folder.problem, "data matches both DATA and Data");
  EXPECT_EQ(FindExistingPath(base + "/one/FAMILY.GED").path, base + "/one/Family.Ged");
  EXPECT_EQ(FindExistingPath(base + "/one/none.ged").problem, "");
}

TEST(FindExistingPathTest, LongNamesAreUsedWholeOrRefused) {
  // A path of far more than 255 characters, through folders of ordinary
  // names, is found and written whole; one name beyond the file system's
  // limit is refused with a message rather than cut.
  std::string deep = MakeTempDir("long-names");
  std::string typed = deep;
  for (int i = 0; i < 6; ++i) {
    const std::string part(60, static_cast<char>('a' + i));
    deep += "/" + part;
    typed += "/" + std::string(60, static_cast<char>('A' + i));
    ASSERT_EQ(mkdir(deep.c_str(), 0755), 0);
  }
  WriteFile(deep + "/f.ged", "x");
  ASSERT_GT(typed.size(), 300u);
  EXPECT_EQ(FindExistingPath(typed + "/F.GED").path, deep + "/f.ged");
  EXPECT_EQ(FindPathForWriting(typed + "/c.txt").path, deep + "/c.txt");
  const std::string too_long(300, 'b');
  for (const FoundPath& found :
       {FindExistingPath(deep + "/" + too_long), FindPathForWriting(deep + "/" + too_long)}) {
    EXPECT_EQ(found.path, std::nullopt);
    EXPECT_EQ(found.problem,
              "a part of the name is longer than the 255 characters allowed");
  }
  EXPECT_NE(FindExistingPath(std::string(5000, '/')).problem, "");
}

}  // namespace
