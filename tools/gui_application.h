// The PDF's fonts need a GUI application: one is made while a command that
// writes a PDF runs, unless there is one. Without a display it runs on the
// offscreen platform, asked for by argument so that the environment stays.
#pragma once

#include <QGuiApplication>
#include <memory>

class GuiApplicationIfNone {
 public:
  GuiApplicationIfNone() {
    if (QCoreApplication::instance() != nullptr) {
      return;
    }
    const bool noDisplay = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                           qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    argc_ = noDisplay ? 3 : 1;
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }

 private:
  char name_[12] = "velgora-cli";
  char platform_[10] = "-platform";
  char offscreen_[10] = "offscreen";
  char* argv_[4] = {name_, platform_, offscreen_, nullptr};
  int argc_ = 1;
  std::unique_ptr<QGuiApplication> application_;
};
