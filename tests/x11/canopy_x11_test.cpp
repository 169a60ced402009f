// The Canopy Family window under a real window manager: Tools > Canopy
// Family... with the keyboard, a window of its own that leaves the main
// window working, Esc closing it.
#include <gtest/gtest.h>

#include "tests/x11/x11_test_support.h"

namespace {

class CanopyX11Test : public X11SettingsTest {};

TEST_F(CanopyX11Test, ToolsMenuOpensAModelessWindowThatEscCloses) {
  PressKeys("alt+t");
  ASSERT_TRUE(WaitFor([&] { return program_->MappedWindows().size() == 2; }, Milliseconds(5000)))
      << "Tools did not open";
  // F, the item's access key.
  PressKeys("f");
  const WindowId canopy = Expect("Canopy Family");
  ASSERT_NE(canopy, 0u);
  EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == canopy; }, Milliseconds(5000)))
      << "the window does not take the keyboard";
  GrabScreen("canopy-family-window");
  // Modeless: the main window generates while it stays open.
  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+g");
  EXPECT_NE(Expect("Results"), 0u);
  EXPECT_EQ(program_->Windows("Canopy Family").size(), 1u);
  ASSERT_TRUE(Activate(canopy));
  PressKeys("Escape");
  EXPECT_TRUE(program_->WaitForNoWindow("Canopy Family", Milliseconds(5000)));
  EXPECT_FALSE(program_->WaitForExit(Milliseconds(500)).has_value());
}

}  // namespace
