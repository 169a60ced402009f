// The GetKeyValue cases, kept apart from any one registry: each case names
// what the key holds and what the lookup must give, so that the same table runs
// against the in-memory registry here and against a real Windows registry.
// A runner creates kCaseKeyName (or not, by keyExists) under a root of its
// choice, stores the value when there is one, and calls GetKeyValue with
// keyVal preset to kKeyValBefore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sysinfo/sysinfo.h"
#include "tests/support/memory_registry.h"

namespace get_key_value_cases {

inline constexpr const char* kCaseKeyName = "SOFTWARE\\Velgora\\GetKeyValue";
inline constexpr const char* kCaseValueName = "Value";
inline constexpr const char* kKeyValBefore = "before";
inline constexpr uint32_t kRegNone = 0;
inline constexpr uint32_t kRegExpandSz = 2;
inline constexpr uint32_t kRegBinary = 3;

struct Case {
  const char* name;
  bool keyExists;
  bool valueExists;
  uint32_t type;
  std::vector<unsigned char> data;
  KeyLookup expected;
  std::string keyValAfter;
};

inline std::string Repeated(char c, std::size_t count) {
  return std::string(count, c);
}

inline std::vector<Case> Cases() {
  using std::string;
  return {
      {"GetKeyValue(no key)", false, false, kRegSz, {}, KeyLookup::kNotRead, ""},
      {"GetKeyValue(key without the value)", true, false, kRegSz, {}, KeyLookup::kNotRead, ""},
      {"GetKeyValue(text with its zero)", true, true, kRegSz, TextBytes("C:\\Tools\\msinfo32.exe"),
       KeyLookup::kRead, "C:\\Tools\\msinfo32.exe"},
      {"GetKeyValue(text without its zero)", true, true, kRegSz,
       TextBytes("C:\\Tools\\msinfo32.exe", false), KeyLookup::kRead, "C:\\Tools\\msinfo32.exe"},
      {"GetKeyValue(text ending in two zeros)",
       true,
       true,
       kRegSz,
       {'a', 'b', 0, 0},
       KeyLookup::kRead,
       string("ab\0", 3)},
      {"GetKeyValue(text with a zero inside)",
       true,
       true,
       kRegSz,
       {'a', 'b', 0, 'c', 'd', 0},
       KeyLookup::kRead,
       string("ab\0cd", 5)},
      {"GetKeyValue(empty text with its zero)", true, true, kRegSz, {0}, KeyLookup::kRead, ""},
      {"GetKeyValue(text of 1024 bytes with its zero)", true, true, kRegSz,
       TextBytes(Repeated('x', 1023)), KeyLookup::kRead, Repeated('x', 1023)},
      {"GetKeyValue(text of 1024 bytes without a zero)", true, true, kRegSz,
       TextBytes(Repeated('y', 1024), false), KeyLookup::kRead, Repeated('y', 1024)},
      {"GetKeyValue(text of 1025 bytes)", true, true, kRegSz, TextBytes(Repeated('z', 1024)),
       KeyLookup::kNotRead, ""},
      {"GetKeyValue(text of 0 bytes)", true, true, kRegSz, {}, KeyLookup::kFailed, kKeyValBefore},
      {"GetKeyValue(binary of 0 bytes)",
       true,
       true,
       kRegBinary,
       {},
       KeyLookup::kFailed,
       kKeyValBefore},
      {"GetKeyValue(dword 305419896)", true, true, kRegDword, DwordBytes(0x12345678u),
       KeyLookup::kRead, "305419896"},
      {"GetKeyValue(dword 5)", true, true, kRegDword, DwordBytes(5), KeyLookup::kRead, "5"},
      {"GetKeyValue(dword 0)", true, true, kRegDword, DwordBytes(0), KeyLookup::kRead, "0"},
      {"GetKeyValue(dword 4294967295)", true, true, kRegDword, DwordBytes(0xFFFFFFFFu),
       KeyLookup::kRead, "4294967295"},
      {"GetKeyValue(dword 16777216)", true, true, kRegDword, DwordBytes(0x01000000u),
       KeyLookup::kRead, "16777216"},
      {"GetKeyValue(binary)", true, true, kRegBinary, {1, 2, 3}, KeyLookup::kRead, kKeyValBefore},
      {"GetKeyValue(expandable text)", true, true, kRegExpandSz, TextBytes("%SystemRoot%"),
       KeyLookup::kRead, kKeyValBefore},
      {"GetKeyValue(none type)", true, true, kRegNone, {7}, KeyLookup::kRead, kKeyValBefore},
  };
}

}  // namespace get_key_value_cases
