// A design file given on the command line, as a file manager starts the
// program for it: opened into the real windows at start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/x11/x11_test_support.h"

namespace {

namespace fs = std::filesystem;

inline constexpr QRect kTxtDiameter(1560, 120, 735, 375);

// The design beside the settings (the recent files) in the test's folder.
class DesignFileX11Test : public X11SettingsTest {
 protected:
  std::vector<std::string> Environment() override {
    std::vector<std::string> environment = X11SettingsTest::Environment();
    if (!settings_.empty()) {
      std::ofstream(Design()) << R"({"format": "velgora-design", "version": 1,
          "design": {"diameter": 64, "panels": 6}})";
    }
    return environment;
  }
  std::vector<std::string> Arguments() override { return {Design().string()}; }
  std::string MainCaption() override { return "rocket.velgora - Velgora"; }

  fs::path Design() const { return settings_ / "rocket.velgora"; }
};

TEST_F(DesignFileX11Test, OpensTheFileGivenOnTheCommandLineAndGenerates) {
  // SetUp found the main window captioned with the file's name.
  EXPECT_NE(Expect("Results"), 0u) << "the file's design was not generated";
  GrabScreen("design-file-opened");

  // A changed value marks the caption, and closing then asks; Esc on the
  // question cancels the close.
  ASSERT_TRUE(Activate(main_));
  TypeInto(kTxtDiameter, "70");
  EXPECT_NE(Expect("rocket.velgora* - Velgora"), 0u) << "the change is not marked";
  PressKeys("Escape");
  const std::optional<WindowId> question = program_->WaitForWindow("Velgora");
  ASSERT_TRUE(question.has_value()) << "closing did not ask about the change";
  GrabScreen("design-file-question");
  ASSERT_TRUE(Activate(*question));
  PressKeys("Escape");
  ASSERT_TRUE(program_->WaitForNoWindow("Velgora")) << "Esc did not cancel the question";
  EXPECT_FALSE(program_->WaitForExit(Milliseconds(1000)).has_value())
      << "the program ended although the close was cancelled";

  // Put back as the file has it: nothing asks, and Esc ends the program.
  ASSERT_TRUE(Activate(main_));
  TypeInto(kTxtDiameter, "64");
  EXPECT_NE(Expect("rocket.velgora - Velgora"), 0u);
  PressKeys("Escape");
  EXPECT_EQ(program_->WaitForExit(Milliseconds(10000)), std::optional<int>(0));
}

// Save As from the keyboard through the real file dialog: the caption then
// names the new file, and the File menu opens with Alt+F.
TEST_F(DesignFileX11Test, SaveAsWithTheKeyboardWritesTheNewFile) {
  ASSERT_NE(Expect("Results"), 0u);
  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+f");
  ASSERT_TRUE(WaitFor([&] { return program_->MappedWindows().size() == 3; }, Milliseconds(5000)))
      << "File did not open";
  GrabScreen("design-file-menu");
  // A, the access key of Save As...
  PressKeys("a");
  const WindowId dialog = Expect("Save Design As");
  ASSERT_NE(dialog, 0u);
  ASSERT_TRUE(WaitFor([&] { return ActiveWindow() == dialog; }, Milliseconds(5000)));
  const fs::path copy = settings_ / "copy.velgora";
  PressKeys("ctrl+a");
  TypeText(copy.string());
  PressKeys("Return");
  EXPECT_NE(Expect("copy.velgora - Velgora"), 0u) << "the caption does not name the new file";
  EXPECT_TRUE(WaitFor([&] { return fs::exists(copy); }, Milliseconds(5000)))
      << "the file was not written";
  GrabScreen("design-file-saved-as");
}

}  // namespace
