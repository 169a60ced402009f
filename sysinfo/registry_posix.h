#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sysinfo/registry.h"

// The registry of a system that has none: a read-only view with one key,
// entry 1 of the About window's lookups (sysinfo.h), whose "PATH" value is the
// full path of the first system information program of programs found on the
// search path, looked up anew at each query. Every other key does not exist.
class SearchPathRegistry : public Registry {
 public:
  // searchPath is colon-separated like PATH; only absolute folders count, so
  // that nothing is ever started from the current folder.
  explicit SearchPathRegistry(std::string searchPath,
                              std::vector<std::string> programs = DefaultPrograms());

  static std::vector<std::string> DefaultPrograms();

  long OpenKey(uint32_t root, const std::string& subKey, uint32_t options, uint32_t access,
               RegistryKey& key) override;
  long QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                  unsigned char* data, uint32_t& size) override;
  long CloseKey(RegistryKey key) override;

  // The full path of the first program found, or empty.
  std::string FindProgram() const;

 private:
  std::string searchPath_;
  std::vector<std::string> programs_;
  std::set<RegistryKey> open_;
  RegistryKey nextKey_ = 1;
};
