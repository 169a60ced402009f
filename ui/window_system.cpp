#include "ui/window_system.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>

#include <algorithm>
#include <vector>

#include "ui/program_settings.h"

namespace {

// Enter and Esc that no control of the window has taken go to the window's
// default and cancel buttons. A key a control uses itself (Enter on a
// focused button, Esc on an open list, whose popup is a window of its own)
// never gets here.
class WindowKeys : public QObject {
 public:
  explicit WindowKeys(QWidget* window) : QObject(window) { window->installEventFilter(this); }

  static WindowKeys& Of(QWidget* window) {
    for (QObject* child : window->children()) {
      if (auto* keys = dynamic_cast<WindowKeys*>(child)) {
        return *keys;
      }
    }
    return *new WindowKeys(window);
  }

  QPointer<QAbstractButton> defaultButton;
  QPointer<QAbstractButton> cancelButton;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
      return false;
    }
    QAbstractButton* button = nullptr;
    switch (key->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        button = defaultButton;
        break;
      case Qt::Key_Escape:
        button = cancelButton;
        break;
      default:
        return false;
    }
    if (button == nullptr || !button->isVisible() || !button->isEnabled()) {
      return false;
    }
    button->click();
    return true;
  }
};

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

namespace {

const char* const kPlaceBesideTheOthers = "placeBesideTheOthers";

}  // namespace

void PlaceBesideTheOthers(QWidget* window) {
  window->setProperty(kPlaceBesideTheOthers, true);
}

void ShowModeless(QWidget* window) {
  window->setWindowModality(Qt::NonModal);
  // A window the user minimised comes back as it was.
  if (window->isMinimized()) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
  }
  // A window shown before comes back where the user left it. Qt asks for a
  // place only for a window whose program has set one; without it the window
  // manager would place the window anew, as a new one.
  if (QWindow* handle = window->windowHandle(); handle != nullptr && window->isHidden()) {
    handle->setPosition(handle->position());
  } else if (handle == nullptr && window->isHidden() &&
             window->property(kPlaceBesideTheOthers).toBool()) {
    PlaceNewWindow(window);
  }
  window->show();
  window->raise();
  window->activateWindow();
}

namespace {

// What a window's frame adds around its client area, as the main window's
// frame shows it; nothing before the window manager has framed it.
QMargins FrameMargins(const QWidget* framed) {
  const QRect frame = framed->frameGeometry();
  const QRect client = framed->geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

qint64 Overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : qint64(both.width()) * both.height();
}

// The frame moved wholly into the area, as far as it fits.
QRect Inside(QRect frame, const QRect& area) {
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() - frame.width() + 1)));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() - frame.height() + 1)));
  return frame;
}

}  // namespace

void PlaceNewWindow(QWidget* window) {
  const QWidget* main = nullptr;
  std::vector<const QWidget*> others;
  for (const QWidget* top : QApplication::topLevelWidgets()) {
    if (top == window || !top->isVisible() || top->isMinimized() ||
        (top->windowType() != Qt::Window && top->windowType() != Qt::Tool &&
         top->windowType() != Qt::Dialog)) {
      continue;
    }
    if (top->objectName() == QLatin1String("frmMain")) {
      main = top;
    }
    others.push_back(top);
  }
  if (main == nullptr || main->screen() == nullptr) {
    return;
  }
  const QRect screen = main->screen()->availableGeometry();
  const QMargins margins = FrameMargins(main);
  // A window laid out by Qt takes its size hint when first shown.
  QSize size = window->testAttribute(Qt::WA_Resized)
                   ? window->size()
                   : window->sizeHint().expandedTo(window->minimumSize());
  const QSize room = screen.size().shrunkBy(margins);
  if (size.width() > room.width() || size.height() > room.height()) {
    size = size.boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
  }
  const QSize frameSize = size.grownBy(margins);
  // Beside, below, above and before each window, and the screen's corners.
  std::vector<QPoint> places = {screen.topLeft(), screen.topRight(), screen.bottomLeft(),
                                screen.bottomRight()};
  for (const QWidget* other : others) {
    const QRect f = other->frameGeometry();
    places.push_back({f.right() + 1, f.top()});
    places.push_back({f.left(), f.bottom() + 1});
    places.push_back({f.left() - frameSize.width(), f.top()});
    places.push_back({f.left(), f.top() - frameSize.height()});
    places.push_back({f.right() + 1, f.bottom() - frameSize.height() + 1});
  }
  // What of the main window the other windows leave visible.
  QRegion mainShown(main->frameGeometry());
  for (const QWidget* other : others) {
    if (other != main) {
      mainShown -= QRegion(other->frameGeometry());
    }
  }
  QRect best;
  qint64 bestCost = 0;
  qint64 bestDistance = 0;
  for (const QPoint& place : places) {
    const QRect frame = Inside(QRect(place, frameSize), screen);
    qint64 cost = 0;
    for (const QWidget* other : others) {
      if (other != main) {
        cost += Overlap(frame, other->frameGeometry());
      }
    }
    // The main window is the one the user comes back to: what is left of it
    // counts four times.
    for (const QRect& part : mainShown.intersected(frame)) {
      cost += 4 * Overlap(part, frame);
    }
    const QPoint gap = frame.center() - main->frameGeometry().center();
    const qint64 distance = qint64(gap.x()) * gap.x() + qint64(gap.y()) * gap.y();
    if (best.isNull() || cost < bestCost || (cost == bestCost && distance < bestDistance)) {
      best = frame;
      bestCost = cost;
      bestDistance = distance;
    }
  }
  window->move(best.topLeft());
}

