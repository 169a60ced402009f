/*
 * Exercises the window helpers on real widgets: the layout in twips, frames, default and cancel
 * buttons, tab order, message boxes, modeless windows and the holder that creates a window on
 * demand. Layout tests place controls, call Apply() and then compare geometry with the scale it
 * returned, since that scale depends on the font in use. Keyboard tests first make their window
 * active, because focus and shortcuts work only there, and count clicks with signal spies
 * connected beforehand. The holder tests number the windows created, which tells a kept window
 * from a new one.
 */
#include "ui/window_system.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"

namespace {

class WindowSystemTest : public testing::Test {
 protected:
  QtApplication app_;
};

// At scale 1 each coordinate is divided by 15: (7200, 960, 1455, 375) gives (480, 64, 97, 25). All
// inputs are multiples of 15, so no result here depends on rounding.
TEST_F(WindowSystemTest, FifteenTwipsAreOnePixel) {
  struct Case {
    const char* call;
    QRect actual;
    QRect expected;
  };
  const Case cases[] = {
      {"Pixels((120, 360, 1935, 5895), 1)", TwipsLayout::Pixels(QRect(120, 360, 1935, 5895), 1),
       QRect(8, 24, 129, 393)},
      {"Pixels((7200, 960, 1455, 375), 1)", TwipsLayout::Pixels(QRect(7200, 960, 1455, 375), 1),
       QRect(480, 64, 97, 25)},
      {"Pixels((0, 15, 30, 45), 1)", TwipsLayout::Pixels(QRect(0, 15, 30, 45), 1),
       QRect(0, 1, 2, 3)},
      {"Pixels((2340, 1935, 9375, 6375), 1)", TwipsLayout::Pixels(QRect(2340, 1935, 9375, 6375), 1),
       QRect(156, 129, 625, 425)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.actual, c.expected) << c.call;
  }
  // The overload for a single length.
  EXPECT_EQ(TwipsLayout::Pixels(15, 1), 1);
}

TEST_F(WindowSystemTest, FramesSetTheirWindowFlags) {
  struct Case {
    const char* name;
    Frame frame;
    Qt::WindowType type;
    bool minimise;
  };
  const Case cases[] = {
      {"fixed single", Frame::kFixedSingle, Qt::Window, true},
      {"fixed dialog", Frame::kFixedDialog, Qt::Dialog, false},
      {"fixed tool window", Frame::kFixedToolWindow, Qt::Tool, false},
      {"resizable tool window", Frame::kResizableToolWindow, Qt::Tool, false},
  };
  for (const Case& c : cases) {
    QWidget window;
    SetFrame(&window, c.frame);
    const Qt::WindowFlags flags = window.windowFlags();
    // The window types share bits: Qt::Dialog and Qt::Tool both contain the bit of Qt::Window.
    // Only comparing the whole masked value tells them apart.
    EXPECT_EQ(flags & Qt::WindowType_Mask, c.type) << c.name;
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint)) << c.name;
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint)) << c.name;
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << c.name;
    EXPECT_EQ(flags.testFlag(Qt::WindowMinimizeButtonHint), c.minimise) << c.name;
  }
}

TEST_F(WindowSystemTest, ControlsArePlacedByTheirTwipsAndCaptionsFit) {
  QWidget window;
  TwipsLayout layout;
  // The numbers are left, top, width and height in twips; at scale 1 this label would lie at (56,
  // 40) and measure 65 by 17 pixels.
  QLabel* left =
      AddLabel(layout, &window, "lblPoint1", QStringLiteral("Current Point:"), 840, 600, 975, 255);
  QLabel* centre = AddLabel(layout, &window, "lblPercent", QStringLiteral("0%"), 120, 1320, 2775,
                            255, Align::kCentre);
  auto* box = PlaceControl(layout, new QLineEdit(&window), "txtBox", 120, 1800, 735, 375);
  // Apply() sizes the window and its controls together. It also stores the scale in the
  // layoutScale property, from which Placed() in ui_test_support.h works out expected positions.
  const double scale = layout.Apply(&window, QSize(3015, 2655));
  EXPECT_GE(scale, 1.0);
  EXPECT_EQ(window.property("layoutScale").toDouble(), scale);
  EXPECT_EQ(Child<QLabel>(window, "lblPoint1"), left);
  EXPECT_EQ(Child<QLineEdit>(window, "txtBox"), box);
  EXPECT_EQ(left->text(), "Current Point:");
  // Expected places are computed from the returned scale, not written as pixels, because a wide
  // font may push the scale above 1.
  EXPECT_EQ(left->geometry(), TwipsLayout::Pixels(QRect(840, 600, 975, 255), scale));
  EXPECT_EQ(box->geometry(), TwipsLayout::Pixels(QRect(120, 1800, 735, 375), scale));
  EXPECT_LE(left->sizeHint().width(), left->width()) << "the caption is not cut off";
  EXPECT_TRUE(left->alignment().testFlag(Qt::AlignLeft));
  EXPECT_TRUE(centre->alignment().testFlag(Qt::AlignHCenter));
  EXPECT_EQ(window.size(), TwipsLayout::Pixels(QRect(0, 0, 3015, 2655), scale).size());
}

