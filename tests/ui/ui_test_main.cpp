#include <gtest/gtest.h>
#include <QApplication>

#include "tests/ui/private_cups.h"

int main(int argc, char** argv) {
  // Before anything can ask for a printer: the print library reads where its
  // scheduler is only once, so every test sees the private one or none.
  const PrivateCupsFolder cups;
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
