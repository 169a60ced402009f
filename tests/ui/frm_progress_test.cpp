/*
 * Checks the progress bar, the progress window and the sink through which a generation run reports
 * to them. The ProgressBar tests drive a bar directly. The fixture tests act through
 * ProgressWindowSink and then read the labels and bars of the window it holds, looked up by object
 * name. Paint events are counted around a report to tell when drawing takes place, and the last
 * tests run a real Generator with a click or close already queued. Cancelling is observed through
 * bCancel in the record that sink and generator share.
 */
#include "ui/frm_progress.h"

#include <gtest/gtest.h>
#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <functional>

#include "engine/generation.h"
#include "tests/support/design_inputs.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/progress_bar.h"

namespace {

TEST(ProgressBar, KeepsSinglePrecisionLimitsAndFillsInProportion) {
  // Constructed before the bar because Qt widgets need an application object, and destroyed after
  // it.
  QtApplication app;
  ProgressBar bar;
  bar.SetMin(1);
  bar.SetMax(10);
  bar.SetValue(1);
  EXPECT_EQ(bar.Min(), 1.0f);
  EXPECT_EQ(bar.Max(), 10.0f);
  EXPECT_EQ(bar.Value(), 1.0f);
  EXPECT_EQ(bar.value(), bar.minimum()) << "empty at its lower limit";
  // 5.5 is halfway between 1 and 10, since (5.5 - 1) / (10 - 1) = 0.5, so the integer position has
  // to be the middle of its own range.
  bar.SetValue(5.5f);
  EXPECT_EQ(bar.value(), (bar.minimum() + bar.maximum()) / 2);
  bar.SetValue(10);
  EXPECT_EQ(bar.value(), bar.maximum()) << "full at its upper limit";
  EXPECT_FALSE(bar.isTextVisible());
}

TEST(ProgressBar, NeverFailsAndKeepsItsValueWithinItsLimits) {
  QtApplication app;
  struct Case {
    const char* name;
    std::function<void(ProgressBar&)> change;
    float value;
  };
  // Each change is applied to a fresh bar with limits 1 to 20 and value 20. SetMax(5) pulls the
  // value down to 5, while SetMin(25) passes the maximum as well and the value still has to read
  // 20.
  const Case cases[] = {
      {"SetMax(5) below Value 20", [](ProgressBar& b) { b.SetMax(5); }, 5},
      {"SetValue(30) above Max 20", [](ProgressBar& b) { b.SetValue(30); }, 20},
      {"SetValue(-4) below Min 1", [](ProgressBar& b) { b.SetValue(-4); }, 1},
      {"SetMin(25) above Value 20", [](ProgressBar& b) { b.SetMin(25); }, 20},
  };
  for (const Case& c : cases) {
    ProgressBar bar;
    bar.SetMin(1);
    bar.SetMax(20);
    bar.SetValue(20);
    c.change(bar);
    EXPECT_EQ(bar.Value(), c.value) << c.name;
    EXPECT_GE(bar.value(), bar.minimum()) << c.name;
    EXPECT_LE(bar.value(), bar.maximum()) << c.name;
  }
}

// Counts the paint events sent to one widget by filtering its events. Create it after the widget's
// first painting has been delivered, or that painting is counted too.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint ? 1 : 0;
    // False lets the event go on to the widget, so counting does not suppress the painting itself.
    return false;
  }
};

// A run reports from inside its computation: the bar is painted with its
// window when events are next delivered, not on the spot.
TEST(ProgressBar, IsPaintedAtTheNextDeliveryOfEventsNotAtOnce) {
  QtApplication app;
  QWidget window;
  auto* bar = new ProgressBar(&window);
  bar->setGeometry(0, 0, 200, 25);
  bar->SetMin(0);
  bar->SetMax(100);
  ASSERT_TRUE(ShowActive(&window));
  // Delivers the painting caused by showing the window, so that the counter starts from a settled
  // state.
  QCoreApplication::processEvents();
  PaintCounter counter(bar);

  bar->SetValue(42);
  EXPECT_EQ(counter.paints, 0) << "painted on the spot";
  // Multiplying first matters in integer arithmetic, where 42 / 100 alone would be 0. The sum of
  // the limits gives 42 % of the range when minimum() is 0.
  EXPECT_EQ(bar->value(), (bar->minimum() + bar->maximum()) * 42 / 100);
  EXPECT_TRUE(QTest::qWaitFor([&counter] { return counter.paints > 0; }));
}

