#include "sysinfo/sysinfo.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/memory_registry.h"
#include "tests/sysinfo/get_key_value_cases.h"

namespace {

using get_key_value_cases::Case;

// The plain TESTs of the same name further down do not use this fixture. The table's suite is
// registered as Cases/GetKeyValueTest, so the two do not clash.
class GetKeyValueTest : public testing::TestWithParam<Case> {};

TEST_P(GetKeyValueTest, AnswersAndSetsKeyValAsTheRulesSay) {
  const Case& c = GetParam();
  MemoryRegistry registry;
  if (c.keyExists) {
    registry.AddKey(kHKeyLocalMachine, get_key_value_cases::kCaseKeyName);
  }
  if (c.valueExists) {
    registry.SetValue(kHKeyLocalMachine, get_key_value_cases::kCaseKeyName,
                      get_key_value_cases::kCaseValueName, c.type, c.data);
  }
  std::string keyVal = get_key_value_cases::kKeyValBefore;

  const KeyLookup result =
      LookUpKeyValue(registry, kHKeyLocalMachine, get_key_value_cases::kCaseKeyName,
                     get_key_value_cases::kCaseValueName, keyVal);

  EXPECT_EQ(result, c.expected);
  EXPECT_EQ(keyVal, c.keyValAfter);
  // A lookup opens its key once, and a second attempt would fail here. The ASSERT also guards the
  // indexing below.
  ASSERT_EQ(registry.Opens().size(), 1u);
  EXPECT_EQ(registry.Opens()[0].root, kHKeyLocalMachine);
  EXPECT_EQ(registry.Opens()[0].subKey, get_key_value_cases::kCaseKeyName);
  EXPECT_EQ(registry.Opens()[0].options, 0u);
  EXPECT_EQ(registry.Opens()[0].access, 0x2003Fu);
  EXPECT_EQ(registry.KeysOpen(), 0u) << "every key opened is closed";
}

// GoogleTest accepts only letters, digits and underscores in a case's name, so everything else
// becomes an underscore. Two names that differ only in such characters would collide. The cast is
// needed because isalnum is undefined for negative char values.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GetKeyValueTest, testing::ValuesIn(get_key_value_cases::Cases()),
                         CaseName);

// A registry that claims success with more bytes than the buffer holds.
class BoastingRegistry : public MemoryRegistry {
 public:
  // The bytes written stay within the size passed in; only the size reported back is too large. A
  // caller that believed 4096 would read past its buffer.
  long QueryValue(RegistryKey, const std::string&, uint32_t& type, unsigned char* data,
                  uint32_t& size) override {
    type = kRegSz;
    std::memset(data, 'q', size);
    size = 4096;
    return kErrorSuccess;
  }
};

TEST(GetKeyValueTest, SizeBeyondTheBufferCountsAsUnreadable) {
  BoastingRegistry registry;
  registry.AddKey(kHKeyLocalMachine, "K");
  std::string keyVal = "before";
  EXPECT_EQ(LookUpKeyValue(registry, kHKeyLocalMachine, "K", "V", keyVal), KeyLookup::kNotRead);
  // The old text must be gone: an unreadable value empties the string instead of leaving "before"
  // in it.
  EXPECT_EQ(keyVal, "");
  EXPECT_EQ(registry.KeysOpen(), 0u);
}

TEST(GetKeyValueTest, KeyAndValueNamesIgnoreCase) {
  MemoryRegistry registry;
  // SetValue creates the key too, so no AddKey is needed.
  registry.SetValue(kHKeyLocalMachine, "Software\\A", "Path", kRegSz, TextBytes("x"));
  std::string keyVal;
  EXPECT_EQ(LookUpKeyValue(registry, kHKeyLocalMachine, "SOFTWARE\\a", "PATH", keyVal),
            KeyLookup::kRead);
  EXPECT_EQ(keyVal, "x");
}

// The two sets are independent, so a file can exist and still fail to start, or start without
// being listed as existing. Calls are noted before they are answered, so refused starts show up in
// the record too.
class FakeLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string& path) override {
    filesAsked.push_back(path);
    return files.count(path) > 0;
  }
  bool StartProgram(const std::string& path) override {
    started.push_back(path);
    return startable.count(path) > 0;
  }

  std::set<std::string> files;
  std::set<std::string> startable;
  std::vector<std::string> filesAsked;
  std::vector<std::string> started;
};

struct Value {
  uint32_t type;
  std::vector<unsigned char> data;
};

// The first two sets are what the launcher is given; filesAsked and started are the calls expected
// back, in order. Each entry holds at most one Value: a second would be written to the same place
// in the registry.
struct StartCase {
  const char* name;
  std::vector<Value> entry1;  // empty: absent; the key itself is absent too
  std::vector<Value> entry2;
  std::set<std::string> files;
  std::set<std::string> startable;
  std::vector<std::string> filesAsked;
  std::vector<std::string> started;
  bool message;
  std::size_t lookups;  // keys opened
};

const char* const kFolder = "C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo";
const std::string kProgramInFolder = std::string(kFolder) + "\\MSINFO32.EXE";

