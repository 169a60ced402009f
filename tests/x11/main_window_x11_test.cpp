// The main window under a real window manager: Esc on the open algorithm
// list, and the Esc that ends the program.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/x11/x11_test_support.h"

namespace {

struct OpenListCase {
  const char* name;
  const char* focusKeys;  // keys that move the focus to the list first, or null
  const char* openKeys;   // keys that open it, or null for a click on it
};

class EscOnTheOpenListTest : public X11Test, public testing::WithParamInterface<OpenListCase> {};

TEST_P(EscOnTheOpenListTest, ClosesOnlyTheList) {
  const OpenListCase& c = GetParam();
  // The open list is a window of its own.
  const auto listOpen = [this] { return program_->MappedWindows().size() == 2; };
  if (c.focusKeys != nullptr) {
    PressKeys(c.focusKeys);
  }
  if (c.openKeys != nullptr) {
    PressKeys(c.openKeys);
  } else {
    ClickMain(kCboAlgorithm);
  }
  ASSERT_TRUE(WaitFor(listOpen, Milliseconds(5000))) << "the list did not open";
  GrabScreen(std::string("list-open-") + c.name);

  PressKeys("Escape");

  EXPECT_TRUE(WaitFor([&] { return !listOpen(); }, Milliseconds(5000))) << "the list did not close";
  EXPECT_FALSE(program_->WaitForExit(Milliseconds(1000)).has_value())
      << "Esc on the open list ended the program";
  EXPECT_EQ(program_->Windows("Velgora").size(), 1u) << "the main window is not shown";

  // With the list closed, Esc is the main window's: it ends the program.
  PressKeys("Escape");
  EXPECT_EQ(program_->WaitForExit(Milliseconds(10000)), std::optional<int>(0));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EscOnTheOpenListTest,
    testing::Values(OpenListCase{"Click", nullptr, nullptr},
                    // The list is last in the focus order: Shift+Tab from the first field.
                    OpenListCase{"AltDown", "shift+Tab", "alt+Down"}),
    [](const testing::TestParamInfo<OpenListCase>& info) { return std::string(info.param.name); });

}  // namespace
