#include "ui/window_system.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QShortcut>

namespace {

void ClickOn(QWidget* window, const QKeySequence& keys, QAbstractButton* button) {
  auto* shortcut = new QShortcut(keys, window);
  shortcut->setContext(Qt::WindowShortcut);
  QObject::connect(shortcut, &QShortcut::activated, button, [button] {
    if (button->isVisible() && button->isEnabled()) {
      button->click();
    }
  });
}

}  // namespace

void SetFrame(QWidget* window, Frame frame) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  switch (frame) {
    case Frame::kFixedSingle:
      flags |= Qt::Window | Qt::WindowMinimizeButtonHint;
      break;
    case Frame::kFixedDialog:
      flags |= Qt::Dialog;
      break;
    case Frame::kFixedToolWindow:
    case Frame::kResizableToolWindow:
      // A tool window has the narrow title bar and stays out of the task bar.
      flags |= Qt::Tool;
      break;
  }
  window->setWindowFlags(flags);
}

void ShowModeless(QWidget* window) {
  window->setWindowModality(Qt::NonModal);
  window->show();
  window->raise();
  window->activateWindow();
}

void DeliverPendingEvents() {
  QCoreApplication::processEvents();
}

void SetDefaultButton(QWidget* window, QAbstractButton* button) {
  ClickOn(window, QKeySequence(Qt::Key_Return), button);
  ClickOn(window, QKeySequence(Qt::Key_Enter), button);
}

void SetCancelButton(QWidget* window, QAbstractButton* button) {
  ClickOn(window, QKeySequence(Qt::Key_Escape), button);
}

void SetTabOrder(std::initializer_list<QWidget*> order) {
  QWidget* previous = nullptr;
  for (QWidget* widget : order) {
    if (previous != nullptr) {
      QWidget::setTabOrder(previous, widget);
    }
    previous = widget;
  }
}

QLabel* AddLabel(TwipsLayout& layout, QWidget* parent, const char* name, const QString& caption,
                 int left, int top, int width, int height, Align align) {
  auto* label = PlaceControl(layout, new QLabel(caption, parent), name, left, top, width, height);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment((align == Align::kCentre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  return label;
}

void ShowMessageBox(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
                  QString::fromStdString(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
