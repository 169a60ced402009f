/*
 * Runs the Win32 launcher on real entries in scratch folders. Table-driven tests put one kind of
 * entry at a path and ask whether it counts as a file or can be started. The start tests copy a
 * helper program to paths with spaces, then use a watch to learn which command line and window
 * mode it received. The watch is set up before the start and released only after the checks, since
 * one of them needs the program still running.
 */
#include "sysinfo/process_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "tests/sysinfo/win32_test_support.h"

namespace {

using win32_test::ScratchFolder;

// What a test puts at the path before it asks the launcher. The existence and refusal tests share
// these kinds, and each has its own switch to create them.
enum class Entry {
  kOrdinaryFile,
  kReadOnlyFile,
  kEmptyFile,
  kFolder,
  kHiddenFile,
  kSystemFile,
  kNothing,
};

struct FileCase {
  const char* name;
  Entry entry;
  const char* fileName;
  bool exists;
};

// Being read-only or empty does not stop a file from counting, while the hidden or system
// attribute does, and so does being a folder.
std::vector<FileCase> FileCases() {
  return {
      {"FileExists(ordinary file)", Entry::kOrdinaryFile, "MSINFO32.EXE", true},
      {"FileExists(ordinary file with spaces)", Entry::kOrdinaryFile, "sys info.exe", true},
      {"FileExists(read-only file)", Entry::kReadOnlyFile, "MSINFO32.EXE", true},
      {"FileExists(empty file)", Entry::kEmptyFile, "MSINFO32.EXE", true},
      {"FileExists(folder)", Entry::kFolder, "MSINFO32.EXE", false},
      {"FileExists(hidden file)", Entry::kHiddenFile, "MSINFO32.EXE", false},
      {"FileExists(system file)", Entry::kSystemFile, "MSINFO32.EXE", false},
      {"FileExists(nothing)", Entry::kNothing, "MSINFO32.EXE", false},
  };
}

// Sets attributes on a file that exists and reports whether they stuck: a
// file system without room for them cannot hold a hidden or system file.
bool SetAttributes(const std::string& path, DWORD attributes) {
  // The attributes are read back because the call can succeed on a file system that drops them.
  return SetFileAttributesA(path.c_str(), attributes) &&
         (GetFileAttributesA(path.c_str()) & attributes) == attributes;
}

class FileExistsTest : public testing::TestWithParam<FileCase> {};

TEST_P(FileExistsTest, CountsOnlyOrdinaryFiles) {
  const FileCase& c = GetParam();
  ScratchFolder folder;
  ASSERT_FALSE(folder.Path().empty());
  const std::string path = folder.Child(c.fileName);
  switch (c.entry) {
    case Entry::kOrdinaryFile:
      ASSERT_TRUE(win32_test::WriteTextFile(path, "MZ"));
      break;
    case Entry::kReadOnlyFile:
      ASSERT_TRUE(win32_test::WriteTextFile(path, "MZ"));
      ASSERT_TRUE(SetAttributes(path, FILE_ATTRIBUTE_READONLY));
      break;
    case Entry::kEmptyFile:
      ASSERT_TRUE(win32_test::WriteTextFile(path, ""));
      break;
    case Entry::kFolder:
      ASSERT_TRUE(win32_test::MakeFolder(path));
      break;
    case Entry::kHiddenFile:
      ASSERT_TRUE(win32_test::WriteTextFile(path, "MZ"));
      if (!SetAttributes(path, FILE_ATTRIBUTE_HIDDEN)) {
        // The skip leaves the test here, so the check below never judges a file that lacks the
        // attribute.
        GTEST_SKIP() << "this file system keeps no hidden attribute";
      }
      break;
    case Entry::kSystemFile:
      ASSERT_TRUE(win32_test::WriteTextFile(path, "MZ"));
      if (!SetAttributes(path, FILE_ATTRIBUTE_SYSTEM)) {
        GTEST_SKIP() << "this file system keeps no system attribute";
      }
      break;
    case Entry::kNothing:
      break;
  }

  Win32ProcessLauncher launcher;
  EXPECT_EQ(launcher.FileExists(path), c.exists);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileExistsTest, testing::ValuesIn(FileCases()),
                         win32_test::CaseName());

// File "a" exists, so a launcher that cut the second text at its zero byte would wrongly answer
// yes. The explicit length 2 keeps the zero and the "b" in the string.
TEST(FileExistsTest, AnswersNoForTextsThatNameNoFile) {
  Win32ProcessLauncher launcher;
  ScratchFolder folder;
  ASSERT_TRUE(win32_test::WriteTextFile(folder.Child("a"), "MZ"));
  EXPECT_FALSE(launcher.FileExists(""));
  EXPECT_FALSE(launcher.FileExists(folder.Child("a") + std::string("\0b", 2)));
}

struct StartCase {
  const char* name;
  const char* folderName;  // below the scratch folder; empty: the scratch folder itself
  const char* programName;
};

// The double space in "a  b" shows whether the path is passed on exactly, without runs of spaces
// being merged.
std::vector<StartCase> StartCases() {
  return {
      {"StartProgram(plain path)", "", "velgora_started.exe"},
      {"StartProgram(folder with spaces)", "Common Files\\Microsoft Shared\\MSInfo",
       "MSINFO32.EXE"},
      {"StartProgram(name with spaces)", "Shared Tools", "sys info.exe"},
      {"StartProgram(several spaces)", "a  b", "c d e.exe"},
  };
}

class StartProgramTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartProgramTest, StartsThePathAsTheProgramWithANormalWindowAndDoesNotWait) {
  const StartCase& c = GetParam();
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  std::string folder = scratch.Path();
  std::string below = c.folderName;
  // Makes one folder level per round: "Common Files\Microsoft Shared\MSInfo" takes three. In the
  // last round no backslash is found, so substr takes the whole rest and the loop ends.
  while (!below.empty()) {
    const std::size_t slash = below.find('\\');
    folder += '\\';
    folder += below.substr(0, slash);
    ASSERT_TRUE(win32_test::MakeFolder(folder));
    below = slash == std::string::npos ? "" : below.substr(slash + 1);
  }
  const std::string program = folder + "\\" + c.programName;
  ASSERT_TRUE(win32_test::CopyStartedProgram(program));
  win32_test::StartedProgramWatch watch(program);

