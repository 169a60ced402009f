/*
 * Drives the main window as a user would, with clicks, keys and typed text, and checks its layout,
 * its record of the design, the windows it opens and the ways it ends. The fixture builds one
 * window on test doubles whose callbacks collect messages and count endings, so most tests read
 * those two after an action. A click on Generate carries the whole run inside it, so a test that
 * must act during a run queues a step before the click. Where the real ending matters, a child
 * process runs the window without the counting callback and its exit status and error output are
 * judged.
 */
#include "ui/frm_main.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#ifndef VELGORA_SANITIZE
#include <malloc.h>
#endif

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "reports/material_calculator.h"
#include "tests/support/design_inputs.h"
#include "tests/support/memory_registry.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/twips_layout.h"

namespace {

// Goes through the application's top-level widgets, hidden ones included, and gives the first with
// this object name. nullptr means that no such window exists, which is a different answer from one
// that is merely hidden.
QWidget* TopLevel(const char* name) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == QLatin1String(name)) {
      return widget;
    }
  }
  return nullptr;
}

// False both for a window that was never made and for one that is hidden. A test that must tell
// the two apart asks TopLevel instead.
bool Shown(const char* name) {
  QWidget* window = TopLevel(name);
  return window != nullptr && window->isVisible();
}

// Counts hidden windows too, so a second copy that was made but never shown is still found.
// TopLevel would stop at the first and miss it.
int CountTopLevel(const char* name) {
  int count = 0;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    count += widget->objectName() == QLatin1String(name) ? 1 : 0;
  }
  return count;
}

// Runs a step inside the next delivery of events, which during a generation
// is one of the run's hand-overs to the window system.
void DuringRun(std::function<void()> step) {
  // A queued call does not run here but when events are next delivered, so it must be posted
  // before the click that starts the run. What the step captures by reference has to live until
  // then.
  QMetaObject::invokeMethod(qApp, std::move(step), Qt::QueuedConnection);
}

// Members are built in the order declared and destroyed in reverse. The application object must
// exist before a widget does, and main_ stands last so that it goes first, while the registry, the
// launcher and the variables its callbacks write to are still there.
class FrmMainTest : public testing::Test {
 protected:
  // The last callback only counts, so the process lives on after the window's close and the test
  // can look at ends_. CloseDuringARun leaves that argument out to get the real ending.
  FrmMainTest()
      : main_(
            registry_, launcher_, [this](const std::string& m) { messages_.push_back(m); },
            [this] { ++ends_; }) {}

  // The leading :: is needed: inside the class the plain name finds this one-argument member first
  // and hides the free function that takes the window.
  template <typename T>
  T* Child(const char* name) {
    return ::Child<T>(main_, name);
  }

  void Type(const char* field, const char* text) {
    Retype(Child<QLineEdit>(field), QString::fromLatin1(text));
  }

  // The run is over when this returns; the tests read the record and the windows on the very next
  // line. Anything to be seen or done in mid-run goes through DuringRun beforehand.
  void ClickGenerate() { QTest::mouseClick(Child<QPushButton>("cmdGenerate"), Qt::LeftButton); }

  QtApplication app_;
  // The point unless a test says otherwise; before main_, which reads it.
  ScopedQtLocale locale_{QLocale::c()};
  MemoryRegistry registry_;
  NoLauncher launcher_;
  std::vector<std::string> messages_;
  int ends_ = 0;
  FrmMain main_;
};

