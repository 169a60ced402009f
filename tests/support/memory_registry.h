#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sysinfo/registry.h"

// A registry held in memory, with Windows' rules for the three calls: key and
// value names compare without regard to ASCII case, a value larger than the
// buffer fails with kErrorMoreData and reports the size it needs. It records
// every open so that a test can check the access asked for and that every key
// opened was closed.
class MemoryRegistry : public Registry {
 public:
  struct OpenCall {
    uint32_t root;
    std::string subKey;
    uint32_t options;
    uint32_t access;
  };

  void AddKey(uint32_t root, const std::string& keyName);
  // Adds the key too when it is missing.
  void SetValue(uint32_t root, const std::string& keyName, const std::string& valueName,
                uint32_t type, std::vector<unsigned char> data);

  long OpenKey(uint32_t root, const std::string& subKey, uint32_t options, uint32_t access,
               RegistryKey& key) override;
  long QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                  unsigned char* data, uint32_t& size) override;
  long CloseKey(RegistryKey key) override;

  const std::vector<OpenCall>& Opens() const { return opens_; }
  std::size_t KeysOpen() const { return open_.size(); }

 private:
  struct Value {
    uint32_t type;
    std::vector<unsigned char> data;
  };
  using KeyId = std::pair<uint32_t, std::string>;

  std::map<KeyId, std::map<std::string, Value>> keys_;
  std::map<RegistryKey, KeyId> open_;
  RegistryKey nextKey_ = 1;
  std::vector<OpenCall> opens_;
};

// Text bytes of a REG_SZ value, with or without its terminating zero.
std::vector<unsigned char> TextBytes(const std::string& text, bool withZero = true);
// The four bytes of a REG_DWORD value, least significant first.
std::vector<unsigned char> DwordBytes(uint32_t number);
