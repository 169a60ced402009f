#include <gtest/gtest.h>
#include <QApplication>

#include "tests/ui/private_cups.h"

int main(int argc, char** argv) {
  // Listing the tests, as CTest does after the build, or running them with
  // no display at hand needs no window system: offscreen unless told.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Before anything can ask for a printer: the print library reads where its
  // scheduler is only once, so every test sees the private one or none.
  const PrivateCupsFolder cups;
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
