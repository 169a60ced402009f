// A stand-in for the system information tool: it writes how it was started
// next to itself, says so through an event, and runs until it is released,
// so that a test can see that its starter did not wait for it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "tests/sysinfo/started_program_channel.h"

int main() {
  char self[MAX_PATH * 4] = {};
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  if (length == 0 || length >= sizeof self) {
    return 2;
  }
  const std::string path(self, length);
  HANDLE started =
      OpenEventA(EVENT_MODIFY_STATE, FALSE, started_program::StartedEventName(path).c_str());
  HANDLE release = OpenEventA(SYNCHRONIZE, FALSE, started_program::ReleaseEventName(path).c_str());
  if (started == nullptr || release == nullptr) {
    return 3;
  }

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const int showWindow =
      (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? static_cast<int>(startup.wShowWindow) : -1;
  std::FILE* report = std::fopen(started_program::ReportPath(path).c_str(), "wb");
  if (report == nullptr) {
    return 4;
  }
  std::fprintf(report, "%lu\n%d\n%s\n", GetCurrentProcessId(), showWindow, GetCommandLineA());
  std::fclose(report);

  SetEvent(started);
  // Bounded, so that a test that fails before releasing it leaves nothing
  // running for long.
  WaitForSingleObject(release, 120000);
  CloseHandle(started);
  CloseHandle(release);
  return 0;
}