class FrmProgressTest : public testing::Test {
 protected:
  // For use once the sink holds a window: the expectation does not stop the test, and the pointer
  // is dereferenced right after it. Tests that expect no window ask sink_.Window() instead.
  FrmProgress& Window() {
    FrmProgress* window = sink_.Window();
    EXPECT_NE(window, nullptr);
    return *window;
  }
  QString Text(const char* name) { return Child<QLabel>(Window(), name)->text(); }
  ProgressBar* Bar(const char* name) { return Child<ProgressBar>(Window(), name); }

  // The order of these members matters: widgets need the application, and the sink is built on the
  // record. Destruction runs in reverse, so the sink goes first.
  QtApplication app_;
  DesignRecord record_;
  ProgressWindowSink sink_{record_};
};

TEST_F(FrmProgressTest, SetPointsCreatesTheWindowHiddenWithItsInitialContents) {
  EXPECT_EQ(sink_.Window(), nullptr);
  sink_.SetPoints(10);
  FrmProgress& window = Window();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.objectName(), "frmProgress");
  EXPECT_EQ(window.windowTitle(), "Progress");
  // The mask strips the hint bits, leaving the window type to compare.
  EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_EQ(window.size(), Placed(window, QRect(0, 0, 3015, 2655)).size());
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  EXPECT_EQ(window.minimumSize(), window.maximumSize());

  struct Control {
    const char* name;
    QRect twips;
    const char* caption;
    bool centred;
  };
  const Control labels[] = {
      {"lblGenerating", QRect(120, 120, 2775, 255), "Generating Parachute ...", true},
      {"lblPoint1", QRect(840, 600, 975, 255), "Current Point:", false},
      {"lblPoint2", QRect(1920, 600, 375, 255), "1", false},
      {"lblPercent", QRect(120, 1320, 2775, 255), "0%", true},
  };
  for (const Control& c : labels) {
    auto* label = Child<QLabel>(window, c.name);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), Placed(window, c.twips)) << c.name;
    EXPECT_LE(label->sizeHint().width(), label->width()) << c.name << " is cut off";
    EXPECT_EQ(label->text(), c.caption) << c.name;
    EXPECT_EQ(label->alignment().testFlag(Qt::AlignHCenter), c.centred) << c.name;
  }
  EXPECT_EQ(Bar("prgPoint")->geometry(), Placed(window, QRect(120, 840, 2775, 375)));
  EXPECT_EQ(Bar("prgPercent")->geometry(), Placed(window, QRect(120, 1560, 2775, 375)));
  auto* cancel = Child<QPushButton>(window, "cmdCancel");
  EXPECT_EQ(cancel->geometry(), Placed(window, QRect(720, 2160, 1575, 375)));
  EXPECT_EQ(cancel->text(), "&Cancel");

  // The load handler's values, then SetPoints' maximum.
  EXPECT_EQ(Bar("prgPoint")->Min(), 1.0f);
  EXPECT_EQ(Bar("prgPoint")->Max(), 10.0f);
  EXPECT_EQ(Bar("prgPoint")->Value(), 1.0f);
  EXPECT_EQ(Bar("prgPercent")->Min(), 0.0f);
  EXPECT_EQ(Bar("prgPercent")->Max(), 100.0f);
  EXPECT_EQ(Bar("prgPercent")->Value(), 0.0f);
  EXPECT_EQ(Bar("prgPoint")->value(), Bar("prgPoint")->minimum());
  EXPECT_EQ(Bar("prgPercent")->value(), Bar("prgPercent")->minimum());
}

TEST_F(FrmProgressTest, ShowAndHideKeepTheWindow) {
  sink_.SetPoints(10);
  sink_.Show();
  EXPECT_TRUE(Window().isVisible());
  sink_.UpdateProgress(4, 40);
  sink_.Hide();
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(Text("lblPoint2"), "4");
}

