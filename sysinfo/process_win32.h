#pragma once

#include <string>

#include "sysinfo/process.h"

// Files and processes on Windows: file attributes through
// GetFileAttributesA, programs started with CreateProcessA.
class Win32ProcessLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string& path) override;
  // The path is the program (lpApplicationName), so no shell and no search
  // path take part and spaces need no quoting; the child's command line is
  // the quoted path, so that its own argv[0] is whole too.
  bool StartProgram(const std::string& path) override;
};
