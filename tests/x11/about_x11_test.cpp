// The About window under a real window manager: Enter on the focused System
// Info button starts the system information tool; elsewhere Enter is OK's.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QImage>
#include <QRect>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tests/x11/x11_test_support.h"

namespace {

namespace fs = std::filesystem;

// The program finds its system information tool on PATH; this one, first
// there, only notes that it was started.
class AboutX11Test : public X11Test {
 protected:
  ~AboutX11Test() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::vector<std::string> Environment() override {
    std::string pattern = (fs::temp_directory_path() / "velgora-x11-tool-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      return {};
    }
    folder_ = pattern;
    const fs::path tool = folder_ / "kinfocenter";
    std::ofstream(tool) << "#!/bin/sh\necho started >>'" << Started().string() << "'\n";
    fs::permissions(tool, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    return {"PATH=" + folder_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
  }

  fs::path Started() const { return folder_ / "started"; }

  fs::path folder_;
};

TEST_F(AboutX11Test, EnterOnTheFocusedSystemInfoButtonStartsTheToolAndOKTakesItElsewhere) {
  ASSERT_FALSE(folder_.empty());
  PressKeys("alt+a");
  const WindowId about = Expect("About Velgora");
  ASSERT_TRUE(Activate(about));
  // The window opens with the focus on OK; System Info is next.
  PressKeys("Tab");
  const QImage screen = GrabScreen("about-system-info-focused");
  // The style draws the default button's outline in its highlight colour,
  // another unfocused button's in grey.
  const QRect ok = ControlRect(about, kAboutTwips, kCmdOK);
  bool outlined = false;
  for (int y = ok.top() - 3; y <= ok.top() + 3; ++y) {
    const QRgb pixel = screen.pixel(ok.center().x(), y);
    outlined = outlined || qBlue(pixel) - qRed(pixel) > 60;
  }
  EXPECT_TRUE(outlined) << "OK is not drawn as the default button";
  PressKeys("Return");

  EXPECT_TRUE(WaitFor([this] { return fs::exists(Started()); }, Milliseconds(10000)))
      << "Enter on the focused System Info button did not start the tool";
  EXPECT_EQ(program_->Windows("About Velgora").size(), 1u) << "Enter closed the About window";

  PressKeys("shift+Tab");
  PressKeys("Return");
  EXPECT_TRUE(program_->WaitForNoWindow("About Velgora")) << "Enter on OK did not close it";
  EXPECT_TRUE(program_->Running());
}

}  // namespace
