#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  // Listing the tests, as CTest does after the build, or running them with
  // no display at hand needs no window system: offscreen unless told.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  testing::InitGoogleTest(&argc, argv);
  // The PDF's fonts need a GUI application.
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
