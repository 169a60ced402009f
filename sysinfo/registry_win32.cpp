#include "sysinfo/registry_win32.h"

#include <windows.h>

#include <memory>

namespace {

// The predefined keys are 32-bit values sign-extended to a handle, as
// windows.h defines HKEY_LOCAL_MACHINE: 0x80000002 becomes 0xFFFFFFFF80000002.
HKEY RootHandle(uint32_t root) {
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

// A name holding a zero byte would reach advapi32 cut short, naming another
// key or value.
bool HasZeroByte(const std::string& name) {
  return name.find('\0') != std::string::npos;
}

}  // namespace

long Win32Registry::OpenKey(uint32_t root, const std::string& subKey, uint32_t options,
                            uint32_t access, RegistryKey& key) {
  if (HasZeroByte(subKey)) {
    return ERROR_INVALID_PARAMETER;
  }
  HKEY opened = nullptr;
  const LONG result = RegOpenKeyExA(RootHandle(root), subKey.c_str(), options,
                                    static_cast<REGSAM>(access), &opened);
  if (result == ERROR_SUCCESS) {
    key = reinterpret_cast<RegistryKey>(opened);
  }
  return result;
}

long Win32Registry::QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                               unsigned char* data, uint32_t& size) {
  if (HasZeroByte(valueName)) {
    return ERROR_INVALID_PARAMETER;
  }
  DWORD valueType = REG_NONE;
  DWORD valueSize = size;
  const LONG result = RegQueryValueExA(reinterpret_cast<HKEY>(key), valueName.c_str(), nullptr,
                                       &valueType, data, &valueSize);
  type = valueType;
  size = valueSize;
  return result;
}

long Win32Registry::CloseKey(RegistryKey key) {
  return RegCloseKey(reinterpret_cast<HKEY>(key));
}

std::unique_ptr<Registry> MakeSystemRegistry() {
  return std::make_unique<Win32Registry>();
}
