// Finding and starting the system information tool: what the About window's
// StartSysInfo and GetKeyValue do, over any registry and launcher.
//
// FindAndStartSysInfo looks up two registry entries through LookUpKeyValue
// and starts the program found with a ProcessLauncher (process.h). Both work
// over the Registry seam (registry.h), so the byte-level rules of reading a
// value hold over advapi32 on Windows, the search-path registry elsewhere
// (registry_posix.h) and the in-memory one of the tests
// (tests/support/memory_registry.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "design/show_message.h"
#include "sysinfo/process.h"
#include "sysinfo/registry.h"

inline constexpr const char* kSysInfoUnavailableMessage =
    "System Information Is Unavailable At This Time";

// Entry 1: the full path of the system information program.
inline constexpr const char* kSysInfoPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
inline constexpr const char* kSysInfoPathValue = "PATH";
// Entry 2: the folder that holds the program file.
inline constexpr const char* kSysInfoFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
inline constexpr const char* kSysInfoFolderValue = "MSINFO";
inline constexpr const char* kSysInfoProgramFile = "\\MSINFO32.EXE";

// Query value, set value, create subkey, enumerate subkeys, notify, create
// link and read control.
inline constexpr uint32_t kSysInfoKeyAccess = 0x2003F;
inline constexpr uint32_t kValueBufferSize = 1024;

enum class KeyLookup {
  kRead,     // true: the value was read (a value of another type leaves keyVal as it was)
  kNotRead,  // false: the key or the value cannot be read; keyVal is empty
  kFailed,   // no answer: the value reported a size of 0; keyVal is left as it was
};

// Reads one value as text: REG_SZ as its bytes (less a terminating zero when
// there is one), REG_DWORD as its number in decimal digits. The key is closed
// on every way out once it has been opened.
KeyLookup LookUpKeyValue(Registry& registry, const uint32_t& keyRoot, const std::string& keyName,
                         const std::string& subKeyRef, std::string& keyVal);

// Entry 1's path as read, or else entry 2's folder with the program file when
// that file exists; starts it. Any failure shows kSysInfoUnavailableMessage
// once through showMessage.
void FindAndStartSysInfo(Registry& registry, ProcessLauncher& launcher,
                         const ShowMessage& showMessage);
