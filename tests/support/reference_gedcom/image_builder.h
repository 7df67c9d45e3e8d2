// The database image builder as the importer that is kept for comparison
// had it: persons and marriages as the bytes of a database file.
#pragma once

#include <cstdint>
#include <vector>

#include "database/edb_image.h"

namespace reference_gedcom {

bool BuildReferenceImage(const std::vector<ImagePerson>& persons,
                         const std::vector<ImageMarriage>& marriages, std::vector<uint8_t>& image);

}  // namespace reference_gedcom
