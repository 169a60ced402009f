// What the Windows adapter tests need of the real system: registry values
// written and removed through advapi32, scratch folders, and a small program
// (started_program.cpp) that reports how it was started and stays running
// until the test lets it go.
#pragma once

#include <windows.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace win32_test {

// A test name from a case's name: "FileExists(folder)" -> FileExists_folder_.
struct CaseName {
  template <class ParamInfo>
  std::string operator()(const ParamInfo& info) const {
    std::string name;
    for (const char c : std::string(info.param.name)) {
      name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
  }
};

// A predefined key as the 32-bit root that the Registry seam takes.
uint32_t RootOf(HKEY predefined);

// Stores exactly data: a text value stored without its terminating zero stays
// without it (Windows adds the zero when the byte after the data is one).
bool WriteValue(HKEY root, const std::string& keyName, const std::string& valueName, DWORD type,
                const std::vector<unsigned char>& data);
bool CreateKey(HKEY root, const std::string& keyName);

struct StoredValue {
  DWORD type;
  std::vector<unsigned char> data;
};
std::optional<StoredValue> ReadValue(HKEY root, const std::string& keyName,
                                     const std::string& valueName);

// Both leave nothing behind and do not mind what is already gone.
void DeleteKeyTree(HKEY root, const std::string& keyName);
void DeleteValue(HKEY root, const std::string& keyName, const std::string& valueName);

// Wine's ntdll exports wine_get_version; Windows' does not.
bool RunningUnderWine();

// A new, empty folder whose name holds spaces, removed with all it holds,
// whatever their attributes, when the object goes.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& Path() const { return path_; }
  // path_ + "\\" + name
  std::string Child(const std::string& name) const;

 private:
  std::string path_;
};

// "text", as a command line holds a path with spaces.
std::string Quoted(const std::string& text);

bool WriteTextFile(const std::string& path, const std::string& content);
bool MakeFolder(const std::string& path);
// A copy of started_program.cpp's program under another name.
bool CopyStartedProgram(const std::string& path);

struct StartReport {
  DWORD processId;
  // wShowWindow when STARTF_USESHOWWINDOW was set, otherwise -1.
  int showWindow;
  std::string commandLine;
};

// Watches for one start of the program copied to programPath. Create it
// before the start. Destroying it lets the program end and waits for that.
class StartedProgramWatch {
 public:
  explicit StartedProgramWatch(const std::string& programPath);
  ~StartedProgramWatch();
  StartedProgramWatch(const StartedProgramWatch&) = delete;
  StartedProgramWatch& operator=(const StartedProgramWatch&) = delete;

  // Waits for the program's report; nothing when it did not start. The wait
  // is bounded so that a program that never starts cannot hang the test.
  std::optional<StartReport> WaitForStart();
  // True when the program has reported and has not ended yet.
  bool StillRunning() const;
  // Lets the program end and waits for it.
  void Release();

 private:
  std::string programPath_;
  HANDLE started_ = nullptr;
  HANDLE release_ = nullptr;
  HANDLE process_ = nullptr;
};

}  // namespace win32_test
