// StartSysInfo over the real registry and the real process start. The test
// writes the two HKEY_LOCAL_MACHINE entries itself, so it runs only under
// Wine, in the prefix that scripts/test-windows makes for one run; on Windows
// it would change the machine's own entries.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "sysinfo/process_win32.h"
#include "sysinfo/registry_win32.h"
#include "sysinfo/sysinfo.h"
#include "tests/support/memory_registry.h"
#include "tests/sysinfo/win32_test_support.h"

namespace {

using win32_test::ScratchFolder;

// The launcher that StartSysInfo is given: the real one, with every call and
// its answer written down.
class RecordingLauncher : public ProcessLauncher {
 public:
  // The real answer is handed on unchanged, so recording does not alter which step comes next.
  bool FileExists(const std::string& path) override {
    const bool exists = real_.FileExists(path);
    filesAsked.emplace_back(path, exists);
    return exists;
  }
  bool StartProgram(const std::string& path) override {
    const bool started = real_.StartProgram(path);
    starts.emplace_back(path, started);
    return started;
  }

  std::vector<std::pair<std::string, bool>> filesAsked;
  std::vector<std::pair<std::string, bool>> starts;

 private:
  Win32ProcessLauncher real_;
};

// What a case stores as the first entry. A missing key and a key without its value are kept apart
// because they fail at different calls, opening and querying, yet both must lead on to entry 2.
enum class Entry1 {
  kNoKey,
  kNoValue,
  kNotepad,         // Wine's own notepad.exe
  kStartedProgram,  // a copy of the test's program, in a folder with spaces
  kNothing,         // a path at which there is no file
  kBinary,          // a value that is neither text nor a number
};

// What a case stores as the second entry. The hidden program is there on disk, yet the cases
// expect it to be treated like a missing one.
enum class Entry2 {
  kNoKey,
  kNoValue,
  kFolderWithProgram,  // MSINFO32.EXE, a copy of the test's program
  kFolderWithoutProgram,
  kFolderWithHiddenProgram,
};

// Which program must be running afterwards. With kNothing an attempt may still have been made, as
// long as it failed.
enum class Started { kNothing, kNotepad, kEntry1Program, kEntry2Program };

// entry2Consulted is about the file question, not the registry: with both values absent, entry 2
// is looked up but yields no folder, so no file is asked about and the flag is false.
struct RealStartCase {
  const char* name;
  Entry1 entry1;
  Entry2 entry2;
  Started started;
  bool entry2Consulted;  // FileExists asked about entry 2's program file
  bool message;
};

// Most cases that entry 1 decides also give entry 2 a program that could start, so that wrongly
// falling through would be noticed.
std::vector<RealStartCase> RealStartCases() {
  return {
      {"StartSysInfo(entry 1 names notepad)", Entry1::kNotepad, Entry2::kFolderWithProgram,
       Started::kNotepad, false, false},
      {"StartSysInfo(entry 1 names a program in a folder with spaces)", Entry1::kStartedProgram,
       Entry2::kNoKey, Started::kEntry1Program, false, false},
      {"StartSysInfo(entry 1 names nothing, entry 2 not consulted)", Entry1::kNothing,
       Entry2::kFolderWithProgram, Started::kNothing, false, true},
      {"StartSysInfo(entry 1 binary)", Entry1::kBinary, Entry2::kFolderWithProgram,
       Started::kNothing, false, true},
      {"StartSysInfo(entry 2 folder with MSINFO32.EXE)", Entry1::kNoValue,
       Entry2::kFolderWithProgram, Started::kEntry2Program, true, false},
      {"StartSysInfo(no entry 1 key, entry 2 folder with MSINFO32.EXE)", Entry1::kNoKey,
       Entry2::kFolderWithProgram, Started::kEntry2Program, true, false},
      {"StartSysInfo(entry 2 folder without MSINFO32.EXE)", Entry1::kNoKey,
       Entry2::kFolderWithoutProgram, Started::kNothing, true, true},
      {"StartSysInfo(entry 2 folder with a hidden MSINFO32.EXE)", Entry1::kNoKey,
       Entry2::kFolderWithHiddenProgram, Started::kNothing, true, true},
      {"StartSysInfo(both values absent)", Entry1::kNoValue, Entry2::kNoValue, Started::kNothing,
       false, true},
      {"StartSysInfo(both keys absent)", Entry1::kNoKey, Entry2::kNoKey, Started::kNothing, false,
       true},
  };
}

// Used both to write the entry and to state the expected call, so the two spellings agree. A
// Windows folder of C:\windows gives C:\windows\notepad.exe.
std::string NotepadPath() {
  char windows[MAX_PATH + 1] = {};
  const UINT length = GetWindowsDirectoryA(windows, sizeof windows);
  return std::string(windows, length) + "\\notepad.exe";
}

class StartSysInfoOverTheRealRegistry : public testing::TestWithParam<RealStartCase> {
 protected:
  void SetUp() override {
    if (!win32_test::RunningUnderWine()) {
      GTEST_SKIP() << "writes HKEY_LOCAL_MACHINE's entries: only in a Wine prefix of its own";
    }
    RemoveEntries();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even after SetUp has skipped the test. Without asking again here, a
    // run on Windows would delete the machine's own entries.
    if (win32_test::RunningUnderWine()) {
      RemoveEntries();
    }
  }