// A report with either number out of range must change neither half. UpdateProgress(11, 50)
// exceeds the point maximum of 10, so the valid 50 is not shown either; UpdateProgress(5, 101)
// likewise leaves point 3 in place.
TEST_F(FrmProgressTest, UpdateProgressShowsAllOrNothing) {
  struct Case {
    const char* call;
    int32_t point;
    int16_t percent;
    const char* pointText;
    const char* percentText;
    float pointValue;
    float percentValue;
  };
  // Each starts from point 3 at 30 %, with the point bar's maximum at 10.
  const Case cases[] = {
      {"UpdateProgress(10, 100)", 10, 100, "10", "100%", 10, 100},
      {"UpdateProgress(5, 42)", 5, 42, "5", "42%", 5, 42},
      {"UpdateProgress(11, 50)", 11, 50, "3", "30%", 3, 30},
      {"UpdateProgress(5, 101)", 5, 101, "3", "30%", 3, 30},
      {"UpdateProgress(1, 0)", 1, 0, "1", "0%", 1, 0},
  };
  sink_.SetPoints(10);
  for (const Case& c : cases) {
    // Restores a known state before each case, so that a refused report shows up as 3 and 30 %
    // rather than as the previous case's result.
    sink_.UpdateProgress(3, 30);
    sink_.UpdateProgress(c.point, c.percent);
    EXPECT_EQ(Text("lblPoint2"), c.pointText) << c.call;
    EXPECT_EQ(Text("lblPercent"), c.percentText) << c.call;
    EXPECT_EQ(Bar("prgPoint")->Value(), c.pointValue) << c.call;
    EXPECT_EQ(Bar("prgPercent")->Value(), c.percentValue) << c.call;
  }
  sink_.UpdateProgress(10, 100);
  EXPECT_EQ(Bar("prgPoint")->value(), Bar("prgPoint")->maximum());
  EXPECT_EQ(Bar("prgPercent")->value(), Bar("prgPercent")->maximum());
}

TEST_F(FrmProgressTest, ALaterRunStartsFromWhatTheLastOneLeft) {
  sink_.SetPoints(20);
  sink_.UpdateProgress(20, 100);
  sink_.Hide();
  // Fewer points than the value left in the point bar.
  sink_.SetPoints(5);
  // SetPoints leaves the labels alone: the text still says 20 while the bar's value drops from 20
  // to its new maximum of 5.
  EXPECT_EQ(Text("lblPoint2"), "20");
  EXPECT_EQ(Text("lblPercent"), "100%");
  EXPECT_EQ(Bar("prgPoint")->Max(), 5.0f);
  EXPECT_EQ(Bar("prgPoint")->Value(), 5.0f) << "kept within the new maximum";
  EXPECT_EQ(Bar("prgPercent")->Value(), 100.0f);
  sink_.UpdateProgress(1, 0);
  EXPECT_EQ(Text("lblPoint2"), "1");
  EXPECT_EQ(Bar("prgPoint")->Value(), 1.0f);
}

// A delivery paints what the reports before it changed, without waiting for
// the window system's update timer and so for a later delivery.
TEST_F(FrmProgressTest, AReportIsPaintedWithTheNextDeliveryOfEvents) {
  sink_.SetPoints(10);
  sink_.Show();
  // A window that is not yet exposed gets no painting, so the count below would prove nothing
  // without this wait.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window()));
  QCoreApplication::processEvents();
  PaintCounter counter(Bar("prgPercent"));

  sink_.UpdateProgress(4, 42);
  EXPECT_EQ(counter.paints, 0) << "painted in the middle of the run";
  sink_.LetEventsRun();  // the first after Show delivers at once
  EXPECT_GT(counter.paints, 0) << "not painted with the delivery";
  EXPECT_EQ(Text("lblPercent"), "42%");
}

// Runs the same test for each way of cancelling, named by the string parameter; "Esc" is handled
// by the final else.
class FrmProgressCancelTest : public FrmProgressTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(FrmProgressCancelTest, SetsBCancelAndNothingElse) {
  sink_.SetPoints(10);
  sink_.Show();
  sink_.UpdateProgress(4, 40);
  ASSERT_TRUE(ShowActive(&Window()));
  // Held as std::string so that the comparisons below look at the characters and not at pointers.
  const std::string way = GetParam();
  if (way == "Click") {
    QTest::mouseClick(Child<QPushButton>(Window(), "cmdCancel"), Qt::LeftButton);
  } else if (way == "AltC") {
    // Alt+C is the mnemonic given by the caption "&Cancel". The key goes to the native window
    // handle, which exists because the window has been shown.
    QTest::keyClick(Window().windowHandle(), Qt::Key_C, Qt::AltModifier);
  } else {
    QTest::keyClick(&Window(), Qt::Key_Escape);
  }
  EXPECT_TRUE(QTest::qWaitFor([this] { return record_.bCancel; })) << way;
  // Cancelling raises the flag but neither hides the window nor resets the last report.
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Text("lblPoint2"), "4");
  EXPECT_EQ(Text("lblPercent"), "40%");
}

