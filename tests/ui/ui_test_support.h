#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

#include "sysinfo/process.h"
#include "ui/program_settings.h"
#include "ui/twips_layout.h"
#include "ui/window_system.h"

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

// Replaces the field's text as the user does: everything selected and
// deleted, the new text typed, then Enter, which a window that takes an entry
// on Enter needs and the others ignore.
inline void Retype(QLineEdit* field, const QString& text) {
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

// Velgora's settings emptied: a fresh profile.
inline void ForgetSettings() {
  ProgramSettings settings;
  settings.clear();
  settings.sync();
}

// A launcher that finds no file and starts no program.
class NoLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string&) override { return false; }
  bool StartProgram(const std::string&) override { return false; }
};

// Where a TwipsLayout put a control of window that the tables give in twips.
inline QRect Placed(const QWidget& window, const QRect& twips) {
  return TwipsLayout::Pixels(twips, window.property("layoutScale").toDouble());
}

// Answers the next modal message box within the limit: look sees it, then
// its OK closes it. A timer looks for the box from inside the exec() that
// shows it, so that exec() returns in any case: a box that its OK does not
// close is closed all the same and fails the test, and so does no box at all.
class MessageBoxAnswer {
 public:
  explicit MessageBoxAnswer(std::function<void(QMessageBox&)> look, int limitMs = 5000)
      : look_(std::move(look)), limitMs_(limitMs) {
    waited_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
  }
  ~MessageBoxAnswer() {
    if (!answered_) {
      ADD_FAILURE() << "no message box opened within " << limitMs_ << " ms";
    }
  }
  MessageBoxAnswer(const MessageBoxAnswer&) = delete;
  MessageBoxAnswer& operator=(const MessageBoxAnswer&) = delete;

 private:
  void Poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) {
      if (waited_.elapsed() > limitMs_) {
        timer_.stop();
      }
      return;
    }
    if (!answered_) {
      answered_ = true;
      look_(*box);
      if (QAbstractButton* ok = box->button(QMessageBox::Ok); ok != nullptr && box->isVisible()) {
        ok->click();
      }
      return;
    }
    ADD_FAILURE() << "the message box did not close with its OK";
    box->done(QMessageBox::Cancel);
  }

  std::function<void(QMessageBox&)> look_;
  int limitMs_;
  QTimer timer_;
  QElapsedTimer waited_;
  bool answered_ = false;
};