  // Removes the keys themselves and not just their values, because the kNoKey cases need the key
  // to be absent.
  static void RemoveEntries() {
    win32_test::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSysInfoPathKey);
    win32_test::DeleteKeyTree(HKEY_LOCAL_MACHINE, kSysInfoFolderKey);
  }
};

TEST_P(StartSysInfoOverTheRealRegistry, StartsWhatTheEntriesNameOrShowsTheMessage) {
  const RealStartCase& c = GetParam();
  // Declared before the watches and so destroyed after them: their destructors let a started
  // program end first, and Windows does not delete the file of a running program.
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());

  // The spaces matter: they make the check of the quoted command line below meaningful.
  const std::string entry1Folder = scratch.Child("Sys Info Tools");
  const std::string entry1Program = entry1Folder + "\\system info.exe";
  const std::string entry2Folder = scratch.Child("Microsoft Shared MSInfo");
  const std::string entry2Program = entry2Folder + "\\MSINFO32.EXE";
  ASSERT_TRUE(win32_test::MakeFolder(entry1Folder));
  // Both folders are made in every case, so kFolderWithoutProgram points at a folder that exists
  // and is empty.
  ASSERT_TRUE(win32_test::MakeFolder(entry2Folder));

  switch (c.entry1) {
    case Entry1::kNoKey:
      break;
    case Entry1::kNoValue:
      ASSERT_TRUE(win32_test::CreateKey(HKEY_LOCAL_MACHINE, kSysInfoPathKey));
      break;
    case Entry1::kNotepad:
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoPathKey, kSysInfoPathValue,
                                         REG_SZ, TextBytes(NotepadPath())));
      break;
    case Entry1::kStartedProgram:
      ASSERT_TRUE(win32_test::CopyStartedProgram(entry1Program));
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoPathKey, kSysInfoPathValue,
                                         REG_SZ, TextBytes(entry1Program)));
      break;
    case Entry1::kNothing:
      // The path is the one kStartedProgram uses, but nothing has been copied there, so the start
      // fails.
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoPathKey, kSysInfoPathValue,
                                         REG_SZ, TextBytes(entry1Program)));
      break;
    case Entry1::kBinary:
      // The bytes would read as "C:\" if taken for text. The type must win, leaving an empty path
      // that cannot start.
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoPathKey, kSysInfoPathValue,
                                         REG_BINARY, {'C', ':', '\\', 0}));
      break;
  }
  switch (c.entry2) {
    case Entry2::kNoKey:
      break;
    case Entry2::kNoValue:
      ASSERT_TRUE(win32_test::CreateKey(HKEY_LOCAL_MACHINE, kSysInfoFolderKey));
      break;
    case Entry2::kFolderWithProgram:
      ASSERT_TRUE(win32_test::CopyStartedProgram(entry2Program));
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoFolderKey, kSysInfoFolderValue,
                                         REG_SZ, TextBytes(entry2Folder)));
      break;
    case Entry2::kFolderWithoutProgram:
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoFolderKey, kSysInfoFolderValue,
                                         REG_SZ, TextBytes(entry2Folder)));
      break;
    case Entry2::kFolderWithHiddenProgram:
      ASSERT_TRUE(win32_test::CopyStartedProgram(entry2Program));
      // The attribute is read back because the call can succeed on a file system that does not
      // keep it. The case would then test an ordinary visible file.
      if (!SetFileAttributesA(entry2Program.c_str(), FILE_ATTRIBUTE_HIDDEN) ||
          (GetFileAttributesA(entry2Program.c_str()) & FILE_ATTRIBUTE_HIDDEN) == 0) {
        GTEST_SKIP() << "this file system keeps no hidden attribute";
      }
      ASSERT_TRUE(win32_test::WriteValue(HKEY_LOCAL_MACHINE, kSysInfoFolderKey, kSysInfoFolderValue,
                                         REG_SZ, TextBytes(entry2Folder)));
      break;
  }
  // Both watches must exist before anything is started: the program only opens the two events by
  // name, and exits with 3 if either is missing.
  win32_test::StartedProgramWatch entry1Watch(entry1Program);
  win32_test::StartedProgramWatch entry2Watch(entry2Program);

  Win32Registry registry;
  RecordingLauncher launcher;
  std::vector<std::string> messages;
  FindAndStartSysInfo(registry, launcher, [&](const std::string& m) { messages.push_back(m); });

  using Call = std::pair<std::string, bool>;
  switch (c.started) {
    case Started::kNothing:
      for (const Call& start : launcher.starts) {
        EXPECT_FALSE(start.second) << start.first;
      }
      break;
    case Started::kNotepad:
      // Notepad signals no event and writes no report, so the launcher's record is all there is to
      // compare.
      EXPECT_EQ(launcher.starts, std::vector<Call>{Call(NotepadPath(), true)});
      break;
    case Started::kEntry1Program:
    case Started::kEntry2Program: {
      // Both entries' programs are copies of the same one, so the checks differ only in path and
      // watch.
      const bool first = c.started == Started::kEntry1Program;
      const std::string& program = first ? entry1Program : entry2Program;
      EXPECT_EQ(launcher.starts, std::vector<Call>{Call(program, true)});
      win32_test::StartedProgramWatch& watch = first ? entry1Watch : entry2Watch;
      // Returns once the program has written its report and set its event.
      const auto report = watch.WaitForStart();
      ASSERT_TRUE(report.has_value()) << "the program did not start";
      // The program stays until it is released or 120 seconds have passed. A starter that waited
      // for it would return only after its end, and this check would fail.
      EXPECT_TRUE(watch.StillRunning()) << "StartSysInfo returned while the program runs";
      // The program reports -1 when its starter passed no show state, so this also proves that one
      // was passed.
      EXPECT_EQ(report->showWindow, SW_SHOWNORMAL);
      EXPECT_EQ(report->commandLine, win32_test::Quoted(program));
      // Waits for the process to end, so that its file can be deleted with the scratch folder.
      watch.Release();
      break;
    }
  }
  // A consulted entry 2 means exactly one question, about the full program path. The ASSERT keeps
  // the index valid.
  if (c.entry2Consulted) {
    ASSERT_EQ(launcher.filesAsked.size(), 1u);
    EXPECT_EQ(launcher.filesAsked[0].first, entry2Program);
  } else {
    EXPECT_TRUE(launcher.filesAsked.empty());
  }
  if (c.message) {
    EXPECT_EQ(messages, std::vector<std::string>{"System Information Is Unavailable At This Time"});
  } else {
    EXPECT_TRUE(messages.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartSysInfoOverTheRealRegistry,
                         testing::ValuesIn(RealStartCases()), win32_test::CaseName());

}  // namespace
