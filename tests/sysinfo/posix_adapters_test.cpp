/*
 * Runs the POSIX registry and process launcher against real files in temporary folders. The
 * registry tests lay out programs from a table, join the folders into a colon-separated search
 * path and read the program found back as a registry value. The launcher tests ask about and start
 * real files, and one started script reports back through a FIFO. The checks for leftover children
 * ask about every child of the process, so they need a test process that has no other child
 * running.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "sysinfo/process_posix.h"
#include "sysinfo/registry_posix.h"
#include "sysinfo/sysinfo.h"
#include "tests/support/scoped_current_path.h"

namespace {

namespace fs = std::filesystem;

// Owns a fresh folder and removes it with all its contents. An object that works inside the
// folder, such as ScopedCurrentPath, must be declared after it, so that it is destroyed first and
// the folder is left before it is removed.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X characters in place, so the pattern must be a writable string,
    // and afterwards it holds the real folder name.
    std::string pattern = (fs::temp_directory_path() / "velgora-sysinfo-XXXXXX").string();
    // Without the folder every path below would lie in the root folder.
    if (mkdtemp(pattern.data()) == nullptr) {
      throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code reports a failed removal there instead of throwing out of a
    // destructor.
    fs::remove_all(path_, ignored);
  }
  const std::string& Path() const { return path_; }

  // Returns the full path of the new file. The name may include folders, which are made first:
  // "bin/hardinfo" creates bin and then the file in it.
  std::string Write(const std::string& name, const std::string& text, fs::perms perms) const {
    const std::string file = path_ + "/" + name;
    fs::create_directories(fs::path(file).parent_path());
    // The unnamed stream is closed at the end of this statement, so the text is written out before
    // the file is run. Linux refuses to execute a file that is still open for writing.
    std::ofstream(file) << text;
    fs::permissions(file, perms);
    return file;
  }

 private:
  std::string path_;
};

// The first line written into the FIFO, or nothing when none arrives within
// the limit: opened without blocking, so that a writer that never comes
// cannot hang the test.
std::optional<std::string> ReadLineWithin(const std::string& fifo,
                                          std::chrono::milliseconds limit) {
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    return std::nullopt;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string text;
  // A line may arrive in several pieces, so reading goes on until a newline is in the collected
  // text or the time is up.
  while (text.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      close(fd);
      return std::nullopt;
    }
    pollfd waiting{fd, POLLIN, 0};
    // At most a few milliseconds at a time: before any writer has come, a
    // FIFO reads as at its end.
    poll(&waiting, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
    char buffer[256];
    // Zero (no writer at the other end) and -1 (nothing to read yet) both lead to another round,
    // and the deadline alone ends the wait.
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  // Drops the newline and whatever came after it in the same read.
  return text.substr(0, text.find('\n'));
}

// A script needs the read permission as well as the execute one, because its interpreter opens it
// as a file. kReadable differs only in lacking the execute bit.
constexpr fs::perms kExecutable = fs::perms::owner_all;
constexpr fs::perms kReadable = fs::perms::owner_read | fs::perms::owner_write;

// One layout of files and folders below the temporary folder, with the program that the search
// must pick from it.
struct SearchCase {
  const char* name;
  std::vector<std::string> executables;  // relative to the temp folder
  std::vector<std::string> plainFiles;
  std::vector<std::string> folders;
  std::vector<std::string> searchPath;  // relative folders get the temp folder in front
  std::string found;                    // relative to the temp folder, empty: none
};

// The order rows put the two rankings against each other: kinfocenter in b beats
// gnome-system-monitor in a, though a is searched first, so the rank of the program outweighs the
// folder. Folder order decides only between copies of one program. The row with the trailing slash
// expects a single slash in the result.
std::vector<SearchCase> SearchCases() {
  return {
      {"FindProgram(none installed)", {}, {}, {}, {"bin"}, ""},
      {"FindProgram(the only one)", {"bin/hardinfo"}, {}, {}, {"bin"}, "bin/hardinfo"},
      {"FindProgram(list order before search order)",
       {"a/gnome-system-monitor", "b/kinfocenter"},
       {},
       {},
       {"a", "b"},
       "b/kinfocenter"},
      {"FindProgram(search order for one program)",
       {"a/hardinfo2", "b/hardinfo2"},
       {},
       {},
       {"a", "b"},
       "a/hardinfo2"},
      {"FindProgram(not executable is skipped)",
       {"b/hardinfo"},
       {"a/kinfocenter"},
       {},
       {"a", "b"},
       "b/hardinfo"},
      {"FindProgram(folder of that name is skipped)",
       {"b/gnome-system-monitor"},
       {},
       {"a/kinfocenter"},
       {"a", "b"},
       "b/gnome-system-monitor"},
      {"FindProgram(folder with a trailing slash)", {"a/hardinfo"}, {}, {}, {"a/"}, "a/hardinfo"},
  };
}

class SearchPathRegistryTest : public testing::TestWithParam<SearchCase> {};

TEST_P(SearchPathRegistryTest, EntryOneHoldsTheFirstProgramFound) {
  const SearchCase& c = GetParam();
  TempFolder temp;
  for (const auto& file : c.executables) {
    temp.Write(file, "#!/bin/sh\n", kExecutable);
  }
  for (const auto& file : c.plainFiles) {
    temp.Write(file, "#!/bin/sh\n", kReadable);
  }
  for (const auto& folder : c.folders) {
    fs::create_directories(temp.Path() + "/" + folder);
  }
  std::string searchPath;
  for (const auto& folder : c.searchPath) {
    // Creates the searched folders that got no file, so that the row with nothing installed
    // searches a real, empty folder.
    fs::create_directories(temp.Path() + "/" + folder);
    // The folders "a" and "b" become the temporary folder's path plus "/a", a colon, and the same
    // path plus "/b".
    searchPath += (searchPath.empty() ? "" : ":") + temp.Path() + "/" + folder;
  }
  SearchPathRegistry registry(searchPath);
  const std::string expected = c.found.empty() ? "" : temp.Path() + "/" + c.found;

  // Preset so that an untouched result shows: when no program is found, the lookup must empty the
  // text, not leave "before" in it.
  std::string path = "before";
  const KeyLookup result =
      LookUpKeyValue(registry, kHKeyLocalMachine, kSysInfoPathKey, "PATH", path);

  EXPECT_EQ(result, c.found.empty() ? KeyLookup::kNotRead : KeyLookup::kRead);
  EXPECT_EQ(path, expected);
}

// GoogleTest accepts only letters, digits and underscores here, so "FindProgram(none installed)"
// becomes "FindProgram_none_installed_". Case names must still differ after this replacement,
// since duplicates are rejected.
std::string SearchCaseName(const testing::TestParamInfo<SearchCase>& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, SearchPathRegistryTest, testing::ValuesIn(SearchCases()),
                         SearchCaseName);

// The search path splits into two empty entries, "." and "relative". The working directory holds
// an executable kinfocenter, so reading an empty entry or "." as the current folder would find it
// and fail the test.
TEST(SearchPathRegistryTest, RelativeAndEmptyFoldersAreNeverSearched) {
  TempFolder temp;
  temp.Write("kinfocenter", "#!/bin/sh\n", kExecutable);
  const ScopedCurrentPath inTemp(temp.Path());
  SearchPathRegistry registry("::.:relative");
  EXPECT_EQ(registry.FindProgram(), "");
}

TEST(ScopedCurrentPathTest, PutsBackTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  {
    TempFolder temp;
    const ScopedCurrentPath inTemp(temp.Path());
    // The system reports the working directory with symbolic links resolved, and the temporary
    // folder may be reached through one, so the expected path is resolved too.
    EXPECT_EQ(fs::current_path(), fs::canonical(temp.Path()));
  }
  EXPECT_EQ(fs::current_path(), before);
}

// The search folder does not exist, yet entry one must open: opening the key does not depend on a
// program being found. The key name is matched without regard to case, but the root has to match
// as well.
TEST(SearchPathRegistryTest, OnlyEntryOneExists) {
  SearchPathRegistry registry("/nonexistent");
  struct Open {
    const char* name;
    uint32_t root;
    std::string key;
    long result;
  };
  const Open opens[] = {
      {"OpenKey(entry 1)", kHKeyLocalMachine, kSysInfoPathKey, kErrorSuccess},
      {"OpenKey(entry 1, other case)", kHKeyLocalMachine,
       "software\\microsoft\\shared tools\\msinfo", kErrorSuccess},
      {"OpenKey(entry 2)", kHKeyLocalMachine, kSysInfoFolderKey, kErrorFileNotFound},
      {"OpenKey(entry 1 under HKEY_CURRENT_USER)", 0x80000001u, kSysInfoPathKey,
       kErrorFileNotFound},
  };
  for (const Open& open : opens) {
    RegistryKey key = 0;
    EXPECT_EQ(registry.OpenKey(open.root, open.key, 0, kSysInfoKeyAccess, key), open.result)
        << open.name;
    if (open.result == kErrorSuccess) {
      EXPECT_EQ(registry.CloseKey(key), kErrorSuccess) << open.name;
      // The first close ends the handle, so a second one must be refused.
      EXPECT_EQ(registry.CloseKey(key), kErrorInvalidHandle) << open.name << " twice";
    }
  }
}

// Walks one handle through its life: a buffer that is too small, a value name that is not there,
// and a read after the close.
TEST(SearchPathRegistryTest, SmallBufferAndOtherValueNamesFail) {
  TempFolder temp;
  temp.Write("hardinfo", "#!/bin/sh\n", kExecutable);
  SearchPathRegistry registry(temp.Path());
  RegistryKey key = 0;
  ASSERT_EQ(registry.OpenKey(kHKeyLocalMachine, kSysInfoPathKey, 0, kSysInfoKeyAccess, key),
            kErrorSuccess);
  unsigned char buffer[4] = {};
  uint32_t type = 0;
  uint32_t size = sizeof buffer;
  EXPECT_EQ(registry.QueryValue(key, "PATH", type, buffer, size), kErrorMoreData);
  // The size needed counts the folder, the 9 characters of "/hardinfo" and the terminating zero: a
  // folder path of 30 characters gives 40.
  EXPECT_EQ(size, temp.Path().size() + std::string("/hardinfo").size() + 1);
  // The failed call left the needed size here, so it is set back to the real size of the buffer.
  size = sizeof buffer;
  EXPECT_EQ(registry.QueryValue(key, "MSINFO", type, buffer, size), kErrorFileNotFound);
  EXPECT_EQ(registry.CloseKey(key), kErrorSuccess);
  EXPECT_EQ(registry.QueryValue(key, "PATH", type, buffer, size), kErrorInvalidHandle);
}

TEST(PosixProcessLauncherTest, FileExistsOnlyForOrdinaryFiles) {
  TempFolder temp;
  const std::string file = temp.Write("MSINFO32.EXE", "x", kReadable);
  const std::string hidden = temp.Write(".hidden", "x", kReadable);
  fs::create_directories(temp.Path() + "/folder");
  fs::create_symlink(file, temp.Path() + "/link");
  struct Case {
    const char* name;
    std::string path;
    bool exists;
  };
  // The last row continues the path of an existing file with a zero byte. Cut at that byte, as a C
  // string would be, it would name the file, so the launcher has to look at the whole text.
  const Case cases[] = {
      {"FileExists(ordinary file)", file, true},
      {"FileExists(link to an ordinary file)", temp.Path() + "/link", true},
      {"FileExists(folder)", temp.Path() + "/folder", false},
      {"FileExists(hidden file)", hidden, false},
      {"FileExists(missing)", temp.Path() + "/missing", false},
      {"FileExists(empty path)", "", false},
      {"FileExists(path with a zero byte)", file + std::string("\0x", 2), false},
  };
  PosixProcessLauncher launcher;
  for (const Case& c : cases) {
    EXPECT_EQ(launcher.FileExists(c.path), c.exists) << c.name;
  }
}

// The text file without a "#!" line is executable, but the kernel cannot run it, and a launcher
// that fell back on a shell would. The path with the zero byte starts with a valid script, which
// must not run in its place.
TEST(PosixProcessLauncherTest, RefusesWhatCannotBeStarted) {
  TempFolder temp;
  const std::string plain = temp.Write("plain", "#!/bin/sh\n", kReadable);
  const std::string notAProgram = temp.Write("not-a-program", "not a program\n", kExecutable);
  const std::string program = temp.Write("program", "#!/bin/sh\n", kExecutable);
  fs::create_directories(temp.Path() + "/folder");
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"StartProgram(empty path)", ""},
      {"StartProgram(missing)", temp.Path() + "/missing"},
      {"StartProgram(folder)", temp.Path() + "/folder"},
      {"StartProgram(not executable)", plain},
      {"StartProgram(executable text that no shell runs)", notAProgram},
      {"StartProgram(path with a zero byte)", program + std::string("\0x", 2)},
  };
  PosixProcessLauncher launcher;
  for (const Case& c : cases) {
    EXPECT_FALSE(launcher.StartProgram(c.path)) << c.name;
  }
  int status = 0;
  // With WNOHANG, waitpid gives 0 while a child is running and the child's number for an unreaped
  // one. Only -1 with ECHILD means that the failed starts left no child behind.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

// The script writes its own path and its parent's process number into the FIFO. Opening the FIFO
// for writing blocks until a reader comes, so the report cannot be lost if the script runs before
// the test starts to read.
TEST(PosixProcessLauncherTest, StartsTheProgramByItsPathAloneAndLeavesNoChild) {
  TempFolder temp;
  const std::string fifo = temp.Path() + "/report";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A name that a shell would split into two commands.
  const std::string program =
      temp.Write("sys info; touch injected",
                 "#!/bin/sh\nprintf '%s %s\\n' \"$0\" \"$PPID\" > '" + fifo + "'\n", kExecutable);
  PosixProcessLauncher launcher;

  ASSERT_TRUE(launcher.StartProgram(program));

  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "no child of ours is left, not even a zombie";
  EXPECT_EQ(errno, ECHILD);
  // The program has been started, so it will open the other end.
  const std::optional<std::string> report = ReadLineWithin(fifo, std::chrono::seconds(20));
  ASSERT_TRUE(report) << "the program reported nothing";
  const std::string& line = *report;
  // The path has spaces of its own, so the line is split at the last one, which stands before the
  // process number.
  const std::string parent = line.substr(line.rfind(' ') + 1);
  EXPECT_EQ(line.substr(0, line.rfind(' ')), program);
  // The program must not be a direct child of the test, which would then have to reap it.
  EXPECT_NE(parent, std::to_string(getpid()));
  EXPECT_FALSE(fs::exists(temp.Path() + "/injected"));
}

}  // namespace
