// The database image builder as the importer that is kept for comparison
// had it: persons and marriages as the bytes of a database file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/edb_image.h"

namespace reference_gedcom {

struct ImagePerson {
  uint16_t record_number = 0;  // the number the user names the person by: unique, not 0
  uint16_t father = 0;         // subject numbers (1-based positions), 0 = none
  uint16_t mother = 0;
  bool female = false;
  std::array<std::u32string, 5> name_parts;  // "" = an empty part
  uint8_t name_order = 0;                    // the name order code: which parts are the surname
  std::optional<ImageDate> birth;
  std::optional<ImageDate> christening;
};

struct ImageMarriage {
  uint16_t husband = 0;  // subject numbers, 0 = none
  uint16_t wife = 0;
  std::optional<ImageDate> wedding;
};

bool BuildReferenceImage(const std::vector<ImagePerson>& persons,
                         const std::vector<ImageMarriage>& marriages, std::vector<uint8_t>& image);

}  // namespace reference_gedcom
