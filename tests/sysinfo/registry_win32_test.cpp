/*
 * Runs the shared lookup cases against the real registry and against an in-memory one holding the
 * same bytes, and requires the same answer from both. Each case writes its data under the current
 * user's hive, reads it back to prove what was stored, and then calls LookUpKeyValue once per
 * registry. The remaining tests call Win32Registry directly for error codes, the local machine
 * root and names with a zero byte inside. The fixtures share one key name and delete that key
 * around each test, so these tests must not run side by side.
 */
#include "sysinfo/registry_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "sysinfo/sysinfo.h"
#include "tests/support/memory_registry.h"
#include "tests/sysinfo/get_key_value_cases.h"
#include "tests/sysinfo/win32_test_support.h"

namespace {

using get_key_value_cases::Case;
using get_key_value_cases::kCaseKeyName;
using get_key_value_cases::kCaseValueName;
using get_key_value_cases::kKeyValBefore;

// The current user's hive needs no administrator on Windows; the cases' key
// is the test's own and goes again after every case.
const HKEY kCaseRoot = HKEY_CURRENT_USER;

class GetKeyValueOverAdvapi32 : public testing::TestWithParam<Case> {
 protected:
  // Deleting before the case as well clears what a run that was killed before its TearDown left
  // behind.
  void SetUp() override { win32_test::DeleteKeyTree(kCaseRoot, kCaseKeyName); }
  void TearDown() override { win32_test::DeleteKeyTree(kCaseRoot, kCaseKeyName); }
};

TEST_P(GetKeyValueOverAdvapi32, AnswersAsOverTheInMemoryRegistryForTheSameBytes) {
  const Case& c = GetParam();
  const uint32_t root = win32_test::RootOf(kCaseRoot);
  MemoryRegistry memory;
  if (c.keyExists) {
    ASSERT_TRUE(win32_test::CreateKey(kCaseRoot, kCaseKeyName));
    memory.AddKey(root, kCaseKeyName);
  }
  if (c.valueExists) {
    ASSERT_TRUE(win32_test::WriteValue(kCaseRoot, kCaseKeyName, kCaseValueName, c.type, c.data));
    memory.SetValue(root, kCaseKeyName, kCaseValueName, c.type, c.data);
    // Read back by win32_test's own Windows calls, not through Win32Registry, so a difference in
    // the stored bytes stops the case here instead of looking like a fault of the lookup.
    const auto stored = win32_test::ReadValue(kCaseRoot, kCaseKeyName, kCaseValueName);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->type, c.type);
    ASSERT_EQ(stored->data, c.data) << "the registry holds the case's bytes, no more, no less";
  }

  Win32Registry advapi32;
  std::string realKeyVal = kKeyValBefore;
  std::string memoryKeyVal = kKeyValBefore;
  const KeyLookup real = LookUpKeyValue(advapi32, root, kCaseKeyName, kCaseValueName, realKeyVal);
  const KeyLookup inMemory =
      LookUpKeyValue(memory, root, kCaseKeyName, kCaseValueName, memoryKeyVal);

  EXPECT_EQ(real, c.expected);
  EXPECT_EQ(realKeyVal, c.keyValAfter);
  EXPECT_EQ(real, inMemory);
  EXPECT_EQ(realKeyVal, memoryKeyVal);
}

INSTANTIATE_TEST_SUITE_P(Cases, GetKeyValueOverAdvapi32,
                         testing::ValuesIn(get_key_value_cases::Cases()), win32_test::CaseName());

class Win32RegistryTest : public testing::Test {
 protected:
  void SetUp() override { win32_test::DeleteKeyTree(kCaseRoot, kCaseKeyName); }
  void TearDown() override { win32_test::DeleteKeyTree(kCaseRoot, kCaseKeyName); }

  Win32Registry registry_;
  const uint32_t root_ = win32_test::RootOf(kCaseRoot);
};

TEST_F(Win32RegistryTest, PassesWindowsErrorCodesThrough) {
  // 1024 letters and the terminating zero make 1025 bytes, one more than the buffer below holds.
  ASSERT_TRUE(win32_test::WriteValue(kCaseRoot, kCaseKeyName, "Big", REG_SZ,
                                     TextBytes(std::string(1024, 'b'))));
  RegistryKey key = 0;
  // WriteValue has already created the parent key, so only the last part of this name is missing.
  EXPECT_EQ(registry_.OpenKey(root_, std::string(kCaseKeyName) + "\\Missing", 0, 0x2003F, key),
            ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(registry_.OpenKey(root_, kCaseKeyName, 0, 0x2003F, key), ERROR_SUCCESS);

  unsigned char buffer[1024] = {};
  uint32_t type = 0;
  uint32_t size = sizeof buffer;
  EXPECT_EQ(registry_.QueryValue(key, "Missing", type, buffer, size), ERROR_FILE_NOT_FOUND);
  // The size goes in as the buffer's room and comes back as the value's, so it is set again before
  // each query.
  size = sizeof buffer;
  EXPECT_EQ(registry_.QueryValue(key, "Big", type, buffer, size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 1025u) << "the size the value needs";
  EXPECT_EQ(registry_.CloseKey(key), ERROR_SUCCESS);
}

TEST_F(Win32RegistryTest, ReadsUnderTheSignExtendedLocalMachineRoot) {
  RegistryKey key = 0;
  // On 64-bit Windows the 32-bit root 0x80000002 must widen to 0xFFFFFFFF80000002 to be the
  // predefined handle.
  ASSERT_EQ(registry_.OpenKey(kHKeyLocalMachine, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                              0, KEY_QUERY_VALUE, key),
            ERROR_SUCCESS);
  EXPECT_EQ(registry_.CloseKey(key), ERROR_SUCCESS);
}

TEST_F(Win32RegistryTest, RefusesNamesHoldingAZeroByte) {
  ASSERT_TRUE(win32_test::WriteValue(kCaseRoot, kCaseKeyName, "A", REG_SZ, TextBytes("a")));
  RegistryKey key = 0;
  // The explicit length keeps the zero inside the string. A name cut at that zero would be the
  // existing key's, and the open would succeed.
  EXPECT_NE(
      registry_.OpenKey(root_, std::string(kCaseKeyName) + std::string("\0x", 2), 0, 0x2003F, key),
      ERROR_SUCCESS);
  ASSERT_EQ(registry_.OpenKey(root_, kCaseKeyName, 0, 0x2003F, key), ERROR_SUCCESS);
  unsigned char buffer[16] = {};
  uint32_t type = 0;
  uint32_t size = sizeof buffer;
  // Cut at its zero, this name would be "A", which exists.
  EXPECT_NE(registry_.QueryValue(key, std::string("A\0b", 3), type, buffer, size), ERROR_SUCCESS);
  EXPECT_EQ(registry_.CloseKey(key), ERROR_SUCCESS);
}

TEST(MakeSystemRegistryTest, IsTheAdvapi32Registry) {
  const auto registry = MakeSystemRegistry();
  EXPECT_NE(dynamic_cast<Win32Registry*>(registry.get()), nullptr);
}

}  // namespace
