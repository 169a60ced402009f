/*
 * Runs the About dialog against an in-memory registry and a launcher that notes what it is told to
 * start. The fixture makes the dialog through a WindowHolder and watches it with a QPointer, which
 * turns null once the dialog is deleted; that is how the closing tests tell destruction from
 * hiding. Other tests read captions, geometry and pixels from child widgets found by object name,
 * or press the buttons and look at the messages and started paths that come back.
 */
#include "ui/frm_about.h"
#include "ui/window_system.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "sysinfo/sysinfo.h"
#include "tests/support/memory_registry.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/twips_layout.h"

namespace {

// Reports success for each start and keeps the paths in call order. These tests leave files empty,
// so FileExists answers false throughout.
class RecordingLauncher : public ProcessLauncher {
 public:
  bool FileExists(const std::string& path) override { return files.count(path) > 0; }
  bool StartProgram(const std::string& path) override {
    started.push_back(path);
    return true;
  }
  std::set<std::string> files;
  std::vector<std::string> started;
};

class FrmAboutTest : public testing::Test {
 protected:
  // Through a holder, as the main window keeps it: the holder has it
  // deleted when it closes.
  FrmAboutTest() : about_(&holder_.Get()) {}

  template <typename T>
  T* Child(const char* name) {
    return ::Child<T>(*about_, name);
  }

  // Runs the deletion a close asked for. An access key presses its button
  // at once and clicks it when the press animation ends, so the events run
  // until then.
  bool Destroyed() {
    // Qt holds deferred deletes back until control returns to an event loop, and no exec() runs in
    // these tests, so they are sent by hand on each poll. If the dialog is still there after
    // qWaitFor's default five seconds, the answer is false.
    return QTest::qWaitFor([this] {
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      return about_.isNull();
    });
  }