TEST_F(FrmMainTest, OpensWithTheDefaults) {
  EXPECT_EQ(main_.objectName(), "frmMain");
  EXPECT_EQ(main_.windowTitle(), "Velgora");
  EXPECT_FALSE(main_.windowIcon().isNull());
  struct Field {
    const char* name;
    const char* text;
  };
  const Field fields[] = {{"txtDiameter", "100"}, {"txtHeight", "50"}, {"txtOverhang", "10"},
                          {"txtPanels", "8"},     {"txtPoints", "10"}, {"txtPrecision", "3"}};
  for (const Field& field : fields) {
    EXPECT_EQ(Child<QLineEdit>(field.name)->text(), field.text) << field.name;
  }
  QComboBox* algorithm = Child<QComboBox>("cboAlgorithm");
  // Asserted, since the item checks below mean nothing on a list of another length.
  ASSERT_EQ(algorithm->count(), 2);
  EXPECT_FALSE(algorithm->isEditable());
  EXPECT_EQ(algorithm->itemText(0), "Angle Repetition (3/99)");
  EXPECT_EQ(algorithm->itemText(1), "Tangent Points (10/99)");
  // Each item carries a number as its data besides its caption. Here the numbers equal the rows, 0
  // and 1.
  EXPECT_EQ(algorithm->itemData(0).toInt(), 0);
  EXPECT_EQ(algorithm->itemData(1).toInt(), 1);
  EXPECT_EQ(algorithm->currentIndex(), 1);
  EXPECT_EQ(algorithm->currentText(), "Tangent Points (10/99)");
  // Qt reports a focus widget only while one of the application's windows is active, so the window
  // is shown and activated before the focus is asked for.
  ASSERT_TRUE(ShowActive(&main_));
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>("txtDiameter"));
}

TEST(TwipsLayoutTest, FifteenTwipsArePixel) {
  struct Case {
    const char* name;
    QRect twips;
    double scale;
    QRect pixels;
  };
  const Case cases[] = {
      {"Pixels(txtDiameter, 1)", QRect(1560, 120, 735, 375), 1, QRect(104, 8, 49, 25)},
      {"Pixels(cboAlgorithm, 1)", QRect(960, 3000, 1815, 315), 1, QRect(64, 200, 121, 21)},
      {"Pixels(cmdGenerate, 1.5)", QRect(120, 3600, 2655, 375), 1.5, QRect(12, 360, 266, 38)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TwipsLayout::Pixels(c.twips, c.scale), c.pixels) << c.name;
  }
}