  Win32ProcessLauncher launcher;
  ASSERT_TRUE(launcher.StartProgram(program));

  const auto report = watch.WaitForStart();
  ASSERT_TRUE(report.has_value()) << "the program did not start";
  // StartProgram has already returned, so a program still running proves that the launcher did not
  // wait for its end.
  EXPECT_TRUE(watch.StillRunning()) << "started and left running, not waited for";
  EXPECT_EQ(report->showWindow, SW_SHOWNORMAL);
  // The command line is the quoted path and nothing more. Without the quotes, Windows could take
  // the text up to a space as the program and the rest as arguments.
  EXPECT_EQ(report->commandLine, win32_test::Quoted(program));
  watch.Release();
}

INSTANTIATE_TEST_SUITE_P(Cases, StartProgramTest, testing::ValuesIn(StartCases()),
                         win32_test::CaseName());

// The first start would succeed if the path were cut at its space and ".exe" added, which gives
// Shared.exe. The second would succeed if ".exe" were added to a name without an extension. Both
// must fail, although a program that can run lies there.
TEST(StartProgramTest, TakesTheTextWholeWithoutASearchOrASplit) {
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  // "Shared.exe" stands where a split of "Shared Tools\..." at its space, or
  // a shell, would find a program.
  ASSERT_TRUE(win32_test::MakeFolder(scratch.Child("Shared Tools")));
  ASSERT_TRUE(win32_test::CopyStartedProgram(scratch.Child("Shared.exe")));

  Win32ProcessLauncher launcher;
  EXPECT_FALSE(launcher.StartProgram(scratch.Child("Shared Tools\\missing.exe")));
  EXPECT_FALSE(launcher.StartProgram(scratch.Child("Shared")));
}

struct RefusedCase {
  const char* name;
  Entry entry;
};

class StartProgramRefusedTest : public testing::TestWithParam<RefusedCase> {};

TEST_P(StartProgramRefusedTest, AnswersFalse) {
  const RefusedCase& c = GetParam();
  ScratchFolder scratch;
  ASSERT_FALSE(scratch.Path().empty());
  const std::string path = scratch.Child("MSINFO32.EXE");
  // A row whose kind has no case here leaves the path empty, which is what the row for nothing
  // relies on. A new kind in the table needs its own case.
  switch (c.entry) {
    case Entry::kFolder:
      ASSERT_TRUE(win32_test::MakeFolder(path));
      break;
    case Entry::kOrdinaryFile:
      // The name ends in .EXE but the content is plain text, so the refusal has to come from the
      // content.
      ASSERT_TRUE(win32_test::WriteTextFile(path, "not a program\r\n"));
      break;
    case Entry::kEmptyFile:
      ASSERT_TRUE(win32_test::WriteTextFile(path, ""));
      break;
    default:
      break;
  }
  Win32ProcessLauncher launcher;
  EXPECT_FALSE(launcher.StartProgram(path));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartProgramRefusedTest,
    testing::Values(RefusedCase{"StartProgram(nothing)", Entry::kNothing},
                    RefusedCase{"StartProgram(folder)", Entry::kFolder},
                    RefusedCase{"StartProgram(text file)", Entry::kOrdinaryFile},
                    RefusedCase{"StartProgram(empty file)", Entry::kEmptyFile}),
    win32_test::CaseName());

TEST(StartProgramRefusedTest, AnswersFalseForTextsThatNameNoFile) {
  Win32ProcessLauncher launcher;
  EXPECT_FALSE(launcher.StartProgram(""));
  // The length 6 counts the drive, colon, backslash, "a", the zero and "b", so the string keeps
  // what follows the zero.
  EXPECT_FALSE(launcher.StartProgram(std::string("C:\\a\0b", 6)));
}

TEST(MakeSystemProcessLauncherTest, IsTheWin32Launcher) {
  const auto launcher = MakeSystemProcessLauncher();
  // The cast gives null for a launcher of another type, so this checks the object's real type
  // behind the returned pointer.
  EXPECT_NE(dynamic_cast<Win32ProcessLauncher*>(launcher.get()), nullptr);
}

}  // namespace