  QtApplication app_;
  MemoryRegistry registry_;
  RecordingLauncher launcher_;
  std::vector<std::string> messages_;
  // The factory passes registry_ and launcher_ on, so both must stay declared above holder_: they
  // are then built before it and destroyed after it.
  WindowHolder<FrmAbout> holder_{[this] {
    return new FrmAbout(registry_, launcher_,
                        [this](const std::string& m) { messages_.push_back(m); });
  }};
  // Must stay below holder_: members are built in declaration order, and the constructor fills
  // this one from holder_.Get().
  QPointer<FrmAbout> about_;
};

TEST_F(FrmAboutTest, LoadSetsCaptionTitleAndVersion) {
  EXPECT_EQ(about_->objectName(), "frmAbout");
  EXPECT_EQ(about_->windowTitle(), "About Velgora");
  EXPECT_EQ(Child<QLabel>("lblTitle")->text(), "Velgora");
  EXPECT_EQ(Child<QLabel>("lblVersion")->text(), "Version 1.0.4");
  EXPECT_EQ(Child<QPushButton>("cmdOK")->text(), "&OK");
  EXPECT_EQ(Child<QPushButton>("cmdSysInfo")->text(), "&System Info...");
  // One sentence naming the product and the event it serves, then a credit
  // line for its author.
  const QStringList description = Child<QLabel>("lblDescription")->text().split(QLatin1Char('\n'));
  ASSERT_EQ(description.size(), 2);
  for (const char* part : {"Velgora", "bottle-rocket event", "school science competition"}) {
    EXPECT_TRUE(description[0].contains(QLatin1String(part))) << part;
  }
  EXPECT_TRUE(description[0].endsWith(QLatin1Char('.')));
  EXPECT_TRUE(description[1].startsWith(QLatin1String("Written by ")))
      << description[1].toStdString();
  EXPECT_TRUE(Child<QLabel>("lblDescription")->wordWrap());
}

TEST_F(FrmAboutTest, ControlsSitAtTheirTwipsPositionsAndCaptionsFit) {
  const double scale = about_->property("layoutScale").toDouble();
  ASSERT_GE(scale, 1.0);
  // fits says whether the size hint's width must lie within the control. It is false for the
  // description, which wraps; there the height needed at the given width is checked instead,
  // further down.
  struct Place {
    const char* name;
    QRect twips;
    bool fits;
  };
  const Place places[] = {
      {"lblTitle", QRect(1050, 240, 3885, 480), true},
      {"lblVersion", QRect(1050, 780, 3885, 225), true},
      {"lblDescription", QRect(1050, 1125, 3885, 1170), false},
      {"cmdOK", QRect(4245, 2625, 1260, 345), true},
      {"cmdSysInfo", QRect(4260, 3075, 1245, 345), true},
  };
  for (const Place& place : places) {
    QWidget* control = Child<QWidget>(place.name);
    ASSERT_NE(control, nullptr);
    // A twip is 1/1440 inch, so the OK button's 1260 twips are 84 pixels at 96 dpi.
    EXPECT_EQ(control->geometry(), TwipsLayout::Pixels(place.twips, scale)) << place.name;
    if (place.fits) {
      EXPECT_LE(control->sizeHint().width(), control->width()) << place.name << " is cut off";
    }
  }
  QLabel* description = Child<QLabel>("lblDescription");
  EXPECT_LE(description->heightForWidth(description->width()), description->height());
  QWidget* icon = Child<QWidget>("picIcon");
  // The icon's place comes from its twips but its size does not: 540 twips would be 36 pixels at
  // 96 dpi, while the label takes the picture's 32.
  EXPECT_EQ(icon->pos(), TwipsLayout::Pixels(QRect(240, 240, 540, 540), scale).topLeft());
  EXPECT_EQ(icon->size(), QSize(32, 32)) << "sized to its picture";
  EXPECT_EQ(about_->size(),
            QSize(TwipsLayout::Pixels(5730, scale), TwipsLayout::Pixels(3555, scale)));
  EXPECT_EQ(about_->minimumSize(), about_->maximumSize()) << "not resizable";
  const QPoint corner = QGuiApplication::primaryScreen()->geometry().topLeft() + QPoint(156, 129);
  EXPECT_EQ(about_->geometry().topLeft(), corner);
  EXPECT_FALSE(Child<QLabel>("picIcon")->pixmap().isNull());
  EXPECT_FALSE(about_->windowIcon().isNull());
}

TEST_F(FrmAboutTest, EveryAboutCarriesTheSamePictures) {
  FrmAbout second(registry_, launcher_, [](const std::string&) {});
  // Fresh pictures for each window would get fresh cache keys, and the
  // window system's icon conversion would cache each of them anew.
  EXPECT_EQ(second.windowIcon().cacheKey(), about_->windowIcon().cacheKey());
  EXPECT_EQ(::Child<QLabel>(second, "picIcon")->pixmap().cacheKey(),
            Child<QLabel>("picIcon")->pixmap().cacheKey());
}

TEST_F(FrmAboutTest, EtchedSeparatorIsGreyOverWhite) {
  const double scale = about_->property("layoutScale").toDouble();
  // Two widgets share the object name Line1 and are told apart by their index property: 1 is the
  // grey line, 0 the white one.
  const QList<QWidget*> lines = about_->findChildren<QWidget*>("Line1");
  ASSERT_EQ(lines.size(), 2);
  QWidget* grey = nullptr;
  for (QWidget* line : lines) {
    const int index = line->property("index").toInt();
    if (index == 1) {
      grey = line;
      EXPECT_EQ(line->geometry().topLeft(),
                TwipsLayout::Pixels(QRect(90, 2445, 0, 0), scale).topLeft());
      EXPECT_EQ(line->height(), 1);
    } else {
      EXPECT_EQ(index, 0);
      EXPECT_EQ(line->x(), TwipsLayout::Pixels(105, scale));
      EXPECT_EQ(line->height(), 2);
    }
  }
  ASSERT_NE(grey, nullptr);
  for (QWidget* line : lines) {
    if (line != grey) {
      EXPECT_EQ(line->y(), grey->y() + 1) << "white right below grey";
      EXPECT_EQ(line->geometry().right(), grey->geometry().right());
    }
  }
  about_->show();
  const QImage image = about_->grab().toImage();
  // Fifty pixels in, because the white line starts 15 twips to the right of the grey one; at the
  // grey line's left end there would be no white beneath it. The rows read are the grey line's
  // single row and the two rows of the white.
  const int x = grey->x() + 50;
  const int y = grey->y();
  EXPECT_EQ(image.pixelColor(x, y), QColor(128, 128, 128));
  EXPECT_EQ(image.pixelColor(x, y + 1), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(x, y + 2), QColor(Qt::white));
}

TEST_F(FrmAboutTest, FrameHasOnlyACloseBox) {
  const Qt::WindowFlags flags = about_->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST_F(FrmAboutTest, OpensWithTheFocusOnOK) {
  about_->show();
  // focusWidget() answers even while the window is not active, so no ShowActive is needed here.
  EXPECT_EQ(about_->focusWidget(), Child<QPushButton>("cmdOK"));
}

struct CloseCase {
  const char* name;
  void (*close)(FrmAbout& about);
};

class FrmAboutCloseTest : public FrmAboutTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(FrmAboutCloseTest, ClosesAndIsDestroyed) {
  // Shortcuts work in the active window, and windowHandle() is null until the native window
  // exists, so the dialog is shown first.
  ASSERT_TRUE(ShowActive(about_));
  GetParam().close(*about_);
  EXPECT_TRUE(Destroyed()) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FrmAboutCloseTest,
    testing::Values(
        CloseCase{"Click(cmdOK)",
                  [](FrmAbout& a) {
                    QTest::mouseClick(a.findChild<QPushButton*>("cmdOK"), Qt::LeftButton);
                  }},
        CloseCase{"KeyClick(Enter)", [](FrmAbout& a) { QTest::keyClick(&a, Qt::Key_Return); }},
        CloseCase{"KeyClick(Esc)", [](FrmAbout& a) { QTest::keyClick(&a, Qt::Key_Escape); }},
        CloseCase{
            "KeyClick(Alt+O)",
            [](FrmAbout& a) { QTest::keyClick(a.windowHandle(), Qt::Key_O, Qt::AltModifier); }},
        CloseCase{"CloseBox", [](FrmAbout& a) { a.close(); }}),
    [](const testing::TestParamInfo<CloseCase>& info) {
      // googletest takes letters, digits and underscores in a parameter's name, so Click(cmdOK)
      // becomes Click_cmdOK_. The cast matters because isalnum is undefined for negative char
      // values.
      std::string name;
      for (const char c : std::string(info.param.name)) {
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      }
      return name;
    });

TEST_F(FrmAboutTest, SystemInfoWithoutEntriesShowsTheMessageAndStaysOpen) {
  about_->show();
  QTest::mouseClick(Child<QPushButton>("cmdSysInfo"), Qt::LeftButton);
  EXPECT_EQ(messages_, std::vector<std::string>{"System Information Is Unavailable At This Time"});
  // A close would have posted a deferred delete; delivering it now makes an unwanted close visible
  // as a null about_.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(about_.isNull());
  EXPECT_TRUE(about_->isVisible());
}

TEST_F(FrmAboutTest, EnterOnTheFocusedSystemInfoButtonStartsSystemInfo) {
  ASSERT_TRUE(ShowActive(about_));
  EXPECT_TRUE(Child<QPushButton>("cmdOK")->isDefault()) << "OK is drawn as the default button";
  QPushButton* sysInfo = Child<QPushButton>("cmdSysInfo");
  sysInfo->setFocus();
  // Return must press the focused button although OK is the default. The message shows that the
  // press arrived, and the surviving dialog that OK was not clicked as well.
  QTest::keyClick(sysInfo, Qt::Key_Return);
  EXPECT_EQ(messages_, std::vector<std::string>{"System Information Is Unavailable At This Time"});
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(about_.isNull()) << "Enter went to OK";
  EXPECT_TRUE(about_->isVisible());
  EXPECT_TRUE(Child<QPushButton>("cmdOK")->isDefault());
}

TEST_F(FrmAboutTest, SystemInfoStartsEntryOne) {
  registry_.SetValue(kHKeyLocalMachine, kSysInfoPathKey, "PATH", kRegSz, TextBytes("/usr/bin/x"));
  ASSERT_TRUE(ShowActive(about_));
  QTest::keyClick(about_->windowHandle(), Qt::Key_S, Qt::AltModifier);
  // The access key's click follows the press animation, so the start has to be waited for. files
  // is empty, so the path is started without FileExists having found it.
  EXPECT_TRUE(QTest::qWaitFor([this] { return !launcher_.started.empty(); }));
  EXPECT_EQ(launcher_.started, std::vector<std::string>{"/usr/bin/x"});
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FrmAboutTest, GetKeyValueAnswersTrueOrFalse) {
  registry_.SetValue(kHKeyLocalMachine, "K", "text", kRegSz, TextBytes("abc"));
  registry_.SetValue(kHKeyLocalMachine, "K", "empty", kRegSz, {});
  struct Case {
    const char* name;
    const char* value;
    bool answer;
    std::string keyVal;
  };
  const Case cases[] = {
      {"GetKeyValue(text)", "text", true, "abc"},
      {"GetKeyValue(missing)", "missing", false, ""},
      {"GetKeyValue(size 0)", "empty", false, ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand so that a failed read is seen to clear the string: a missing value and one
    // of size 0 both answer false and leave it empty.
    std::string keyVal = "before";
    EXPECT_EQ(about_->GetKeyValue(kHKeyLocalMachine, "K", c.value, keyVal), c.answer) << c.name;
    EXPECT_EQ(keyVal, c.keyVal) << c.name;
  }
  EXPECT_EQ(registry_.KeysOpen(), 0u);
}

}  // namespace
