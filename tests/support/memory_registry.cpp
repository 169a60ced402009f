/*
 * Keeps registry keys and values in memory and answers open, query and close calls with
 * registry-style error codes. AddKey and SetValue fill the store; OpenKey then hands out a handle
 * that QueryValue and CloseKey look up. Key and value names are folded to lower case both when
 * stored and when looked up, so case never matters.
 */
#include "tests/support/memory_registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string Folded(const std::string& name) {
  std::string folded = name;
  // The unsigned char parameter matters: std::tolower is undefined for a negative char.
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return folded;
}

}  // namespace

void MemoryRegistry::AddKey(uint32_t root, const std::string& keyName) {
  // The index operator creates an empty key if none exists and leaves an existing key's values
  // alone.
  keys_[{root, Folded(keyName)}];
}

void MemoryRegistry::SetValue(uint32_t root, const std::string& keyName,
                              const std::string& valueName, uint32_t type,
                              std::vector<unsigned char> data) {
  // Creates the key when needed and replaces an earlier value of the same name.
  keys_[{root, Folded(keyName)}][Folded(valueName)] = Value{type, std::move(data)};
}

long MemoryRegistry::OpenKey(uint32_t root, const std::string& subKey, uint32_t options,
                             uint32_t access, RegistryKey& key) {
  // Logged before the lookup and with the name's case kept, so failed attempts are recorded too.
  opens_.push_back({root, subKey, options, access});
  KeyId id{root, Folded(subKey)};
  if (keys_.find(id) == keys_.end()) {
    return kErrorFileNotFound;
  }
  key = nextKey_++;
  // The handle maps to the key's id, not to a copy of its values, so values set after opening are
  // still seen.
  open_[key] = std::move(id);
  return kErrorSuccess;
}

long MemoryRegistry::QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                                unsigned char* data, uint32_t& size) {
  const auto open = open_.find(key);
  if (open == open_.end()) {
    return kErrorInvalidHandle;
  }
  const auto& values = keys_.at(open->second);
  const auto value = values.find(Folded(valueName));
  if (value == values.end()) {
    return kErrorFileNotFound;
  }
  const auto needed = static_cast<uint32_t>(value->second.data.size());
  type = value->second.type;
  // On entry size is the buffer's capacity, on return the size of the data. If the buffer is too
  // small, type and size are still set but no data is copied, so the caller can retry with enough
  // room.
  if (needed > size) {
    size = needed;
    return kErrorMoreData;
  }
  if (needed > 0) {
    std::memcpy(data, value->second.data.data(), needed);
  }
  size = needed;
  return kErrorSuccess;
}

long MemoryRegistry::CloseKey(RegistryKey key) {
  // A second close of the same handle finds nothing to erase and returns the invalid handle code.
  return open_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

std::vector<unsigned char> TextBytes(const std::string& text, bool withZero) {
  std::vector<unsigned char> bytes(text.begin(), text.end());
  if (withZero) {
    bytes.push_back(0);
  }
  return bytes;
}

// Lowest byte first, whatever the host's byte order: 0x12345678 becomes 78 56 34 12.
std::vector<unsigned char> DwordBytes(uint32_t number) {
  return {static_cast<unsigned char>(number & 0xFF),
          static_cast<unsigned char>((number >> 8) & 0xFF),
          static_cast<unsigned char>((number >> 16) & 0xFF),
          static_cast<unsigned char>((number >> 24) & 0xFF)};
}
