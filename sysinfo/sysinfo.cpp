/*
 * Turns registry values into text and uses that to find and start the system information program.
 * FindAndStartSysInfo asks FindSysInfoPath for a path, which tries the two entries in turn through
 * LookUpKeyValue, and any false or empty result on the way ends in the one message.
 */
#include "sysinfo/sysinfo.h"

#include <algorithm>
#include <array>

KeyLookup LookUpKeyValue(Registry& registry, const uint32_t& keyRoot, const std::string& keyName,
                         const std::string& subKeyRef, std::string& keyVal) {
  RegistryKey key = 0;
  if (registry.OpenKey(keyRoot, keyName, 0, kSysInfoKeyAccess, key) != kErrorSuccess) {
    keyVal.clear();
    return KeyLookup::kNotRead;
  }

  std::array<unsigned char, kValueBufferSize> buffer{};
  uint32_t size = kValueBufferSize;
  uint32_t type = 0;
  // An adapter that claims more than the buffer holds is treated like the
  // too-large value it describes.
  if (registry.QueryValue(key, subKeyRef, type, buffer.data(), size) != kErrorSuccess ||
      size > kValueBufferSize) {
    keyVal.clear();
    registry.CloseKey(key);
    return KeyLookup::kNotRead;
  }
  if (size == 0) {
    // The key is closed here too, so that no failure leaves it open.
    registry.CloseKey(key);
    return KeyLookup::kFailed;
  }

  std::size_t length = size;
  // Only one zero is cut, and size is at least 1 here, so the index cannot wrap below the buffer.
  if (buffer[length - 1] == 0) {
    --length;
  }
  if (type == kRegSz) {
    keyVal.assign(reinterpret_cast<const char*>(buffer.data()), length);
  } else if (type == kRegDword) {
    // Least significant byte first; a zero top byte may have been cut above.
    uint32_t number = 0;
    const std::size_t bytes = std::min<std::size_t>(length, 4);
    // Runs from the highest byte down: 01 02 00 00 is cut to three bytes and gives 0, then 2, then
    // 2 * 256 + 1 = 513.
    for (std::size_t i = bytes; i > 0; --i) {
      number = (number << 8) | buffer[i - 1];
    }
    keyVal = std::to_string(number);
  }

  registry.CloseKey(key);
  return KeyLookup::kRead;
}

namespace {

bool FindSysInfoPath(Registry& registry, ProcessLauncher& launcher, std::string& path) {
  const KeyLookup first =
      LookUpKeyValue(registry, kHKeyLocalMachine, kSysInfoPathKey, kSysInfoPathValue, path);
  if (first == KeyLookup::kRead) {
    return true;
  }
  // A size of 0 ends the search, while an unreadable entry 1 goes on to entry 2.
  if (first == KeyLookup::kFailed) {
    return false;
  }
  if (LookUpKeyValue(registry, kHKeyLocalMachine, kSysInfoFolderKey, kSysInfoFolderValue, path) !=
      KeyLookup::kRead) {
    return false;
  }
  if (!launcher.FileExists(path + kSysInfoProgramFile)) {
    return false;
  }
  path += kSysInfoProgramFile;
  return true;
}

}  // namespace

void FindAndStartSysInfo(Registry& registry, ProcessLauncher& launcher,
                         const ShowMessage& showMessage) {
  std::string path;
  // An entry 1 of another type counts as read but leaves path empty, hence the extra test before
  // starting.
  if (FindSysInfoPath(registry, launcher, path) && !path.empty() && launcher.StartProgram(path)) {
    return;
  }
  showMessage(kSysInfoUnavailableMessage);
}
