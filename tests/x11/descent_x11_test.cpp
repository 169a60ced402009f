// The main window's menu bar and the Descent and Size window under a real
// window manager: the menus with the keyboard, Esc on an open menu, Ctrl+D.
// The window's settings go to a folder of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/x11/x11_test_support.h"

namespace {

namespace fs = std::filesystem;

class DescentX11Test : public X11SettingsTest {
 protected:
  // An open menu is a window of its own beside the main window.
  bool MenuOpen() { return program_->MappedWindows().size() == 2; }
};

TEST_F(DescentX11Test, ToolsMenuOpensTheWindowWithTheKeyboard) {
  ASSERT_FALSE(settings_.empty()) << "no settings folder";
  PressKeys("alt+t");
  ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }, Milliseconds(5000))) << "Tools did not open";
  GrabScreen("descent-tools-menu");
  // D, the item's access key.
  PressKeys("d");
  const WindowId descent = Expect("Descent and Size");
  ASSERT_NE(descent, 0u);
  EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == descent; }, Milliseconds(5000)))
      << "the window does not take the keyboard";
  // Its Close is the cancel button.
  PressKeys("Escape");
  EXPECT_TRUE(program_->WaitForNoWindow("Descent and Size", Milliseconds(5000)));
  EXPECT_FALSE(program_->WaitForExit(Milliseconds(500)).has_value());
}

TEST_F(DescentX11Test, EscOnAnOpenMenuClosesOnlyTheMenuAndTheButtonsKeepTheirKeys) {
  PressKeys("alt+h");
  ASSERT_TRUE(WaitFor([&] { return MenuOpen(); }, Milliseconds(5000))) << "Help did not open";
  PressKeys("Escape");
  EXPECT_TRUE(WaitFor([&] { return !MenuOpen(); }, Milliseconds(5000))) << "the menu stayed open";
  EXPECT_FALSE(program_->WaitForExit(Milliseconds(1000)).has_value())
      << "Esc on the open menu ended the program";
  EXPECT_EQ(program_->Windows("Velgora").size(), 1u);
  // Out of the menu bar: a click on the main window's label, then the
  // buttons' access keys work as before.
  ClickMain(kLblDiameter);
  PressKeys("alt+a");
  const WindowId about = Expect("About Velgora");
  ASSERT_NE(about, 0u);
  PressKeys("Escape");
  ASSERT_TRUE(program_->WaitForNoWindow("About Velgora", Milliseconds(5000)));
  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+g");
  EXPECT_NE(Expect("Results"), 0u);
  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+c");
  EXPECT_EQ(program_->WaitForExit(Milliseconds(10000)), std::optional<int>(0));
}

TEST_F(DescentX11Test, CtrlDOpensTheWindowForTheDesignAndAGenerateBringsItBack) {
  PressKeys("alt+g");
  ASSERT_NE(Expect("Results"), 0u);
  ASSERT_TRUE(Activate(main_));
  PressKeys("ctrl+d");
  const WindowId descent = Expect("Descent and Size");
  ASSERT_NE(descent, 0u);
  EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == descent; }, Milliseconds(5000)));
  TypeText("150");
  GrabScreen("descent-window");
  // A run hides it; the completed run shows it again.
  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+g");
  EXPECT_TRUE(
      WaitFor([&] { return !program_->Windows("Descent and Size").empty(); }, Milliseconds(10000)));
  EXPECT_TRUE(fs::exists(settings_ / "Velgora" / "Velgora.ini")) << "the entries were not kept";
}

TEST_F(DescentX11Test, ThePlotIsRedrawnAsTheWindAndTheLimitsAreTyped) {
  PressKeys("alt+g");
  ASSERT_NE(Expect("Results"), 0u);
  ASSERT_TRUE(Activate(main_));
  PressKeys("ctrl+d");
  const WindowId descent = Expect("Descent and Size");
  ASSERT_NE(descent, 0u);
  ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == descent; }, Milliseconds(5000)));
  TypeText("150");
  // The lower part of the window: the plot and the limits' lines beside it.
  const auto lower = [&] {
    const QRect window = GeometryOf(descent);
    const QRect part(window.left(), window.top() + window.height() / 2, window.width(),
                     window.height() / 2);
    return GrabScreen().copy(part);
  };
  QImage before;
  ASSERT_TRUE(WaitFor(
      [&] {
        before = lower();
        return !before.isNull();
      },
      Milliseconds(5000)));
  // Alt+W, the wind's key: a 5 m/s wind draws the drift.
  PressKeys("alt+w");
  TypeText("5");
  EXPECT_TRUE(WaitFor([&] { return lower() != before; }, Milliseconds(5000)))
      << "the plot did not follow the wind";
  // The limits of one rule set: 75 ft lbf, 2500 ft and at least 8 s aloft.
  before = lower();
  PressKeys("alt+o");
  TypeText("101.69");
  PressKeys("Tab");
  TypeText("762");
  PressKeys("Tab");
  TypeText("8");
  EXPECT_TRUE(WaitFor([&] { return lower() != before; }, Milliseconds(5000)))
      << "the limits were not drawn";
  // Alt+R, the drop height's key: from 100 m.
  before = lower();
  PressKeys("alt+r");
  PressKeys("ctrl+a");
  TypeText("100");
  EXPECT_TRUE(WaitFor([&] { return lower() != before; }, Milliseconds(5000)));
  // Every key taken: two grabs alike.
  QImage last = lower();
  WaitFor(
      [&] {
        const QImage now = lower();
        const bool settled = now == last;
        last = now;
        return settled;
      },
      Milliseconds(5000), Milliseconds(300));
  GrabScreen("descent-window-wind");
  EXPECT_FALSE(program_->WaitForExit(Milliseconds(500)).has_value());
}

}  // namespace
