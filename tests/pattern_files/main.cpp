#include <gtest/gtest.h>

#include <QGuiApplication>

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // The PDF's fonts need a GUI application.
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