void DeliverPendingEvents() {
  QCoreApplication::processEvents();
}

void SetDefaultButton(QWidget* window, QAbstractButton* button) {
  WindowKeys::Of(window).defaultButton = button;
  if (auto* push = qobject_cast<QPushButton*>(button)) {
    push->setDefault(true);
  }
}

void SetCancelButton(QWidget* window, QAbstractButton* button) {
  WindowKeys::Of(window).cancelButton = button;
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

namespace {

// "pdf" of "PDF (*.pdf)".
QString FilterSuffix(const QString& filter) {
  const qsizetype star = filter.indexOf(QStringLiteral("*."));
  if (star < 0) {
    return {};
  }
  const qsizetype end = filter.indexOf(QRegularExpression(QStringLiteral("[ );]")), star);
  return filter.mid(star + 2, end < 0 ? -1 : end - star - 2);
}

}  // namespace

QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                        const QString& filters, QString* filter) {
  QFileDialog dialog(parent, title, QString(), filters);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  if (filter != nullptr && !filter->isEmpty()) {
    dialog.selectNameFilter(*filter);
  }
  dialog.setDefaultSuffix(FilterSuffix(dialog.selectedNameFilter()));
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& f) { dialog.setDefaultSuffix(FilterSuffix(f)); });
  dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted) {
    return {};
  }
  if (filter != nullptr) {
    *filter = dialog.selectedNameFilter();
  }
  return dialog.selectedFiles().value(0);
}

namespace {

QString& DesignFolder() {
  static QString folder;
  return folder;
}

// The folder last saved into, offered where no design file's folder is
// known.
const char* const kFilesGroup = "files";
const char* const kLastSaveFolderKey = "lastSaveFolder";

}  // namespace

QString SaveFolder() {
  if (!DesignFolder().isEmpty() && QFileInfo(DesignFolder()).isDir()) {
    return DesignFolder();
  }
  const QString last =
      ProgramSettings(kFilesGroup).value(QString::fromLatin1(kLastSaveFolderKey)).toString();
  if (!last.isEmpty() && QFileInfo(last).isDir()) {
    return last;
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void SetDesignFolder(const QString& folder) {
  DesignFolder() = folder;
}

void NoteSavedTo(const QString& path) {
  ProgramSettings(kFilesGroup)
      .setValue(QString::fromLatin1(kLastSaveFolderKey), QFileInfo(path).absolutePath());
}

namespace {

void KeepFieldWhole(QLineEdit* field) {
  // A length of four digits and three decimals with its sign, or a time.
  const QString sample = QStringLiteral("-0000.000");
  const auto fit = [field, sample] {
    const QString text = field->text().isEmpty() ? field->placeholderText() : field->text();
    field->setMinimumWidth(std::max(WholeTextWidth(field, sample), WholeTextWidth(field, text)));
  };
  fit();
  QObject::connect(field, &QLineEdit::textChanged, field, fit);
}

}  // namespace

void KeepFieldsWhole(QWidget* window) {
  for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
    // A combo box's own edit follows its box.
    if (qobject_cast<QComboBox*>(field->parentWidget()) == nullptr) {
      KeepFieldWhole(field);
    }
  }
}
