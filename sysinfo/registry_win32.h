#pragma once

#include <cstdint>
#include <string>

#include "sysinfo/registry.h"

// The Windows registry through advapi32: each call is the one of the same
// name (RegOpenKeyExA, RegQueryValueExA, RegCloseKey), with names in the
// system's 8-bit code page and Windows' own error codes passed through.
class Win32Registry : public Registry {
 public:
  long OpenKey(uint32_t root, const std::string& subKey, uint32_t options, uint32_t access,
               RegistryKey& key) override;
  long QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                  unsigned char* data, uint32_t& size) override;
  long CloseKey(RegistryKey key) override;
};
