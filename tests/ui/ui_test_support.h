#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>
#include "ui/twips_layout.h"

// The control called name in window, or null after a failed expectation.
template <typename T>
T* Child(const QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Shows the window and makes it the active one, as a click on it would:
// keyboard shortcuts and focus reach only the active window.
inline bool ShowActive(QWidget* window) {
  window->show();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  return QTest::qWaitForWindowActive(window);
}

// Where a TwipsLayout put a control of window that the tables give in twips.
inline QRect Placed(const QWidget& window, const QRect& twips) {
  return TwipsLayout::Pixels(twips, window.property("layoutScale").toDouble());
}