// Entry 1 decides alone as soon as it can be read, even when its path is empty or cannot start, so
// those cases expect one lookup and no question about a file. Only an absent or unreadable entry 1
// leads on to entry 2: 1024 letters and their zero make 1025 bytes, which is too long to read, and
// two lookups follow.
std::vector<StartCase> StartCases() {
  const Value tool{kRegSz, TextBytes("C:\\Tools\\msinfo32.exe")};
  // Entry 2 names a folder, to which "\MSINFO32.EXE" is added. A binary value reads as an empty
  // folder, which is why that case expects the bare "\MSINFO32.EXE" to be asked about and started.
  const Value folder{kRegSz, TextBytes(kFolder)};
  return {
      {"StartSysInfo(entry 1 starts)",
       {tool},
       {folder},
       {},
       {"C:\\Tools\\msinfo32.exe"},
       {},
       {"C:\\Tools\\msinfo32.exe"},
       false,
       1},
      {"StartSysInfo(entry 1 without its zero starts whole)",
       {{kRegSz, TextBytes("C:\\T.exe", false)}},
       {},
       {},
       {"C:\\T.exe"},
       {},
       {"C:\\T.exe"},
       false,
       1},
      {"StartSysInfo(entry 1 cannot start, entry 2 not consulted)",
       {tool},
       {folder},
       {kProgramInFolder},
       {kProgramInFolder},
       {},
       {"C:\\Tools\\msinfo32.exe"},
       true,
       1},
      {"StartSysInfo(entry 2 with the program file)",
       {},
       {folder},
       {kProgramInFolder},
       {kProgramInFolder},
       {kProgramInFolder},
       {kProgramInFolder},
       false,
       2},
      {"StartSysInfo(entry 2 without the program file)",
       {},
       {folder},
       {},
       {kProgramInFolder},
       {kProgramInFolder},
       {},
       true,
       2},
      {"StartSysInfo(entry 2, program file cannot start)",
       {},
       {folder},
       {kProgramInFolder},
       {},
       {kProgramInFolder},
       {kProgramInFolder},
       true,
       2},
      {"StartSysInfo(both absent)", {}, {}, {}, {}, {}, {}, true, 2},
      {"StartSysInfo(entry 1 binary gives an empty path)",
       {{get_key_value_cases::kRegBinary, {1, 2}}},
       {folder},
       {kProgramInFolder},
       {kProgramInFolder},
       {},
       {},
       true,
       1},
      {"StartSysInfo(entry 1 dword)",
       {{kRegDword, DwordBytes(42)}},
       {},
       {},
       {"42"},
       {},
       {"42"},
       false,
       1},
      {"StartSysInfo(entry 1 of size 0 ends without entry 2)",
       {{kRegSz, {}}},
       {folder},
       {kProgramInFolder},
       {kProgramInFolder},
       {},
       {},
       true,
       1},
      {"StartSysInfo(entry 2 of size 0)", {}, {{kRegSz, {}}}, {}, {}, {}, {}, true, 2},
      {"StartSysInfo(entry 2 binary keeps the empty path)",
       {},
       {{get_key_value_cases::kRegBinary, {9}}},
       {"\\MSINFO32.EXE"},
       {"\\MSINFO32.EXE"},
       {"\\MSINFO32.EXE"},
       {"\\MSINFO32.EXE"},
       false,
       2},
      {"StartSysInfo(entry 1 of 1025 bytes falls to entry 2)",
       {{kRegSz, TextBytes(std::string(1024, 'p'))}},
       {folder},
       {kProgramInFolder},
       {kProgramInFolder},
       {kProgramInFolder},
       {kProgramInFolder},
       false,
       2},
  };
}

class StartSysInfoTest : public testing::TestWithParam<StartCase> {};

TEST_P(StartSysInfoTest, FollowsTheStepsAndShowsTheOneMessage) {
  const StartCase& c = GetParam();
  MemoryRegistry registry;
  for (const Value& v : c.entry1) {
    registry.SetValue(kHKeyLocalMachine, kSysInfoPathKey, "PATH", v.type, v.data);
  }
  for (const Value& v : c.entry2) {
    registry.SetValue(kHKeyLocalMachine, kSysInfoFolderKey, "MSINFO", v.type, v.data);
  }
  FakeLauncher launcher;
  launcher.files = c.files;
  launcher.startable = c.startable;
  std::vector<std::string> messages;

  FindAndStartSysInfo(registry, launcher, [&](const std::string& m) { messages.push_back(m); });

  EXPECT_EQ(launcher.filesAsked, c.filesAsked);
  EXPECT_EQ(launcher.started, c.started);
  if (c.message) {
    // The text is spelt out so that a changed message fails here.
    EXPECT_EQ(messages, std::vector<std::string>{"System Information Is Unavailable At This Time"});
  } else {
    EXPECT_TRUE(messages.empty());
  }
  // Failed opens are counted as well: with both keys absent the case still expects 2.
  ASSERT_EQ(registry.Opens().size(), c.lookups);
  // The key names are written out instead of using the constants that filled the registry. With
  // the constants, a wrong name would move the setup and the lookup together and go unnoticed.
  EXPECT_EQ(registry.Opens()[0].subKey, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
  if (c.lookups == 2) {
    EXPECT_EQ(registry.Opens()[1].subKey, "SOFTWARE\\Microsoft\\Shared Tools Location");
  }
  for (const MemoryRegistry::OpenCall& open : registry.Opens()) {
    EXPECT_EQ(open.root, kHKeyLocalMachine);
    EXPECT_EQ(open.access, 0x2003Fu);
  }
  EXPECT_EQ(registry.KeysOpen(), 0u);
}

std::string StartCaseName(const testing::TestParamInfo<StartCase>& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) {
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, StartSysInfoTest, testing::ValuesIn(StartCases()), StartCaseName);

}  // namespace
