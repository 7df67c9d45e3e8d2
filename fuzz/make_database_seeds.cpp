// Writes the first corpus of fuzz_database_chart into the folder named by its
// argument: the sample family and a few small damaged databases, each behind
// the settings bytes of chart_fuzz_input.h.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "chart_fuzz_input.h"
#include "support/edb_writer.h"
#include "support/sample_family.h"

namespace {


// Three generations: 1 the root, 2 and 3 the parents, 4 and 5 the father's
// parents; the parents married in 1900.
EdbDatabase SmallFamily() {
  EdbDatabase db;
  db.persons = {NamedPerson("Anna", "BERG", true, 2, 3, 1920), NamedPerson("Erik", "BERG", false, 4, 5, 1890),
                NamedPerson("Karin", "HOLM", true, 0, 0, 1895), NamedPerson("Olof", "BERG", false, 0, 0, 1860),
                NamedPerson("Maja", "LUND", true, 0, 0, 0)};
  EdbMarriage parents;
  parents.husband = 2;
  parents.wife = 3;
  parents.Married(PackMarkedYear(1900, DateMarker::kCirca));
  db.marriages = {parents};
  return db;
}

bool WriteSeed(const std::string& path, const ChartFuzzSettings& settings, const EdbDatabase& db) {
  std::vector<uint8_t> bytes = EncodeChartFuzzSettings(settings);
  std::vector<uint8_t> edb = BuildEdb(db);
  bytes.insert(bytes.end(), edb.begin(), edb.end());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_database_seeds FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];

  ChartFuzzSettings normal;
  normal.flags = kFuzzRootByNumber;
  normal.start_year = 2000;
  normal.root = kSampleRootRecordNumber;  // also the root of the small family

  ChartFuzzSettings reverse;
  reverse.flags = kFuzzReverse | kFuzzAhnentafel | kFuzzOwnLineChars;
  reverse.start_year = 1741;
  reverse.years_per_col = 3;
  reverse.max_cols = 100;
  reverse.root = 0;  // the first subject
  reverse.line_chars = {'|', '+', '+', '+', '-'};

  ChartFuzzSettings narrow;
  narrow.start_year = 1931;
  narrow.years_per_col = 1;
  narrow.max_cols = 60;
  narrow.root = 1;

  EdbDatabase loop = SmallFamily();
  loop.persons[3].father = 2;  // Olof is his own grandson's father
  EdbDatabase beyond = SmallFamily();
  beyond.persons[2].mother = 40;  // past the end of the file
  EdbDatabase cut = SampleFamily();
  cut.truncate_to = 900;
  EdbDatabase wrong_counts = SmallFamily();
  wrong_counts.marriage_count = 3;
  wrong_counts.name_count = 1;

  bool ok = WriteSeed(folder + "/sample_normal", normal, SampleFamily()) &&
            WriteSeed(folder + "/sample_reverse", reverse, SampleFamily()) &&
            WriteSeed(folder + "/small_narrow", narrow, SmallFamily()) &&
            WriteSeed(folder + "/small_loop", normal, loop) &&
            WriteSeed(folder + "/small_parent_beyond_end", normal, beyond) &&
            WriteSeed(folder + "/sample_cut", normal, cut) &&
            WriteSeed(folder + "/small_wrong_counts", reverse, wrong_counts);
  if (!ok) {
    std::fprintf(stderr, "make_database_seeds: cannot write to %s\n", folder.c_str());
    return 1;
  }
  return 0;
}
