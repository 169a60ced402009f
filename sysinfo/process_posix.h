#pragma once

#include <string>

#include "sysinfo/process.h"

// Files and processes on a POSIX system. A hidden file is one whose name
// begins with a dot; there are no system files.
class PosixProcessLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string& path) override;
  // Spawns the program with posix_spawn from a short-lived intermediate
  // process, which is reaped at once: the program runs in a session of its
  // own, is never waited for and never stays behind as a zombie of ours.
  bool StartProgram(const std::string& path) override;
};
