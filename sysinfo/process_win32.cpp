#include "sysinfo/process_win32.h"

#include <windows.h>

#include <memory>
#include <vector>

namespace {

// A text holding a zero byte would name a different, shorter path to the
// system calls.
bool IsPlainPath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

}  // namespace

bool Win32ProcessLauncher::FileExists(const std::string& path) {
  if (!IsPlainPath(path)) {
    return false;
  }
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    return false;
  }
  return (attributes &
          (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

bool Win32ProcessLauncher::StartProgram(const std::string& path) {
  if (!IsPlainPath(path)) {
    return false;
  }
  // CreateProcessA may write into the command line, so it gets a copy.
  std::vector<char> commandLine;
  commandLine.push_back('"');
  commandLine.insert(commandLine.end(), path.begin(), path.end());
  commandLine.push_back('"');
  commandLine.push_back('\0');

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  // The program runs on its own: nothing waits for it or keeps it.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

std::unique_ptr<ProcessLauncher> MakeSystemProcessLauncher() {
  return std::make_unique<Win32ProcessLauncher>();
}
