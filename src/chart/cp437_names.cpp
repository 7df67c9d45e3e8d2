#include "chart/cp437_names.h"

#include "platform/cp437.h"

namespace {

// So many names are kept at the most; the ones beyond are turned into
// letters each time they are met.
constexpr size_t kMostKept = 4096;

}  // namespace

std::string_view Cp437LettersOf(Cp437Names& names, std::string_view utf8) {
  std::string key(utf8);
  if (const auto found = names.letters.find(key); found != names.letters.end())
    return found->second;
  if (names.letters.size() >= kMostKept) {
    names.last = Cp437Letters(utf8);
    return names.last;
  }
  return names.letters.emplace(std::move(key), Cp437Letters(utf8)).first->second;
}
