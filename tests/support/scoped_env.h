// An environment variable set (or removed) for the life of an object, then
// put back as it was.
#pragma once

#include <optional>
#include <string>

class ScopedEnv {
 public:
  // Sets `name` to `value`; no value removes it.
  ScopedEnv(std::string name, const std::optional<std::string>& value);
  // The same with a C string; a null pointer removes it.
  ScopedEnv(std::string name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};
