/*
 * Presents the search path as a registry holding one key, so that the shared lookup code in
 * sysinfo.cpp runs unchanged here. OpenKey hands out numbered handles kept in open_, QueryValue
 * accepts only a handle from that set and answers with whatever FindProgram finds at that moment,
 * and CloseKey removes the handle again.
 */
#include "sysinfo/registry_posix.h"

#include <sys/stat.h>
#include <unistd.h>

#include <strings.h>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "sysinfo/sysinfo.h"

namespace {

bool IsExecutableFile(const std::string& path) {
  // Folders usually carry execute permission too, so the regular file test keeps one named like a
  // program from matching.
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool SameName(const std::string& a, const char* b) {
  return strcasecmp(a.c_str(), b) == 0;
}

}  // namespace

SearchPathRegistry::SearchPathRegistry(std::string searchPath, std::vector<std::string> programs)
    : searchPath_(std::move(searchPath)), programs_(std::move(programs)) {}

std::vector<std::string> SearchPathRegistry::DefaultPrograms() {
  return {"kinfocenter", "hardinfo2", "hardinfo", "gnome-system-monitor"};
}

std::string SearchPathRegistry::FindProgram() const {
  std::vector<std::string> folders;
  std::size_t start = 0;
  while (start <= searchPath_.size()) {
    std::size_t end = searchPath_.find(':', start);
    if (end == std::string::npos) {
      end = searchPath_.size();
    }
    std::string folder = searchPath_.substr(start, end - start);
    if (!folder.empty() && folder.front() == '/') {
      while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
      }
      // The root folder is kept as an empty string, so that adding "/" and the program gives
      // "/hardinfo" and not "//hardinfo".
      folders.push_back(folder == "/" ? std::string() : folder);
    }
    start = end + 1;
  }
  // Programs form the outer loop: an earlier program in a late folder wins over a later program in
  // the first folder.
  for (const std::string& program : programs_) {
    for (const std::string& folder : folders) {
      const std::string path = folder + "/" + program;
      if (IsExecutableFile(path)) {
        return path;
      }
    }
  }
  return {};
}

long SearchPathRegistry::OpenKey(uint32_t root, const std::string& subKey, uint32_t /*options*/,
                                 uint32_t /*access*/, RegistryKey& key) {
  if (root != kHKeyLocalMachine || !SameName(subKey, kSysInfoPathKey)) {
    return kErrorFileNotFound;
  }
  // Numbers are not reused, so a second CloseKey on the same handle yields kErrorInvalidHandle.
  key = nextKey_++;
  open_.insert(key);
  return kErrorSuccess;
}

long SearchPathRegistry::QueryValue(RegistryKey key, const std::string& valueName, uint32_t& type,
                                    unsigned char* data, uint32_t& size) {
  if (open_.count(key) == 0) {
    return kErrorInvalidHandle;
  }
  if (!SameName(valueName, kSysInfoPathValue)) {
    return kErrorFileNotFound;
  }
  const std::string path = FindProgram();
  if (path.empty()) {
    return kErrorFileNotFound;
  }
  type = kRegSz;
  // The terminating zero counts: a path of 20 characters needs 21 bytes.
  const auto needed = static_cast<uint32_t>(path.size() + 1);
  if (needed > size) {
    size = needed;
    return kErrorMoreData;
  }
  std::memcpy(data, path.c_str(), needed);
  size = needed;
  return kErrorSuccess;
}

long SearchPathRegistry::CloseKey(RegistryKey key) {
  return open_.erase(key) == 1 ? kErrorSuccess : kErrorInvalidHandle;
}

std::unique_ptr<Registry> MakeSystemRegistry() {
  // getenv returns null when the variable is unset, and a std::string must not be built from null.
  const char* searchPath = std::getenv("PATH");
  return std::make_unique<SearchPathRegistry>(searchPath != nullptr ? searchPath : "");
}
