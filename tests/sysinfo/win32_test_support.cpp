/*
 * Gives the Windows tests their setup, cleanup and observation: registry entries written and read
 * by direct API calls, a scratch folder that removes itself, and a watch on a program started by
 * the code under test. A watch creates two named events, the started program opens them, reports
 * through a file and sets the first, and the test later sets the second to let it end. The watch
 * must therefore exist before the program starts.
 */
#include "tests/sysinfo/win32_test_support.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/sysinfo/started_program_channel.h"

namespace win32_test {

namespace {

// Limits the wait for the start and, separately, the wait for the end. The program gives up by
// itself after twice this time.
constexpr DWORD kStartWaitMs = 60000;

std::string ModuleFolder() {
  char self[MAX_PATH * 4] = {};
  const DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
  std::string path(self, length);
  return path.substr(0, path.rfind('\\'));
}

// Replaces all settable attributes, among them read-only, which would make Windows refuse to
// delete the file.
void ClearAttributes(const std::filesystem::path& path) {
  SetFileAttributesA(path.string().c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace

// Keeps the low 32 bits: on 64-bit Windows HKEY_CURRENT_USER is 0xFFFFFFFF80000001 and becomes
// 0x80000001.
uint32_t RootOf(HKEY predefined) {
  return static_cast<uint32_t>(reinterpret_cast<ULONG_PTR>(predefined));
}

// Succeeds for a key that already exists too, and creates missing parents.
bool CreateKey(HKEY root, const std::string& keyName) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

bool WriteValue(HKEY root, const std::string& keyName, const std::string& valueName, DWORD type,
                const std::vector<unsigned char>& data) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(root, keyName.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // RegSetValueExA counts a text's terminating zero itself when the byte
  // just past the data is zero; a non-zero byte there keeps the size as given.
  std::vector<unsigned char> guarded = data;
  // The extra byte lies outside the size passed below, so it is not stored: for the data {1, 2}
  // the buffer has three bytes and the size is 2.
  guarded.push_back('#');
  const LONG result = RegSetValueExA(key, valueName.c_str(), 0, type, guarded.data(),
                                     static_cast<DWORD>(data.size()));
  RegCloseKey(key);
  return result == ERROR_SUCCESS;
}

std::optional<StoredValue> ReadValue(HKEY root, const std::string& keyName,
                                     const std::string& valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, keyName.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // Values above 64 KB do not fit and come back as nullopt, like missing ones.
  StoredValue value{REG_NONE, std::vector<unsigned char>(64 * 1024)};
  DWORD size = static_cast<DWORD>(value.data.size());
  const LONG result =
      RegQueryValueExA(key, valueName.c_str(), nullptr, &value.type, value.data.data(), &size);
  RegCloseKey(key);
  if (result != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The query has set size to the stored length, so a text keeps its terminating zero, if it has
  // one, and a value of size 0 gives empty data.
  value.data.resize(size);
  return value;
}

// The second call removes the key itself should the first have left it. Both results are ignored,
// so a missing key is no error.
void DeleteKeyTree(HKEY root, const std::string& keyName) {
  RegDeleteTreeA(root, keyName.c_str());
  RegDeleteKeyA(root, keyName.c_str());
}

void DeleteValue(HKEY root, const std::string& keyName, const std::string& valueName) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(root, keyName.c_str(), 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
    RegDeleteValueA(key, valueName.c_str());
    RegCloseKey(key);
  }
}

// Wine's ntdll exports this function and Windows' own does not.
bool RunningUnderWine() {
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// The process id separates test programs running at once, the counter separates folders within
// one. A name that is already taken moves on to the next number; any other failure leaves the path
// empty, which callers must check.
ScratchFolder::ScratchFolder() {
  char temp[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathA(sizeof temp, temp);
  std::string base(temp, length);
  if (!base.empty() && base.back() == '\\') {
    base.pop_back();
  }
  static int counter = 0;
  for (;;) {
    path_ = base + "\\Velgora test " + std::to_string(GetCurrentProcessId()) + " " +
            std::to_string(++counter);
    if (CreateDirectoryA(path_.c_str(), nullptr)) {
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS) {
      path_.clear();
      return;
    }
  }
}

// An empty path means that no folder was made. Attributes are cleared first so that a read-only
// file does not stop the removal.
ScratchFolder::~ScratchFolder() {
  if (path_.empty()) {
    return;
  }
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
    ClearAttributes(entry.path());
  }
  std::filesystem::remove_all(path_, error);
}

std::string ScratchFolder::Child(const std::string& name) const {
  return path_ + "\\" + name;
}

std::string Quoted(const std::string& text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  quoted += text;
  quoted += '"';
  return quoted;
}

bool WriteTextFile(const std::string& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary);
  file << content;
  return static_cast<bool>(file);
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

// Needs the program next to the running test's own file. TRUE makes the copy fail instead of
// replacing an existing file.
bool CopyStartedProgram(const std::string& path) {
  const std::string program = ModuleFolder() + "\\velgora_started_program.exe";
  return CopyFileA(program.c_str(), path.c_str(), TRUE) != 0;
}

// Both events are manual-reset and start unset. Once set they stay set, so a release given before
// the program begins to wait is not lost.
StartedProgramWatch::StartedProgramWatch(const std::string& programPath)
    : programPath_(programPath) {
  started_ =
      CreateEventA(nullptr, TRUE, FALSE, started_program::StartedEventName(programPath).c_str());
  release_ =
      CreateEventA(nullptr, TRUE, FALSE, started_program::ReleaseEventName(programPath).c_str());
}

// Releasing first lets the program end even when a test stopped early.
StartedProgramWatch::~StartedProgramWatch() {
  Release();
  if (started_ != nullptr) {
    CloseHandle(started_);
  }
  if (release_ != nullptr) {
    CloseHandle(release_);
  }
}

// The program closes its report before it sets the event, so the file is complete once the wait
// succeeds. A missing event, a timeout or a missing first or second line gives nullopt.
std::optional<StartReport> StartedProgramWatch::WaitForStart() {
  if (started_ == nullptr || WaitForSingleObject(started_, kStartWaitMs) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  std::ifstream file(started_program::ReportPath(programPath_), std::ios::binary);
  StartReport report{};
  std::string line;
  if (!std::getline(file, line)) {
    return std::nullopt;
  }
  report.processId = static_cast<DWORD>(std::stoul(line));
  if (!std::getline(file, line)) {
    return std::nullopt;
  }
  report.showWindow = std::stoi(line);
  std::getline(file, report.commandLine);
  // The first handle is kept on later calls. While it is open, Windows does not give the process
  // id to another process.
  if (process_ == nullptr) {
    process_ =
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, report.processId);
  }
  return report;
}

// False until WaitForStart has opened the process. STILL_ACTIVE is 259, which the program's own
// exit codes, 0 and 2 to 4, cannot be mistaken for.
bool StartedProgramWatch::StillRunning() const {
  DWORD exitCode = 0;
  return process_ != nullptr && GetExitCodeProcess(process_, &exitCode) && exitCode == STILL_ACTIVE;
}

// Clearing process_ lets the destructor call this again after a test already has.
void StartedProgramWatch::Release() {
  if (release_ != nullptr) {
    SetEvent(release_);
  }
  if (process_ != nullptr) {
    WaitForSingleObject(process_, kStartWaitMs);
    CloseHandle(process_);
    process_ = nullptr;
  }
}

}  // namespace win32_test
