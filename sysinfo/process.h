#pragma once

#include <memory>
#include <string>

// Files and processes as the About window needs them.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  // An ordinary file: a folder, a hidden file or a system file does not count.
  virtual bool FileExists(const std::string& path) = 0;
  // Starts the program at path directly (no shell, no splitting of the text),
  // with a normal window that gets the focus, and does not wait for it.
  // False when it cannot be started.
  virtual bool StartProgram(const std::string& path) = 0;
};

// The platform's launcher: process_win32.cpp on Windows, process_posix.cpp
// elsewhere.
std::unique_ptr<ProcessLauncher> MakeSystemProcessLauncher();