TEST_F(WindowSystemTest, EscClicksTheCancelButtonAndEnterTheDefaultButton) {
  QWidget window;
  auto* ok = new QPushButton(QStringLiteral("&OK"), &window);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), &window);
  auto* field = new QLineEdit(&window);
  SetDefaultButton(&window, ok);
  SetCancelButton(&window, cancel);
  QSignalSpy okClicks(ok, &QPushButton::clicked);
  QSignalSpy cancelClicks(cancel, &QPushButton::clicked);
  ASSERT_TRUE(ShowActive(&window));
  field->setFocus();

  // The keys go to the text field, so the buttons must answer without having the focus.
  QTest::keyClick(field, Qt::Key_Escape);
  EXPECT_EQ(cancelClicks.count(), 1);
  EXPECT_EQ(okClicks.count(), 0);
  // Qt::Key_Return is the main key and Qt::Key_Enter the one on the keypad; each must click, which
  // makes two.
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Enter);
  EXPECT_EQ(okClicks.count(), 2);
  EXPECT_EQ(cancelClicks.count(), 1);
}

TEST_F(WindowSystemTest, AnAmpersandMakesTheAccessKey) {
  QWidget window;
  auto* button = new QPushButton(QStringLiteral("&Generate"), &window);
  new QLineEdit(&window);
  QSignalSpy clicks(button, &QPushButton::clicked);
  ASSERT_TRUE(ShowActive(&window));
  // Sent to the native window instead of a widget, so that Qt looks for a matching shortcut
  // itself. windowHandle() is null until the window has been created natively, which ShowActive()
  // sees to.
  QTest::keyClick(window.windowHandle(), Qt::Key_G, Qt::AltModifier);
  // An access key presses the button visibly and clicks when it comes up.
  EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks.count() == 1; }));
}

