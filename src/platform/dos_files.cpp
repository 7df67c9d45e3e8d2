// Placeholder until DOS name resolution lands.
#include "platform/dos_files.h"

std::optional<std::string> ResolveExistingPath(std::string_view dos_name) {
  return std::string(dos_name);
}
std::optional<std::string> ResolvePathForWriting(std::string_view dos_name) {
  return std::string(dos_name);
}
