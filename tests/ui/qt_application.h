#pragma once

#include <gtest/gtest.h>
#include <QApplication>

// ui_test_main creates the one QApplication of the test run before any test
// starts; a fixture member of this type states that the test needs it.
class QtApplication {
 public:
  QtApplication() { EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr); }
};