TEST_F(WindowSystemTest, TabFollowsTheGivenOrder) {
  QWidget window;
  auto* a = new QLineEdit(&window);
  auto* b = new QLineEdit(&window);
  auto* c = new QPushButton(&window);
  a->setObjectName("a");
  b->setObjectName("b");
  c->setObjectName("c");
  // Tab stops only at widgets whose policy includes Qt::TabFocus, as Qt::StrongFocus does.
  c->setFocusPolicy(Qt::StrongFocus);
  // The order is a ring: from c, three Tabs lead to a, to b and back to c.
  SetTabOrder({c, a, b});
  ASSERT_TRUE(ShowActive(&window));
  c->setFocus();
  std::vector<QString> visited;
  for (int i = 0; i < 3; ++i) {
    // Each key goes to the widget that has the focus at that moment, as the previous Tab may have
    // moved it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(visited, (std::vector<QString>{"a", "b", "c"}));
}

TEST_F(WindowSystemTest, MessageBoxIsModalWithTheTextOneOkAndNoIcon) {
  {
    // Must exist before the box is opened, because ShowMessageBox() returns only once the box is
    // closed. The answer's timer runs inside that call, makes these checks and clicks OK; its
    // destructor, at the end of the block, fails the test if no box came.
    const MessageBoxAnswer answer([](QMessageBox& box) {
      EXPECT_EQ(box.windowTitle(), "Velgora");
      EXPECT_EQ(box.text(), "Diameter Must Be Greater Than 0");
      EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
      EXPECT_EQ(box.standardButtons(), QMessageBox::Ok);
      EXPECT_TRUE(box.isModal());
    });
    ShowMessageBox("Diameter Must Be Greater Than 0");
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The serial number identifies a window reliably, where a new window might get the address of a
// deleted one.
class Counted : public QWidget {
 public:
  explicit Counted(int serial) : serial(serial) {}
  const int serial;
};

class WindowHolderTest : public WindowSystemTest {
 protected:
  // The factory uses created_, which is declared after the holder and so initialised later. This
  // works because the holder calls the factory on first use and not while it is being constructed.
  WindowHolder<Counted> holder_{[this] { return new Counted(++created_); }};
  int created_ = 0;
};

TEST_F(WindowHolderTest, CreatesTheWindowOnFirstUseOnly) {
  EXPECT_EQ(holder_.Existing(), nullptr);
  // Hiding counts as a use: it creates the window but leaves it invisible.
  holder_.Hide();
  ASSERT_NE(holder_.Existing(), nullptr);
  EXPECT_FALSE(holder_.Existing()->isVisible());
  holder_.Show();
  EXPECT_TRUE(holder_.Get().isVisible());
  holder_.Hide();
  EXPECT_FALSE(holder_.Get().isVisible());
  EXPECT_EQ(holder_.Get().serial, 1);
  EXPECT_EQ(created_, 1);
}

TEST_F(WindowHolderTest, AWindowClosedThroughItsFrameIsCreatedAfreshOnItsNextUse) {
  holder_.Show();
  // A QPointer turns null when its object is deleted, so it can be asked about the first window
  // after that window is gone.
  QPointer<Counted> first = &holder_.Get();
  EXPECT_TRUE(first->close());
  // The next use comes before the event loop has deleted the closed window.
  EXPECT_EQ(holder_.Existing(), nullptr);
  // Window 2 is made while window 1 still waits for its deletion, and merely getting it doesn't
  // show it.
  EXPECT_EQ(holder_.Get().serial, 2);
  EXPECT_FALSE(holder_.Get().isVisible());
  // Carries out the pending deletions at once, as no event loop is running; the null receiver
  // means those of all objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  // The late deletion of window 1 must not make the holder drop window 2.
  EXPECT_EQ(holder_.Get().serial, 2);
}

TEST_F(WindowHolderTest, HidingKeepsTheWindow) {
  holder_.Show();
  holder_.Get().setWindowTitle(QStringLiteral("kept"));
  holder_.Hide();
  // Had hiding scheduled a deletion, it would happen here, and the title and count below would
  // give it away.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(holder_.Existing(), nullptr);
  EXPECT_EQ(holder_.Get().windowTitle(), "kept");
  EXPECT_EQ(created_, 1);
}

TEST_F(WindowSystemTest, CaptionsThatDoNotFitScaleTheWholeWindow) {
  QWidget window;
  TwipsLayout layout;
  // 20 pixels wide at scale 1: no caption of this length fits.
  QLabel* wide = AddLabel(layout, &window, "lblWide",
                          QStringLiteral("A caption far wider than its place"), 120, 120, 300, 255);
  auto* button = PlaceControl(layout, new QPushButton(QStringLiteral("&OK"), &window), "cmdOK", 120,
                              600, 1215, 375);
  auto* box = PlaceControl(layout, new QLineEdit(&window), "txtBox", 1500, 600, 735, 375);
  const QRect wideTwips(120, 120, 300, 255);
  // The scale at which the caption's preferred width just fills its place: a caption 200 pixels
  // wide in 20 pixels would need scale 10.
  const double expected = double(wide->sizeHint().width()) / TwipsLayout::Pixels(300, 1);
  ASSERT_GT(expected, 1.0);

  const double scale = layout.Apply(&window, QSize(3000, 1200));

  // One scale serves the whole window, so the control in greatest need decides. The button's place
  // is 81 pixels wide at scale 1; the empty text box asks for nothing.
  EXPECT_DOUBLE_EQ(
      scale, std::max(expected, double(button->sizeHint().width()) / TwipsLayout::Pixels(1215, 1)));
  EXPECT_EQ(window.property("layoutScale").toDouble(), scale);
  EXPECT_EQ(wide->geometry(), TwipsLayout::Pixels(wideTwips, scale));
  // Converting the scaled width to whole pixels may lose a fraction, hence the one pixel allowed.
  EXPECT_LE(wide->sizeHint().width(), wide->width() + 1) << "the caption fits, within rounding";
  EXPECT_EQ(button->geometry(), TwipsLayout::Pixels(QRect(120, 600, 1215, 375), scale));
  EXPECT_EQ(box->geometry(), TwipsLayout::Pixels(QRect(1500, 600, 735, 375), scale));
  EXPECT_EQ(window.size(),
            QSize(TwipsLayout::Pixels(3000, scale), TwipsLayout::Pixels(1200, scale)));
  // Equal limits mean that the user can't resize the window.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
}

// Each control gets a place 20 pixels wide, yet the scale must stay 1. By kind, an empty text box
// and a label that can wrap make no demand; the button is exempt only through Fit::kNo.
TEST_F(WindowSystemTest, OnlyCaptionsThatMustFitScaleTheWindow) {
  struct Case {
    const char* name;
    std::function<QWidget*(QWidget*)> make;
    Fit fit;
  };
  // The factories below capture this by reference, so it has to outlive their calls in the loop.
  const QString wide = QStringLiteral("A caption far wider than its place");
  const Case cases[] = {
      {"an empty text box", [&](QWidget* p) { return new QLineEdit(p); }, Fit::kByKind},
      {"a word-wrapped label",
       [&](QWidget* p) {
         auto* label = new QLabel(wide, p);
         label->setWordWrap(true);
         return label;
       },
       Fit::kByKind},
      {"a button that need not fit", [&](QWidget* p) { return new QPushButton(wide, p); },
       Fit::kNo},
  };
  for (const Case& c : cases) {
    QWidget window;
    TwipsLayout layout;
    PlaceControl(layout, c.make(&window), "control", 120, 120, 300, 375, c.fit);
    EXPECT_EQ(layout.Apply(&window, QSize(600, 600)), 1.0) << c.name;
    // 600 twips at scale 1 are 40 pixels.
    EXPECT_EQ(window.size(), QSize(40, 40)) << c.name;
  }
}

TEST_F(WindowSystemTest, ATextBoxsStartingTextScalesTheWindowUntilItShowsWhole) {
  QWidget window;
  TwipsLayout layout;
  auto* box = PlaceControl(layout, new QLineEdit(QStringLiteral("178.67807263804"), &window),
                           "control", 120, 120, 300, 375);
  const double scale = layout.Apply(&window, QSize(600, 600));
  EXPECT_GT(scale, 1.0);
  // Equality, not just enough room: the window grows until the text fits and no further.
  EXPECT_EQ(box->width(), WholeTextWidth(box, box->text()));
}

TEST_F(WindowSystemTest, ShowModelessRestoresAMinimisedWindow) {
  struct Case {
    const char* name;
    bool hiddenAfterwards;
  };
  // Hiding a minimised window keeps its minimised state, so showing it again isn't enough to
  // restore it; the second case covers that.
  const Case cases[] = {{"minimised", false}, {"minimised, then hidden", true}};
  for (const Case& c : cases) {
    QWidget window;
    ShowModeless(&window);
    window.showMinimized();
    // The window system may report the new state later, so the test waits for it before going on.
    ASSERT_TRUE(QTest::qWaitFor([&window] { return window.isMinimized(); })) << c.name;
    if (c.hiddenAfterwards) {
      window.hide();
    }
    ShowModeless(&window);
    EXPECT_TRUE(window.isVisible()) << c.name;
    EXPECT_FALSE(window.isMinimized()) << c.name;
  }
}

TEST_F(WindowSystemTest, EnterOnAFocusedButtonClicksThatButton) {
  QWidget window;
  auto* ok = new QPushButton(QStringLiteral("&OK"), &window);
  auto* other = new QPushButton(QStringLiteral("&Other"), &window);
  // A QPushButton answers Enter itself when it is an auto-default button, which is off by default
  // outside a QDialog.
  other->setAutoDefault(true);
  auto* field = new QLineEdit(&window);
  SetDefaultButton(&window, ok);
  QSignalSpy okClicks(ok, &QPushButton::clicked);
  QSignalSpy otherClicks(other, &QPushButton::clicked);
  ASSERT_TRUE(ShowActive(&window));
  EXPECT_TRUE(ok->isDefault()) << "drawn as the default button";

  // With the focus on the other button, Enter belongs to it and must not reach the default button
  // as well; from the text field it goes to the default button.
  other->setFocus();
  QTest::keyClick(other, Qt::Key_Return);
  EXPECT_EQ(otherClicks.count(), 1);
  EXPECT_EQ(okClicks.count(), 0);
  field->setFocus();
  QTest::keyClick(field, Qt::Key_Return);
  EXPECT_EQ(okClicks.count(), 1);
  EXPECT_EQ(otherClicks.count(), 1);
}

TEST_F(WindowSystemTest, ShowModelessReturnsAtOnceAndLeavesOtherWindowsUsable) {
  QWidget main;
  QWidget other;
  // Nothing here would close a blocking window, so reaching the next line already shows that the
  // call returns.
  ShowModeless(&main);
  ShowModeless(&other);
  EXPECT_TRUE(main.isVisible());
  EXPECT_TRUE(other.isVisible());
  EXPECT_EQ(other.windowModality(), Qt::NonModal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