INSTANTIATE_TEST_SUITE_P(Ways, FrmProgressCancelTest, testing::Values("Click", "AltC", "Esc"));

TEST_F(FrmProgressTest, TheCloseBoxCancelsAndTheNextUseCreatesTheWindowAnew) {
  sink_.SetPoints(10);
  sink_.Show();
  sink_.UpdateProgress(7, 70);
  // QPointer turns null when the window is deleted, which lets the test tell a closed window from
  // a destroyed one.
  QPointer<FrmProgress> closed = &Window();
  EXPECT_TRUE(closed->close());
  EXPECT_TRUE(record_.bCancel);
  EXPECT_FALSE(closed->isVisible());
  EXPECT_EQ(sink_.Window(), nullptr);

  sink_.Hide();  // what the main window does after a cancelled run
  ASSERT_NE(sink_.Window(), nullptr);
  // The closed window has not been deleted yet, so its address cannot have been reused and the
  // comparison is meaningful.
  EXPECT_NE(sink_.Window(), closed.data());
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(Text("lblPoint2"), "1");
  EXPECT_EQ(Text("lblPercent"), "0%");
  // Hide created this window without a SetPoints call, so the point bar has its initial maximum of
  // 3.
  EXPECT_EQ(Bar("prgPoint")->Max(), 3.0f);
  // Deferred deletions are requested by type here, because outside an event loop processEvents
  // does not carry them out.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closed.isNull());
}

class FrmProgressRunTest : public FrmProgressTest {
 protected:
  // Returns when the generation has ended, so anything meant to happen during it must be queued
  // beforehand.
  void Run() {
    FixedRunSettings settings("3", 1);
    Generator<ProgressWindowSink>(record_, sink_, settings).GenerateParachute(100, 50, 10, 8, 10);
  }
};

TEST_F(FrmProgressRunTest, ACompletedRunHidesTheWindow) {
  Run();
  EXPECT_FALSE(record_.bCancel);
  EXPECT_FALSE(Window().isVisible());
  EXPECT_EQ(Bar("prgPoint")->Max(), 10.0f);
}

TEST_F(FrmProgressRunTest, CancelDuringARunStopsItAndLeavesTheWindowShown) {
  // Creates the window before the run, so that there is a button to queue the click on.
  sink_.SetPoints(10);
  // A queued call waits until events are delivered, so the click arrives while Run is working and
  // not here.
  QMetaObject::invokeMethod(Child<QPushButton>(Window(), "cmdCancel"), "click",
                            Qt::QueuedConnection);
  Run();
  EXPECT_TRUE(record_.bCancel);
  // A cancelled run leaves the window up, unlike a completed one; hiding it is left to the caller.
  EXPECT_TRUE(Window().isVisible());
  sink_.Hide();
  EXPECT_FALSE(Window().isVisible());
}

TEST_F(FrmProgressRunTest, ACloseDuringARunCancelsItAndTheNextRunStartsFromOne) {
  sink_.SetPoints(10);
  QPointer<FrmProgress> first = &Window();
  QMetaObject::invokeMethod(first.data(), "close", Qt::QueuedConnection);
  Run();
  EXPECT_TRUE(record_.bCancel);
  EXPECT_EQ(sink_.Window(), nullptr);
  // The close left the sink without a window, so Hide creates a new one with the initial texts,
  // still hidden.
  sink_.Hide();
  EXPECT_EQ(Text("lblPoint2"), "1");
  EXPECT_EQ(Text("lblPercent"), "0%");
  EXPECT_FALSE(Window().isVisible());
  Run();
  // The flag was true after the first run, so this also shows that a new run does not inherit an
  // earlier cancel.
  EXPECT_FALSE(record_.bCancel);
}

}  // namespace