TEST_F(FrmMainTest, ControlsSitAtTheirTwipsPositionsAndCaptionsFit) {
  // The window says which scale it laid itself out with, so the expected rectangles fit whatever
  // screen the test runs on.
  const double scale = main_.property("layoutScale").toDouble();
  ASSERT_GE(scale, 1.0);
  struct Place {
    const char* name;
    const char* caption;
    QRect twips;
  };
  // A null caption marks a text field: only its place is checked. The empty one of cboAlgorithm
  // keeps the width check but compares no text, because the control is neither a label nor a
  // button.
  const Place places[] = {
      {"lblDiameter1", "Diameter:", QRect(120, 240, 735, 255)},
      {"txtDiameter", nullptr, QRect(1560, 120, 735, 375)},
      {"lblDiameter2", "cm", QRect(2400, 240, 375, 255)},
      {"lblHeight1", "Height:", QRect(120, 720, 615, 255)},
      {"txtHeight", nullptr, QRect(1560, 600, 735, 375)},
      {"lblHeight2", "cm", QRect(2400, 720, 375, 255)},
      {"lblOverhang1", "Bottom Overhang:", QRect(120, 1200, 1335, 255)},
      {"txtOverhang", nullptr, QRect(1560, 1080, 735, 375)},
      {"lblOverhang2", "cm", QRect(2400, 1200, 375, 255)},
      {"lblPanels", "# of Panels:", QRect(120, 1680, 975, 255)},
      {"txtPanels", nullptr, QRect(1560, 1560, 735, 375)},
      {"lblPoints", "Calculated Points:", QRect(120, 2160, 1335, 255)},
      {"txtPoints", nullptr, QRect(1560, 2040, 735, 375)},
      {"lblPrecision", "Precision Factor:", QRect(120, 2640, 1215, 255)},
      {"txtPrecision", nullptr, QRect(1560, 2520, 735, 375)},
      {"lblAlgorithm", "Algorithm:", QRect(120, 3120, 735, 255)},
      {"cboAlgorithm", "", QRect(960, 3000, 1815, 315)},
      {"cmdGenerate", "&Generate", QRect(120, 3600, 2655, 375)},
      {"cmdAbout", "&About...", QRect(120, 4080, 1215, 375)},
      {"cmdClose", "&Close", QRect(1560, 4080, 1215, 375)},
  };
  for (const Place& place : places) {
    QWidget* control = Child<QWidget>(place.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->geometry(), TwipsLayout::Pixels(place.twips, scale)) << place.name;
    if (place.caption == nullptr) {
      continue;
    }
    // The size hint is the room the control asks for with its present font and text, so a hint
    // wider than the control means a clipped caption.
    EXPECT_LE(control->sizeHint().width(), control->width()) << place.name << " is cut off";
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), place.caption) << place.name;
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text(), place.caption) << place.name;
      // In a dialog, Enter presses a default or auto-default button. With neither set, Enter in a
      // field has no button to press, which EnterDoesNotGenerate tries with real keys.
      EXPECT_FALSE(button->isDefault()) << place.name;
      EXPECT_FALSE(button->autoDefault()) << place.name;
    }
  }
  // The client area: the window below its menu bar.
  ASSERT_NE(main_.ClientArea(), nullptr);
  // At scale 1 this is 2910 / 15 = 194 by 4560 / 15 = 304 pixels. The shared bottom right corner
  // checked next leaves the menu bar's height above the area, whatever that height is.
  EXPECT_EQ(main_.ClientArea()->size(),
            QSize(TwipsLayout::Pixels(2910, scale), TwipsLayout::Pixels(4560, scale)));
  EXPECT_EQ(main_.ClientArea()->geometry().bottomRight(), main_.rect().bottomRight());
  // Equal smallest and largest sizes are what fixes the size of a Qt window.
  EXPECT_EQ(main_.minimumSize(), main_.maximumSize()) << "not resizable";
  const Qt::WindowFlags flags = main_.windowFlags();
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_F(FrmMainTest, TabMovesTheFocusInItsOrder) {
  ASSERT_TRUE(ShowActive(&main_));
  // The order is not the one on the screen: the panels come before the overhang. The first name is
  // repeated at the end to show that Tab goes round after ten controls.
  const char* const order[] = {"txtDiameter", "txtHeight",    "txtPanels",    "cmdGenerate",
                               "txtOverhang", "txtPoints",    "txtPrecision", "cmdClose",
                               "cmdAbout",    "cboAlgorithm", "txtDiameter"};
  for (const char* name : order) {
    // Guards the line below, which would otherwise follow a null pointer if the focus had left the
    // window.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
}

// The list's popup is a window of its own: Esc there closes the list, and
// only an Esc in the main window itself ends the program.
TEST_F(FrmMainTest, EscOnTheOpenAlgorithmListOnlyClosesTheList) {
  ASSERT_TRUE(ShowActive(&main_));
  QComboBox* algorithm = Child<QComboBox>("cboAlgorithm");
  algorithm->setFocus();
  algorithm->showPopup();
  // The popup may appear only after further events, so the test waits for it instead of reading it
  // at once.
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
  QWidget* list = QApplication::activePopupWidget();
  ASSERT_NE(list->windowHandle(), nullptr);

  // The key goes to the popup's own native window, the one that would receive it from the
  // keyboard, and not to the main window behind it.
  QTest::keyClick(list->windowHandle(), Qt::Key_Escape);

  EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
  EXPECT_EQ(ends_, 0) << "Esc on the open list ended the program";
  EXPECT_EQ(algorithm->currentIndex(), 1);
  // The popup had the keyboard, so the main window is made active again before it gets its own
  // Esc. Without this second half the test would also pass if Esc never worked at all.
  ASSERT_TRUE(ShowActive(&main_));
  QTest::keyClick(main_.windowHandle(), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([this] { return ends_ > 0; }));
}

TEST_F(FrmMainTest, EnterDoesNotGenerate) {
  ASSERT_TRUE(ShowActive(&main_));
  // Qt has two codes here: Key_Return for the main key and Key_Enter for the one on the number
  // pad. Both are tried.
  QTest::keyClick(Child<QLineEdit>("txtDiameter"), Qt::Key_Return);
  QTest::keyClick(Child<QLineEdit>("txtPrecision"), Qt::Key_Enter);
  QCoreApplication::processEvents();
  // The record still holds no points; a run with the defaults would have left 10. The progress
  // window must not even exist, hidden or not.
  EXPECT_EQ(main_.Record().nPoints, 0);
  EXPECT_EQ(TopLevel("frmProgress"), nullptr);
  EXPECT_EQ(ends_, 0);
}

// The name becomes part of the test's name, so it keeps to letters, digits and underscores. A
// plain function pointer is enough because the lambdas capture nothing.
struct CloseCase {
  const char* name;
  void (*close)(FrmMain& main);
};

class FrmMainCloseTest : public FrmMainTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(FrmMainCloseTest, EndsTheProgram) {
  ASSERT_TRUE(ShowActive(&main_));
  GetParam().close(main_);
  // Waits for the first ending, since some ways of closing may need more events, then asks for
  // exactly one: a close that reported twice by then would fail.
  EXPECT_TRUE(QTest::qWaitFor([this] { return ends_ > 0; })) << GetParam().name;
  EXPECT_EQ(ends_, 1) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FrmMainCloseTest,
    testing::Values(CloseCase{"Click_cmdClose",
                              [](FrmMain& m) {
                                QTest::mouseClick(m.findChild<QPushButton*>("cmdClose"),
                                                  Qt::LeftButton);
                              }},
                    CloseCase{"AltC",
                              [](FrmMain& m) {
                                // Alt+C is the mnemonic that the ampersand in the caption "&Close"
                                // gives the button.
                                QTest::keyClick(m.windowHandle(), Qt::Key_C, Qt::AltModifier);
                              }},
                    CloseCase{
                        "EscInAField",
                        [](FrmMain& m) { QTest::keyClick(m.windowHandle(), Qt::Key_Escape); }},
                    CloseCase{"CloseBox", [](FrmMain& m) { m.close(); }}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(FrmMainTest, GenerateWithTheDefaultsShowsProgressThenResults) {
  main_.show();
  // Starts as false, so a queued step that was never delivered fails the test as surely as a
  // hidden progress window.
  bool progressShownDuringRun = false;
  DuringRun([&] { progressShownDuringRun = Shown("frmProgress"); });

  ClickGenerate();

  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(progressShownDuringRun);
  EXPECT_FALSE(Shown("frmProgress"));
  EXPECT_TRUE(Shown("frmResults"));
  const DesignRecord& record = main_.Record();
  EXPECT_FALSE(record.bCancel);
  EXPECT_EQ(record.nPoints, 10);
  EXPECT_EQ(record.nPanels, 8);
  EXPECT_EQ(record.dDiameter, 100);
  EXPECT_EQ(record.dHeight, 50);
  EXPECT_EQ(record.dOverhang, 10);
  EXPECT_EQ(record.dPrecisionFactor, 3);
  ASSERT_EQ(record.dPointArrayX.size(), 10u);
  // The last of the ten points is the apex: x is 0 and y is the height, 50.
  EXPECT_EQ(record.dPointArrayX[9], 0);
  EXPECT_EQ(record.dPointArrayY[9], 50);
  EXPECT_GT(record.dPanelSurfaceArea, 0);
}

TEST_F(FrmMainTest, GenerateWithAngleRepetitionChosenRunsItAndNamesItInTheAnalysis) {
  ASSERT_TRUE(ShowActive(&main_));
  auto* algorithm = Child<QComboBox>("cboAlgorithm");
  ASSERT_EQ(algorithm->currentIndex(), 1);
  // Up from Tangent Points, as a person would choose the list's first item.
  algorithm->setFocus();
  // A real key press, so that the choice travels the same way as a user's and not through a
  // setter.
  QTest::keyClick(algorithm, Qt::Key_Up);
  ASSERT_EQ(algorithm->currentText(), "Angle Repetition (3/99)");

  ClickGenerate();

  EXPECT_TRUE(messages_.empty());
  ASSERT_TRUE(Shown("frmResults"));
  // Both designs are generated directly with the same defaults and differ only in the algorithm.
  // The window must match the first exactly and differ from the second, or the chosen item would
  // have had no effect.
  DesignRecord expected;
  GenerateDesign(expected, DesignInputs{.algorithm = kAngleRepetition});
  DesignRecord tangent;
  GenerateDesign(tangent, DesignInputs{.algorithm = kTangentPoints});
  const DesignRecord& record = main_.Record();
  EXPECT_EQ(record.dPointArrayX, expected.dPointArrayX);
  EXPECT_EQ(record.dPointArrayY, expected.dPointArrayY);
  EXPECT_EQ(record.dPercentError, expected.dPercentError);
  EXPECT_NE(record.dPointArrayX, tangent.dPointArrayX);
  // Angle Repetition's points lie on the ellipse itself.
  for (std::size_t i = 0; i < record.dPointArrayX.size(); ++i) {
    // Half the diameter of 100 and the height are both 50, so dividing by 50 turns the ellipse
    // into the unit circle, where x * x + y * y is 1.
    const double x = record.dPointArrayX[i] / 50;
    const double y = record.dPointArrayY[i] / 50;
    EXPECT_NEAR(x * x + y * y, 1, 1e-12) << i;
  }
  auto* analysis = main_.Results()->findChild<QPlainTextEdit*>(QStringLiteral("txtAnalysis"));
  ASSERT_NE(analysis, nullptr);
  // Split into lines so that the caption must be a whole line of the text and not a part of a
  // longer one.
  EXPECT_TRUE(analysis->toPlainText()
                  .split(QLatin1Char('\n'))
                  .contains(QStringLiteral("Algorithm: Angle Repetition (3/99)")));
}

// 8.9 must give 8, where rounding to nearest gives 9. 10.5 must give 10, where rounding halves up
// gives 11.
TEST_F(FrmMainTest, CountsAreRoundedDown) {
  Type("txtPanels", "8.9");
  Type("txtPoints", "10.5");
  ClickGenerate();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(main_.Record().nPanels, 8);
  EXPECT_EQ(main_.Record().nPoints, 10);
}

TEST(ScopedQtLocaleTest, PutsBackThePreviousDefault) {
  const QLocale before;
  {
    // Two nested changes: the inner one must put back German, not the locale the test started
    // with. QLocale() without arguments is the current default, so its decimal point shows which
    // is in force.
    const ScopedQtLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(QLocale().decimalPoint(), ",");
    {
      const ScopedQtLocale c(QLocale::c());
      EXPECT_EQ(QLocale().decimalPoint(), ".");
    }
    EXPECT_EQ(QLocale().decimalPoint(), ",");
  }
  EXPECT_EQ(QLocale(), before);
}

TEST_F(FrmMainTest, TextsAreReadInTheUsersLocale) {
  // The fixture built the window under the C locale and the default changes only now, so the
  // entries are read with the locale in force at Generate, not the one at the window's opening.
  const ScopedQtLocale german(QLocale(QLocale::German, QLocale::Germany));
  Type("txtPrecision", "2,5");
  Type("txtDiameter", "100,5");
  ClickGenerate();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(main_.Record().dPrecisionFactor, 2.5);
  EXPECT_EQ(main_.Record().dDiameter, 100.5);
}

TEST_F(FrmMainTest, TheFirstResultsShowTheMaterialInACommaLocale) {
  const ScopedQtLocale german(QLocale(QLocale::German, QLocale::Germany));
  ClickGenerate();
  ASSERT_TRUE(messages_.empty());
  QWidget* results = TopLevel("frmResults");
  ASSERT_NE(results, nullptr);
  EXPECT_EQ(::Child<QLineEdit>(*results, "txtThickness")->text(), "0,01");
  EXPECT_EQ(::Child<QLineEdit>(*results, "txtDensity")->text(), "0,1");
  // The expected texts come from the same calculation given the comma texts and a comma separator.
  // The volume is asserted not to be empty, since two empty texts would agree as well.
  const MaterialTexts material = CalculateMaterial(main_.Record(), "0,01", "0,1", {","});
  ASSERT_FALSE(material.volume.empty());
  EXPECT_EQ(::Child<QLineEdit>(*results, "txtVolume")->text().toStdString(), material.volume);
  EXPECT_EQ(::Child<QLineEdit>(*results, "txtMass")->text().toStdString(), material.mass);
}

// The message is compared whole, so its wording and its double spaces count.
struct RefusedCase {
  const char* name;
  std::vector<std::pair<const char*, const char*>> typed;
  std::string message;
};

class FrmMainRefusedTest : public FrmMainTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(FrmMainRefusedTest, ShowsOneMessageAndChangesNothing) {
  main_.show();
  ClickGenerate();
  ASSERT_TRUE(Shown("frmResults"));
  // A copy, because the record itself is what the second click might change.
  const std::vector<double> profileX = main_.Record().dPointArrayX;
  for (const auto& [field, text] : GetParam().typed) {
    Type(field, text);
  }

  ClickGenerate();

  // Exactly one message, even for a case with two doubtful entries. The record must keep the first
  // run's numbers, not the refused ones.
  EXPECT_EQ(messages_, std::vector<std::string>{GetParam().message});
  EXPECT_TRUE(Shown("frmResults")) << "a refused input leaves the results shown";
  EXPECT_EQ(main_.Record().dPointArrayX, profileX);
  EXPECT_EQ(main_.Record().nPoints, 10);
  EXPECT_EQ(main_.Record().dDiameter, 100);
}

// With diameter and height both zero, only the diameter is named. 2.9 points are refused since
// counts are rounded down, here to 2, one below the least allowed.
INSTANTIATE_TEST_SUITE_P(
    Inputs, FrmMainRefusedTest,
    testing::Values(
        RefusedCase{"DiameterAndHeightZero",
                    {{"txtDiameter", "0"}, {"txtHeight", "0"}},
                    "The parachute cannot be generated because the diameter must be greater "
                    "than zero."},
        RefusedCase{"TwoPanelsAndALongOverhang",
                    {{"txtPanels", "2"}, {"txtOverhang", "1000"}},
                    "The parachute cannot be generated because there must be at least three "
                    "panels."},
        RefusedCase{"PrecisionEleven",
                    {{"txtPrecision", "11"}},
                    "The parachute cannot be generated because the precision factor is not "
                    "valid.  Valid precision factors range from 0.0 to 10.0."},
        RefusedCase{"TwoPoints",
                    {{"txtPoints", "2.9"}},
                    "The parachute cannot be generated because at least three points must be "
                    "calculated."}),
    [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(FrmMainTest, CancelDuringASlowRunLeavesTheResultsHidden) {
  main_.show();
  ClickGenerate();
  ASSERT_TRUE(Shown("frmResults"));
  // Nine million steps: long enough to be cancelled at its first hand-over,
  // short enough to end by itself in well under a second if no cancel came.
  Type("txtPrecision", "6");
  bool resultsHiddenDuringRun = false;
  // Queued after the first run has ended, so it lands in the second. The results must already be
  // hidden then, and the click on Cancel is handled inside the run's own delivery of events.
  DuringRun([&] {
    resultsHiddenDuringRun = !Shown("frmResults");
    QWidget* progress = TopLevel("frmProgress");
    ASSERT_NE(progress, nullptr);
    QTest::mouseClick(progress->findChild<QPushButton*>("cmdCancel"), Qt::LeftButton);
  });

  ClickGenerate();

  EXPECT_TRUE(resultsHiddenDuringRun);
  EXPECT_TRUE(main_.Record().bCancel);
  EXPECT_FALSE(Shown("frmProgress"));
  EXPECT_FALSE(Shown("frmResults"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FrmMainTest, SecondGenerateDuringARunDoesNothing) {
  main_.show();
  DuringRun([&] {
    // The field accepts the text in mid-run, but the nested click must start nothing: the record
    // ends with the 10 points the outer run began with, not 20.
    Type("txtPoints", "20");
    ClickGenerate();
  });

  ClickGenerate();

  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(main_.Record().nPoints, 10);
  ASSERT_EQ(main_.Record().dPointArrayX.size(), 10u);
  EXPECT_EQ(main_.Record().dPointArrayY[9], 50);
  EXPECT_TRUE(Shown("frmResults"));
  EXPECT_EQ(Child<QLineEdit>("txtPoints")->text(), "20") << "the next Generate uses it";
}

TEST_F(FrmMainTest, AboutTwiceGivesOneWindow) {
  ASSERT_TRUE(ShowActive(&main_));
  QTest::mouseClick(Child<QPushButton>("cmdAbout"), Qt::LeftButton);
  QTest::mouseClick(Child<QPushButton>("cmdAbout"), Qt::LeftButton);
  EXPECT_EQ(CountTopLevel("frmAbout"), 1);
  ASSERT_NE(main_.About(), nullptr);
  EXPECT_TRUE(main_.About()->isVisible());
  EXPECT_TRUE(main_.isEnabled()) << "modeless: the main window stays usable";

  main_.About()->close();
  // processEvents leaves deferred deletions alone outside a running event loop, so the closed
  // window's deletion is sent by hand. Until then it would still be counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(CountTopLevel("frmAbout"), 0);
  QTest::mouseClick(Child<QPushButton>("cmdAbout"), Qt::LeftButton);
  EXPECT_EQ(CountTopLevel("frmAbout"), 1) << "made afresh after a close";
}

#ifdef VELGORA_SANITIZE
// AddressSanitizer's allocator; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Bytes of heap in use, as the allocator counts them.
int64_t HeapInUse() {
#ifdef VELGORA_SANITIZE
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#elif defined(_WIN32)
  // The one test that reads this is skipped on Windows, so the value is never compared.
  return 0;
#else
  // Signed, so that a heap that has shrunk between two readings gives a negative difference and
  // not a huge one.
  return static_cast<int64_t>(mallinfo2().uordblks);
#endif
}

TEST_F(FrmMainTest, OpeningAndClosingAboutLeavesNothingBehind) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows' C runtime counts no heap in use, as mallinfo2 does";
#endif
  ASSERT_TRUE(ShowActive(&main_));
  // An ASSERT inside the lambda leaves only the lambda, not the test. The measuring loop therefore
  // looks at HasFatalFailure and stops at the first broken cycle.
  const auto openAndClose = [this] {
    QTest::mouseClick(Child<QPushButton>("cmdAbout"), Qt::LeftButton);
    FrmAbout* about = main_.About();
    ASSERT_NE(about, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    // The X11 window system turns the window's icon into its own format
    // through QIcon::pixmap each time a window is shown; offscreen does not,
    // so do it here.
    const QIcon icon = about->windowIcon();
    for (const QSize& size : icon.availableSizes()) {
      EXPECT_FALSE(icon.pixmap(size).isNull());
    }
    QTest::mouseClick(::Child<QPushButton>(*about, "cmdOK"), Qt::LeftButton);
    // As the event loop would between two clicks: the deletion, then what
    // the window system reported meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(main_.About(), nullptr);
  };
  // The first cycles fill the toolkit's caches of fonts, styles and the like.
  for (int cycle = 0; cycle < 50; ++cycle) {
    openAndClose();
  }
  const qsizetype widgets = QApplication::allWidgets().size();
  const int64_t heap = HeapInUse();
  // 300 cycles losing 6.4 KB each would add about 1.9 MB against a limit of 307,200 bytes, while
  // 0.15 KB each comes to about 45 KB. The real loss and the tolerated one are thus far apart.
  constexpr int kCycles = 300;
  for (int cycle = 0; cycle < kCycles && !HasFatalFailure(); ++cycle) {
    openAndClose();
  }
  EXPECT_EQ(QApplication::allWidgets().size(), widgets);
  // Each cycle used to leave its icon's pictures behind, about 6.4 KB. The
  // allowance is for the allocator's and the window system's own records
  // (libX11 keeps about 0.15 KB a window).
  EXPECT_LT(HeapInUse() - heap, int64_t{kCycles} * 1024)
      << "bytes left behind by " << kCycles << " cycles";
}

// The program's own ending, in a child process: closing the main window in the
// middle of a run ends the process there, with no step of the run after it.
void CloseDuringARun() {
  QtApplication app;
  MemoryRegistry registry;
  NoLauncher launcher;
  // No fourth argument, so a close ends the process in the program's own way and not by counting
  // as in the fixture.
  FrmMain main(registry, launcher, [](const std::string&) {});
  main.show();
  // A run short enough that a close which failed to end it shows at once.
  DuringRun([&] { main.close(); });
  QTest::mouseClick(main.findChild<QPushButton*>("cmdGenerate"), Qt::LeftButton);
  // Printed only if the click came back, that is, if the close did not end the process. The death
  // test looks for this text.
  std::fputs("the run returned\n", stderr);
}

#ifdef VELGORA_SANITIZE
// Memory that nothing points to any more, several blocks so that no stray
// copy of a pointer in a register keeps all of them reachable.
[[gnu::noinline]] void LoseMemory() {
  for (int block = 0; block < 16; ++block) {
    // The write through a volatile pointer keeps the compiler from dropping an allocation that
    // nobody uses.
    volatile char* lost = new char[48];
    lost[0] = 1;
  }
}

void LeakThenClose() {
  QtApplication app;
  MemoryRegistry registry;
  NoLauncher launcher;
  FrmMain main(registry, launcher, [](const std::string&) {});
  main.show();
  // The blocks are lost before the close, so they are already unreachable when the ending looks
  // for leaks.
  LoseMemory();
  main.close();
  std::fputs("the close returned\n", stderr);
}
#endif

TEST(FrmMainEndTest, ALeakShowsInTheExitStatusOfTheSanitizerBuild) {
#ifndef VELGORA_SANITIZE
  GTEST_SKIP() << "only the sanitizer build checks for leaks as the program ends";
#else
  // In this style the child starts the test program anew and runs up to this statement, instead of
  // forking a process that may already have threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(LeakThenClose(), testing::ExitedWithCode(FrmMain::kLeaksFoundStatus),
              testing::AllOf(testing::HasSubstr("LeakSanitizer"),
                             testing::Not(testing::HasSubstr("the close returned"))));
#endif
}

TEST(FrmMainEndTest, ClosingDuringARunEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The statement runs only in the child, so the parent never creates the application object.
  // Status 0 alone would not do: the missing text proves that the run did not go on to its end.
  EXPECT_EXIT(CloseDuringARun(), testing::ExitedWithCode(0),
              testing::Not(testing::HasSubstr("the run returned")));
}

}  // namespace
