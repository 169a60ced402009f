#pragma once

#include <cstdint>
#include <memory>
#include <string>

// A registry with exactly the three calls the About window needs, shaped like
// the Windows ones so that the byte-level rules of reading a value are written
// once (sysinfo.h) and hold over every implementation: advapi32 on Windows, a
// small read-only one elsewhere, an in-memory one in the tests.
using RegistryKey = std::uintptr_t;

inline constexpr uint32_t kHKeyLocalMachine = 0x80000002u;
inline constexpr uint32_t kRegSz = 1;
inline constexpr uint32_t kRegDword = 4;
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorInvalidHandle = 6;
inline constexpr long kErrorMoreData = 234;

class Registry {
 public:
  virtual ~Registry() = default;
  // Returns kErrorSuccess and sets key, or an error code.
  virtual long OpenKey(uint32_t root, const std::string& subKey, uint32_t options, uint32_t access,
                       RegistryKey& key) = 0;
  // On entry size is the buffer's size in bytes; on success it holds the
  // value's size and type its type. A value larger than the buffer fails.
  virtual long QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                          unsigned char* data, uint32_t& size) = 0;
  virtual long CloseKey(RegistryKey key) = 0;
};

// The platform's registry: advapi32 on Windows (registry_win32.cpp), the
// read-only search-path registry elsewhere (registry_posix.cpp).
std::unique_ptr<Registry> MakeSystemRegistry();
