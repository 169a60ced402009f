// What the windows need of the window system, once, over Qt Widgets.
//
// Every window (frm_main, frm_progress, frm_results, frm_about) is a Qt
// top-level widget whose controls a TwipsLayout places by their twips, once:
// nothing is laid out again when a window is resized. A WindowHolder creates
// a window on its first use and forgets it when it is closed through its
// frame, so that the next use creates it afresh. Messages go through a
// ShowMessage function: the program passes ShowMessageBox, tests their own.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "design/show_message.h"

#include "ui/twips_layout.h"

class QAbstractButton;
class QLabel;

enum class Frame {
  kFixedSingle,          // title bar, minimise and close boxes, not resizable, in the task bar
  kFixedDialog,          // title bar with a close box, not resizable
  kFixedToolWindow,      // narrow title bar with a close box, not resizable, not in the task bar
  kResizableToolWindow,  // the same, resizable
};

// Sets the window flags of the frame. Whether it can be resized is the
// window's size limits: TwipsLayout::Apply fixes the size it gives.
void SetFrame(QWidget* window, Frame frame);

// Modeless and without an owner: the caller goes on at once. A minimised
// window is restored and raised; one shown before comes back where it was;
// one of PlaceBesideTheOthers shown for the first time is placed there.
void ShowModeless(QWidget* window);

// The window's first show places it wholly on the screen that shows the
// main window (frmMain), made smaller where the screen is, where it covers
// the program's other windows least: beside them where there is room, and
// the main window least of all. Without a main window on the screen the
// window system places it. The windows whose place the window system or a
// fixed place gives (the results, progress and About windows) do not ask.
void PlaceBesideTheOthers(QWidget* window);
// That placing, now, for a window not shown yet.
void PlaceNewWindow(QWidget* window);

// Delivers every pending event to its handler, then returns.
void DeliverPendingEvents();

// Enter clicks the button, drawn as the default button, wherever the focus is
// in its window, unless the focused control takes Enter itself (a focused
// button that clicks on Enter).
void SetDefaultButton(QWidget* window, QAbstractButton* button);
// Esc clicks the button, wherever the focus is in its window. An open list
// takes Esc itself and only closes.
void SetCancelButton(QWidget* window, QAbstractButton* button);

// Focus moves through the widgets in this order.
void SetTabOrder(std::initializer_list<QWidget*> order);

// The one way a window places a control: names it as the windows' tables
// name it and adds it to the layout at its twips position and size. A
// caption that must fit (Fit) scales the window up when the toolkit's font
// is too wide for it.
template <typename Control>
Control* PlaceControl(TwipsLayout& layout, Control* control, const char* name, int left, int top,
                      int width, int height, Fit fit = Fit::kByKind) {
  control->setObjectName(QString::fromLatin1(name));
  layout.Add(control, QRect(left, top, width, height), fit);
  return control;
}

enum class Align { kLeft, kCentre };
// A label's caption is plain text on one line: "&" shows as itself.
QLabel* AddLabel(TwipsLayout& layout, QWidget* parent, const char* name, const QString& caption,
                 int left, int top, int width, int height, Align align = Align::kLeft);

inline constexpr const char* kApplicationTitle = "Velgora";

// Modal: the text, one OK button, no icon, the application title.
void ShowMessageBox(const std::string& text);

// The save dialog, starting at `suggested`, with the filters ("PDF (*.pdf);;
// SVG (*.svg)"). A name typed without an extension gets the chosen filter's
// before the dialog looks for a file of that name, so that it asks before
// replacing that one. `filter` is the filter to start with and the one
// chosen. The path, or empty when cancelled.
QString AskSaveFileName(QWidget* parent, const QString& title, const QString& suggested,
                        const QString& filters, QString* filter = nullptr);

// Every text box of a window laid out by Qt's layouts keeps room for its
// whole text: as wide as a long number at least, and wider while its text
// needs it, so that no layout squeezes a value until it shows only its end.
void KeepFieldsWhole(QWidget* window);

// Where every save dialog starts: the open design file's folder, else the
// last folder a file was saved to (kept in the settings), else the user's
// documents folder.
QString SaveFolder();
// The open design file's folder; empty when no file is open.
void SetDesignFolder(const QString& folder);
// A file has been saved at path: its folder is the last saved to.
void NoteSavedTo(const QString& path);

// One window of a kind for the whole run: created on first use, kept while
// hidden, and forgotten when it is closed through its frame (it then deletes
// itself), so that the next use creates it again with its initial contents.
template <typename Window>
class WindowHolder {
 public:
  using Factory = std::function<Window*()>;

  explicit WindowHolder(Factory factory) : factory_(std::move(factory)) {}
  WindowHolder(const WindowHolder&) = delete;
  WindowHolder& operator=(const WindowHolder&) = delete;
  ~WindowHolder() { delete window_.data(); }

  // Creates the window when there is none. A closed window that still waits
  // for its deferred deletion goes first, so that two never stand at once.
  Window& Get() {
    if (Existing() == nullptr) {
      delete window_.data();
      window_ = factory_();
      window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    return *window_;
  }

  // The window, or null when it does not exist. A closed window has already
  // cleared the attribute and only waits for its deferred deletion; it no
  // longer counts.
  Window* Existing() const {
    return window_ && window_->testAttribute(Qt::WA_DeleteOnClose) ? window_.data() : nullptr;
  }

  void Show() { ShowModeless(&Get()); }
  void Hide() { Get().hide(); }

 private:
  Factory factory_;
  // Also a closed window until it is deleted, here if the program ends
  // before the event loop gets to it.
  QPointer<Window> window_;
};
