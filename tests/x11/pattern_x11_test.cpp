// The Cutting Pattern window under a real window manager: Alt+T in the
// results window opens it with the keyboard in the seam allowance, a new
// allowance redraws the preview, and Esc closes it. Its settings go to a
// folder of the test's own.
#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/x11/x11_test_support.h"

namespace {

namespace fs = std::filesystem;

class PatternX11Test : public X11SettingsTest {};

// The preview fills the window's right part, beside the entries and buttons.
QRect PreviewArea(const QRect& window) {
  return QRect(window.left() + window.width() * 45 / 100, window.top() + window.height() / 10,
               window.width() * 50 / 100, window.height() * 7 / 10);
}

TEST_F(PatternX11Test, AltTOpensItANewSeamAllowanceRedrawsThePreviewAndEscClosesIt) {
  ASSERT_FALSE(settings_.empty()) << "no settings folder";
  PressKeys("alt+g");
  const WindowId results = Expect("Results");
  ASSERT_NE(results, 0u);
  ASSERT_TRUE(Activate(results));
  PressKeys("alt+t");
  const WindowId pattern = Expect("Cutting Pattern");
  ASSERT_NE(pattern, 0u);
  EXPECT_TRUE(WaitFor([&] { return ActiveWindow() == pattern; }, Milliseconds(5000)))
      << "the window does not take the keyboard";
  const QRect area = PreviewArea(GeometryOf(pattern));
  // Drawn once it is on the screen; take the look once it has settled.
  QImage before;
  WaitFor(
      [&] {
        const QImage now = GrabScreen().copy(area);
        const bool settled = !before.isNull() && now == before;
        before = now;
        return settled;
      },
      Milliseconds(5000), Milliseconds(300));
  GrabScreen("pattern-opened");

  PressKeys("ctrl+a");
  TypeText("6");
  PressKeys("Return");
  EXPECT_TRUE(WaitFor([&] { return GrabScreen().copy(area) != before; }, Milliseconds(5000)))
      << "the preview did not change";
  GrabScreen("pattern-seam-6");

  PressKeys("Escape");
  EXPECT_TRUE(program_->WaitForNoWindow("Cutting Pattern")) << "Esc did not close it";
  EXPECT_FALSE(program_->Windows("Results").empty()) << "the results window went with it";
  EXPECT_TRUE(fs::exists(settings_ / "Velgora" / "Velgora.ini")) << "the allowance was not kept";
}

}  // namespace
