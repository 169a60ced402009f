#include "tools/cli_files.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "design/constants.h"
#include "design/inputs.h"

void SetTypedDesign(const CheckedDesign& design, DesignRecord& record) {
  const DesignNumbers numbers = *ReadDesignNumbers(design.texts, design.locale);
  record.dDiameter = numbers.diameter;
  record.nPanels = numbers.panels;
  record.nPoints = 3;
  record.dPanelLength = 1;
  const double rim = kPi * numbers.diameter / 2 / numbers.panels;
  record.dPanelPointArrayX = {rim, rim / 2, 0};
  record.dPanelPointArrayY = {0, 0.5, 1};
}

std::optional<std::string> FolderRefusal(const std::string& path) {
  if (path == "-") {
    return std::nullopt;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  std::error_code code;
#ifdef _WIN32
  // The name is UTF-8 (tools/main.cpp); a plain string would be read in the
  // ANSI code page.
  const std::filesystem::path name(std::u8string(folder.begin(), folder.end()));
#else
  const std::filesystem::path name(folder);
#endif
  const std::filesystem::file_status status = std::filesystem::status(name, code);
  if (code) {
    return code.message();
  }
  if (!std::filesystem::is_directory(status)) {
    return std::strerror(ENOTDIR);
  }
  return std::nullopt;
}

bool IsStandardOutput(const std::string& path) {
  if (path == "-") {
    return true;
  }
#ifdef _WIN32
  return false;
#else
  struct stat named {};
  struct stat standard {};
  return stat(path.c_str(), &named) == 0 && fstat(STDOUT_FILENO, &standard) == 0 &&
         named.st_dev == standard.st_dev && named.st_ino == standard.st_ino;
#endif
}
