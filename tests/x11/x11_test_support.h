#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "tests/x11/x11_session.h"

// A test of the real-window pass: the program started afresh, with its main
// window found and active.
class X11Test : public testing::Test {
 protected:
  // Additions to the program's environment.
  virtual std::vector<std::string> Environment() { return {}; }
  // The program's arguments, and the main window's caption they give it.
  virtual std::vector<std::string> Arguments() { return {}; }
  virtual std::string MainCaption() { return "Velgora"; }

  void SetUp() override {
    // In this order: a test's environment may make what its arguments name.
    std::vector<std::string> environment = Environment();
    program_.emplace(std::move(environment), Arguments());
    ASSERT_TRUE(program_->Started()) << "the program could not be started";
    const std::optional<WindowId> main = program_->WaitForWindow(MainCaption());
    ASSERT_TRUE(main.has_value()) << "the main window did not appear";
    main_ = *main;
    ASSERT_TRUE(Activate(main_)) << "the main window could not be made active";
  }

  // Clicks a control of the main window, given by its twips within the
  // client area, which lies below the menu bar and fills the window's width.
  void ClickMain(QRect twips, int clicks = 1) {
    const QRect window = GeometryOf(main_);
    const int clientHeight = static_cast<int>(
        std::lround(double(kMainTwips.height()) * window.width() / kMainTwips.width()));
    ClickAt(main_,
            ControlPoint(main_, kMainTwips, twips) + QPoint(0, window.height() - clientHeight),
            clicks);
  }

  // Replaces the text of one of the main window's fields, as a user types it.
  void TypeInto(QRect twips, const std::string& text) {
    ClickMain(twips);
    PressKeys("ctrl+a");
    TypeText(text);
  }

  // The window with the caption, which must appear.
  WindowId Expect(const std::string& caption) {
    const std::optional<WindowId> window = program_->WaitForWindow(caption);
    EXPECT_TRUE(window.has_value()) << caption << " did not appear";
    return window.value_or(0);
  }

  std::optional<VelgoraProgram> program_;
  WindowId main_ = 0;
};

// A test whose program keeps its settings in a folder of the test's own
// (XDG_CONFIG_HOME), removed afterwards; settings_ is empty when none could
// be made.
class X11SettingsTest : public X11Test {
 protected:
  ~X11SettingsTest() override {
    std::error_code ignored;
    std::filesystem::remove_all(settings_, ignored);
  }

  std::vector<std::string> Environment() override {
    std::string folder =
        (std::filesystem::temp_directory_path() / "velgora-x11-settings-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
      return {};
    }
    settings_ = folder;
    return {"XDG_CONFIG_HOME=" + settings_.string()};
  }

  std::filesystem::path settings_;
};

// Controls of the windows' tables, in twips.
inline constexpr QRect kTxtPoints(1560, 2040, 735, 375);
inline constexpr QRect kTxtPrecision(1560, 2520, 735, 375);
inline constexpr QRect kCboAlgorithm(960, 3000, 1815, 315);
inline constexpr QRect kLblDiameter(120, 240, 735, 255);
inline constexpr QRect kPrgPoint(120, 840, 2775, 375);
inline constexpr QRect kPrgPercent(120, 1560, 2775, 375);
inline constexpr QRect kCmdSysInfo(4260, 3075, 1245, 345);
inline constexpr QRect kCmdOK(4245, 2625, 1260, 345);
