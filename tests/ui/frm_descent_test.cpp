/*
 * Drives the descent window through the real main window and checks its results, its refusals, the
 * plot and what passes between the windows. A design is generated first, or by opening the window,
 * then entries are typed and the window recalculates at once, so a test reads the labels and
 * results directly after typing. A size found here flows back into the main window and is
 * generated there, while fabric typed in the results window flows in. Settings are forgotten
 * around each test but live across windows within it, which the tests of kept entries rely on.
 */
#include "ui/frm_descent.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#ifndef VELGORA_NO_CHARTS
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#endif
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <string>
#include <vector>

#include "design/inputs.h"
#include "tests/support/memory_registry.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_main.h"

namespace {

// The number at the start of a result such as "3.12 m/s", in the locale.
double Leading(const QLabel* label, const QLocale& locale = QLocale::c()) {
  // Cuts at the first space, so "3.12 m/s" gives 3.12. Text without a space is read whole, and
  // text that is no number, such as that of a blanked label, gives 0.
  const QString text = label->text();
  return locale.toDouble(text.left(text.indexOf(QLatin1Char(' '))));
}

// Shares one main window among a test's steps. A test that needs a fresh one resets main_, and the
// next call of Main builds it from the settings kept so far.
class FrmDescentTest : public testing::Test {
 protected:
  FrmDescentTest() { ForgetSettings(); }
  ~FrmDescentTest() override {
    // Closed before the settings are forgotten, so that what the windows store on the way out does
    // not reach the next test.
    main_.reset();
    ForgetSettings();
  }

  // Built on first use, which lets a test change the locale beforehand. Messages are collected
  // instead of shown, since a message box would block the test.
  FrmMain& Main() {
    if (!main_) {
      main_ = std::make_unique<FrmMain>(
          registry_, launcher_, [this](const std::string& m) { messages_.push_back(m); }, [] {});
    }
    return *main_;
  }

  // The messages are not cleared between runs, so one left by an earlier step fails here too. A
  // failed assertion ends only this function and not the test that called it.
  void Generate() {
    QTest::mouseClick(Child<QPushButton>(Main(), "cmdGenerate"), Qt::LeftButton);
    ASSERT_TRUE(messages_.empty()) << messages_.front();
  }

  // Goes through the menu action, as a user does. After a window was closed, calling this again is
  // how a test gets the next one with the kept entries.
  FrmDescent& Open() {
    Child<QAction>(Main(), "actDescent")->trigger();
    FrmDescent* descent = Main().Descent();
    EXPECT_NE(descent, nullptr);
    EXPECT_TRUE(descent->isVisible());
    return *descent;
  }

  template <typename T>
  T* In(FrmDescent& window, const char* name) {
    return Child<T>(window, name);
  }

#ifndef VELGORA_NO_CHARTS
  // A series or axis of the plot: the chart's, not the window's children.
  template <typename T>
  T* PlotPart(FrmDescent& window, const char* name) {
    // Looks for the name and the type together, so a part that has the right name but is of
    // another kind is reported as not found.
    T* part =
        In<QChartView>(window, "chtDescent")->chart()->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(part, nullptr) << name;
    return part;
  }
#endif

  // Members are destroyed in reverse order: main_ last in the list goes first, while the
  // application, the registry, the launcher and the message list it uses are still there.
  QtApplication app_;
  ScopedQtLocale locale_{QLocale::c()};
  MemoryRegistry registry_;
  NoLauncher launcher_;
  std::vector<std::string> messages_;
  std::unique_ptr<FrmMain> main_;
};

TEST_F(FrmDescentTest, BeforeTheFirstDesignItSizesTheMainWindowsFieldsAtOnce) {
  // No Generate first: opening the window generates the fields as they stand.
  FrmDescent& window = Open();
  EXPECT_TRUE(messages_.empty());
  // The record holds a design although nobody clicked Generate: the main window's diameter of 100
  // was taken as it stood.
  EXPECT_EQ(Main().Record().dDiameter, 100);
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("4"));
  // The result needs only the payload mass, while the sizing also needs a target, so they are
  // checked apart.
  ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
  ASSERT_TRUE(window.SizingResult().has_value()) << window.Status().toStdString();
  // The sizing is held to a millionth of its target of 4 m/s.
  EXPECT_NEAR(window.SizingResult()->descent.descentRateMS, 4, 4e-6);
}

TEST_F(FrmDescentTest, FieldsOfTheMainWindowThatAreRefusedAreNamedWithoutAMessageBox) {
  struct Case {
    const char* field;
    const char* text;
    const char* status;
  };
  const Case cases[] = {
      {"txtDiameter", "0",
       "The main window's Diameter is refused: The parachute cannot be generated because the "
       "diameter must be greater than zero."},
      {"txtPanels", "2",
       "The main window's # of Panels is refused: The parachute cannot be generated because there "
       "must be at least three panels."},
  };
  for (const Case& c : cases) {
    // Each case gets a new main window without a design, because only then does opening the
    // descent window have to generate one and meet the bad field.
    main_.reset();
    QLineEdit* field = Child<QLineEdit>(Main(), c.field);
    field->setText(QString::fromLatin1(c.text));
    FrmDescent& window = Open();
    // The refusal must appear in the window's own status. A message in the list would mean that a
    // box had stopped the user merely for opening a window.
    EXPECT_TRUE(messages_.empty()) << c.field << ": " << messages_.front();
    EXPECT_EQ(window.Status().toStdString(), c.status);
    EXPECT_FALSE(window.Result().has_value());
    // Corrected, the next opening generates.
    field->setText(QString::fromLatin1(c.field == std::string("txtPanels") ? "8" : "100"));
    // Triggered again with the descent window still there: asking for it once more must retry the
    // generation and not just bring the window to the front.
    Child<QAction>(Main(), "actDescent")->trigger();
    EXPECT_TRUE(messages_.empty());
    Retype(In<QLineEdit>(*Main().Descent(), "txtPayloadMass"), QStringLiteral("150"));
    EXPECT_TRUE(Main().Descent()->Result().has_value()) << c.field;
  }
}

TEST_F(FrmDescentTest, ChoosingWhatToSizeForGoesOnToItsNumber) {
  FrmDescent& window = Open();
  // Shortcuts and keyboard focus reach only an active window, so without this the key presses
  // below would go nowhere.
  ASSERT_TRUE(ShowActive(&window));
  // Alt+A, the Target label's key, reaches the list.
  QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
  auto* list = In<QComboBox>(window, "cboSizeFor");
  ASSERT_EQ(QApplication::focusWidget(), list);
  QTest::keyClick(list, Qt::Key_Down);
  // The one key press both chooses the second item and moves the focus on, so the number can be
  // typed without another key.
  EXPECT_EQ(list->currentIndex(), 1);
  EXPECT_EQ(QApplication::focusWidget(), In<QLineEdit>(window, "txtTarget"));
  // Sent to whatever has the focus rather than to the field by name, so this also shows that a
  // user's typing lands there. The field then holds the 8 alone.
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("8"));
  EXPECT_EQ(In<QLineEdit>(window, "txtTarget")->text(), "8");
}

TEST_F(FrmDescentTest, CuttingPatternOpensThePatternWindowAndItsButtonComesBack) {
  FrmDescent& window = Open();
  // No results window was opened by the test: the button has to bring up both it and the pattern
  // window that belongs to it.
  QTest::mouseClick(In<QPushButton>(window, "cmdPattern"), Qt::LeftButton);
  ASSERT_NE(Main().Results(), nullptr);
  FrmPattern* pattern = Main().Results()->Pattern();
  ASSERT_NE(pattern, nullptr);
  EXPECT_TRUE(pattern->isVisible());
  window.close();
  // The main window must forget the closed window at once. A pointer kept here would lead the
  // pattern's button to a window that is on its way out.
  ASSERT_EQ(Main().Descent(), nullptr);
  QTest::mouseClick(Child<QPushButton>(*pattern, "cmdDescent"), Qt::LeftButton);
  ASSERT_NE(Main().Descent(), nullptr);
  EXPECT_TRUE(Main().Descent()->isVisible());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FrmDescentTest, ThePlotFollowsTheTypingInTheWindowsUnits) {
#ifdef VELGORA_NO_CHARTS
  GTEST_SKIP() << "this build has no Qt Charts, which draws the plot";
#else
  Generate();
  FrmDescent& window = Open();
  // The payload alone is the mass, so the descent does not depend on the weight of the fabric.
  In<QCheckBox>(window, "chkCanopyMass")->setChecked(false);
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
  // Fetches a series anew for each check, because the points are copied out and a copy taken
  // before a keystroke does not follow the redrawn plot.
  const auto series = [&](const char* name) { return PlotPart<QLineSeries>(window, name); };
  // From the drop height at rest to the ground at the descent rate.
  QList<QPointF> altitude = series("serAltitude")->points();
  // Enough points for a smooth curve: the fast part just after the drop would be lost in a line of
  // a few points.
  ASSERT_GT(altitude.size(), 200);
  // Time runs along x and the height along y, so the curve starts at time 0 at the default drop
  // height of 30 m and ends at height 0 at the landing time.
  EXPECT_EQ(altitude.front(), QPointF(0, 30));
  EXPECT_EQ(altitude.back(), QPointF(window.Result()->timeToGroundS, 0));
  QList<QPointF> speed = series("serSpeed")->points();
  EXPECT_EQ(speed.front().y(), 0);
  EXPECT_NEAR(speed.back().y(), window.Result()->descentRateMS, 1e-6);
  // Without wind there is no drift to draw, so the series is empty rather than a flat line at
  // zero. The ground is a straight line and needs two points.
  EXPECT_TRUE(series("serDrift")->points().isEmpty());
  EXPECT_EQ(series("serGround")->points().size(), 2);

  // 100 m from 20 m/s in a 5 m/s wind: the plot redrawn at each keystroke.
  Retype(In<QLineEdit>(window, "txtDropHeight"), QStringLiteral("100"));
  Retype(In<QLineEdit>(window, "txtDeploySpeed"), QStringLiteral("20"));
  Retype(In<QLineEdit>(window, "txtWindSpeed"), QStringLiteral("5"));
  ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
  altitude = series("serAltitude")->points();
  EXPECT_EQ(altitude.front(), QPointF(0, 100));
  EXPECT_EQ(series("serSpeed")->points().front().y(), 20);
  const QList<QPointF> drift = series("serDrift")->points();
  // Drift is sampled at the same times as the altitude, so the two curves can be compared point by
  // point.
  ASSERT_EQ(drift.size(), altitude.size());
  // In a steady 5 m/s wind the drift is the wind times the time: 10 s would give 50 m.
  EXPECT_NEAR(drift.back().y(), 5 * window.Result()->timeToGroundS, 1e-9);
  EXPECT_NE(
      In<QLabel>(window, "lblDrift")->text().indexOf(QStringLiteral(" m in a 5.00 m/s wind (")), -1)
      << In<QLabel>(window, "lblDrift")->text().toStdString();

  // The limits as lines and as lines of text, met or not; one far beyond
  // the descent only as text.
  Retype(In<QLineEdit>(window, "txtMaxEnergy"), QStringLiteral("1000"));
  // 150 g falling at about 1.34 m/s carries about 0.13 J, so a line at 1000 J would press the
  // curves flat against the axis. The text still reports that the limit is met.
  EXPECT_TRUE(series("serMaxEnergy")->points().isEmpty());
  EXPECT_TRUE(In<QLabel>(window, "lblLimits")
                  ->text()
                  .startsWith(QStringLiteral("Landing energy limit: at most 1000.000 J: met")));
  // Emptied, so that the energy line leaves the list of limits and the drift limit comes first, as
  // the check on the start of the text expects.
  Retype(In<QLineEdit>(window, "txtMaxEnergy"), QString());
  Retype(In<QLineEdit>(window, "txtMaxDrift"), QStringLiteral("50"));
  Retype(In<QLineEdit>(window, "txtMaxTimeAloft"), QStringLiteral("100"));
  const QList<QPointF> maxDrift = series("serMaxDrift")->points();
  // A limit within reach is drawn as a line of two points: the drift limit lies level at 50 m and
  // the time limit stands upright at 100 s.
  ASSERT_EQ(maxDrift.size(), 2);
  EXPECT_EQ(maxDrift.front().y(), 50);
  const QList<QPointF> maxTime = series("serMaxTime")->points();
  ASSERT_EQ(maxTime.size(), 2);
  EXPECT_EQ(maxTime.front().x(), 100);
  const QString limits = In<QLabel>(window, "lblLimits")->text();
  // From 100 m at about 1.34 m/s the fall takes over a minute, and a 5 m/s wind carries it some
  // 300 m or more in that time. The drift limit of 50 m therefore fails while the 100 s limit
  // holds.
  EXPECT_TRUE(limits.startsWith(QStringLiteral("Drift limit: at most 50.00 m: not met by ")))
      << limits.toStdString();
  EXPECT_NE(limits.indexOf(QStringLiteral("\nLongest time aloft: at most 100.00 s: met with ")), -1)
      << limits.toStdString();

  // Imperial: the same descent in feet and feet per second.
  In<QComboBox>(window, "cboUnits")->setCurrentIndex(1);
  // Read again after the switch, because the lists taken earlier still hold metres. 100 m becomes
  // 328.08 ft.
  altitude = series("serAltitude")->points();
  EXPECT_NEAR(altitude.front().y(), 100 / 0.3048, 1e-9);
  EXPECT_NEAR(series("serSpeed")->points().front().y(), 20 / 0.3048, 1e-9);
  EXPECT_NEAR(series("serMaxDrift")->points().front().y(), 50 / 0.3048, 1e-9);
  // The titles must change with the numbers, or feet would be read as metres.
  EXPECT_EQ(PlotPart<QValueAxis>(window, "axisDistance")->titleText(), "Altitude, drift (ft)");
  EXPECT_EQ(PlotPart<QValueAxis>(window, "axisSpeed")->titleText(), "Speed (ft/s)");
#endif
}

TEST_F(FrmDescentTest, ARefusedWindOrLimitIsMarkedAndThePlotGoesBlank) {
#ifdef VELGORA_NO_CHARTS
  GTEST_SKIP() << "this build has no Qt Charts, which draws the plot";
#else
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
  // The curve must be there first, or finding it empty after a refusal would prove nothing.
  ASSERT_FALSE(PlotPart<QLineSeries>(window, "serAltitude")->points().isEmpty());
  // The field typed into and the field marked are separate, because a conflict between two fields
  // may be blamed on the one that was not touched.
  struct Case {
    const char* field;
    const char* text;
    const char* marked;
    const char* status;
  };
  const Case cases[] = {
      {"txtWindSpeed", "x", "txtWindSpeed",
       "The wind speed is not a number.  It must be from 0 to 100 m/s."},
      {"txtMaxEnergy", "0", "txtMaxEnergy",
       "The landing energy limit must be more than 0 and at most 1000000000 J."},
      // A window no time fits: the longest is the one refused.
      {"txtMinTimeAloft", "200", "txtMaxTimeAloft",
       "The longest time aloft must be at least the shortest, 200 s."},
  };
  // Set before the loop for the last case: a shortest time of 200 s is valid alone and is only
  // refused against this 100 s.
  Retype(In<QLineEdit>(window, "txtMaxTimeAloft"), QStringLiteral("100"));
  for (const Case& c : cases) {
    QLineEdit* field = In<QLineEdit>(window, c.field);
    // Remembered and put back at the end of the pass, so that each case starts from a valid window
    // and also shows that the window recovers.
    const QString before = field->text();
    Retype(field, QString::fromLatin1(c.text));
    EXPECT_FALSE(window.Result().has_value()) << c.field;
    EXPECT_EQ(window.Status().toStdString(), c.status) << c.field;
    EXPECT_TRUE(In<QLineEdit>(window, c.marked)->property("refused").toBool()) << c.field;
    // A curve or a verdict on the limits left standing would belong to the entries before the
    // refused one.
    EXPECT_TRUE(PlotPart<QLineSeries>(window, "serAltitude")->points().isEmpty()) << c.field;
    EXPECT_TRUE(In<QLabel>(window, "lblLimits")->text().isEmpty()) << c.field;
    Retype(field, before);
    EXPECT_TRUE(window.Result().has_value()) << c.field << ": " << window.Status().toStdString();
    EXPECT_FALSE(In<QLineEdit>(window, c.marked)->property("refused").toBool()) << c.field;
    EXPECT_FALSE(PlotPart<QLineSeries>(window, "serAltitude")->points().isEmpty()) << c.field;
  }
#endif
}

TEST_F(FrmDescentTest, ADropTestTooSlowForTheCanopyIsWarnedAbout) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  // 1.42 m/s is the default canopy's rate: its Cd, no warning.
  Retype(In<QLineEdit>(window, "txtMeasuredRate"), QStringLiteral("1.42"));
  // With its own 17.9 g of fabric the canopy carries 167.9 g and falls at about 1.416 m/s, so a
  // measured 1.42 gives a Cd close to 0.75.
  EXPECT_EQ(window.Status(), "");
  EXPECT_TRUE(In<QPushButton>(window, "cmdUseCd")->isEnabled());
  // A fifth of it gives 25 times the Cd, beyond any canopy's 10: named, and
  // not taken into the Cd field, which would refuse it.
  Retype(In<QLineEdit>(window, "txtMeasuredRate"), QStringLiteral("0.284"));
  // Cd goes with one over the square of the rate: 0.75 * (1.416 / 0.284)^2 is about 18.6. The text
  // is compared at its start and end only, which leaves the calculated figure free.
  EXPECT_TRUE(window.Status().startsWith(
      QStringLiteral("The measured rate is implausible for this canopy: it gives Cd ")))
      << window.Status().toStdString();
  EXPECT_TRUE(
      window.Status().endsWith(QStringLiteral(", outside 0.01 to 10, where every "
                                              "canopy's is.")))
      << window.Status().toStdString();
  EXPECT_FALSE(In<QPushButton>(window, "cmdUseCd")->isEnabled());
}

TEST_F(FrmDescentTest, TheDefaultCdAskedForOnTheOpeningKeepsTheDefaultCanopysDrag) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  ASSERT_EQ(In<QLineEdit>(window, "txtCd")->text(), "0.75");
  const double fabricDrag = window.Result()->dragAreaM2;
  // The area chosen from the keyboard, as a user does.
  QTest::keyClick(In<QComboBox>(window, "cboCdArea"), Qt::Key_Down);
  // A key press makes the list emit activated, which setCurrentIndex does not. The emptied Cd
  // field below follows from a user's choice, so setting the index from code would not show it.
  EXPECT_EQ(In<QComboBox>(window, "cboCdArea")->currentIndex(), 1);
  EXPECT_EQ(In<QLineEdit>(window, "txtCd")->text(), "");
  ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
  EXPECT_NEAR(window.Result()->dragAreaM2, fabricDrag, 1e-12);
  EXPECT_EQ(In<QLabel>(window, "lblDragCoefficient")->text(), "Cd 1.706 on the opening area");
  // A Cd typed for the opening area is the user's.
  Retype(In<QLineEdit>(window, "txtCd"), QStringLiteral("1.4"));
  // A typed number is applied to the chosen area as it stands, without being converted from the
  // fabric area.
  EXPECT_NEAR(window.Result()->dragAreaM2, 1.4 * window.Result()->areas.openingM2, 1e-12);
}

TEST_F(FrmDescentTest, TheWindAndLimitsAreKeptAndTheEmptyCdIsTheDefault) {
  Generate();
  {
    // The reference lives only in this block, so nothing below can use the window after it is
    // closed.
    FrmDescent& window = Open();
    Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
    Retype(In<QLineEdit>(window, "txtWindSpeed"), QStringLiteral("4.5"));
    // The second entry of the list is the power law, which reads the wind at a given height. That
    // is why the height is typed as well.
    In<QComboBox>(window, "cboWindProfile")->setCurrentIndex(1);
    Retype(In<QLineEdit>(window, "txtWindHeight"), QStringLiteral("20"));
    Retype(In<QLineEdit>(window, "txtMaxEnergy"), QStringLiteral("101.69"));
    Retype(In<QLineEdit>(window, "txtMinTimeAloft"), QStringLiteral("5"));
    // The default Cd, on the opening area: the default canopy's drag.
    Retype(In<QLineEdit>(window, "txtCd"), QString());
    In<QComboBox>(window, "cboCdArea")->setCurrentIndex(1);
    ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
    // The drag area comes from the fabric area although the opening is chosen, because the Cd was
    // left to the default. A Cd of 0.75 on the opening itself would give less than half of it.
    EXPECT_NEAR(window.Result()->dragAreaM2, 0.75 * window.Result()->areas.fabricM2, 1e-12);
    EXPECT_EQ(window.Result()->wind.profile, WindProfile::kPowerLaw);
    EXPECT_EQ(window.Result()->wind.heightM, 20);
    window.close();
  }
  // The same main window with a second descent window: what was typed must have been stored, since
  // the fields of the first are gone.
  FrmDescent& again = Open();
  EXPECT_EQ(In<QLineEdit>(again, "txtWindSpeed")->text(), "4.5");
  EXPECT_EQ(In<QComboBox>(again, "cboWindProfile")->currentIndex(), 1);
  EXPECT_EQ(In<QLineEdit>(again, "txtWindHeight")->text(), "20");
  EXPECT_EQ(In<QLineEdit>(again, "txtMaxEnergy")->text(), "101.69");
  EXPECT_EQ(In<QLineEdit>(again, "txtMinTimeAloft")->text(), "5");
  // A limit nobody set comes back empty and not as a zero, which would be refused or would forbid
  // any time aloft.
  EXPECT_EQ(In<QLineEdit>(again, "txtMaxTimeAloft")->text(), "");
  // Empty has to stay empty: writing the default's number here would turn it into the user's own
  // Cd and tie it to the opening area.
  EXPECT_EQ(In<QLineEdit>(again, "txtCd")->text(), "");
  // The entries handed to other parts of the program must agree with what the fields show.
  const FlightEntries entries = again.Entries();
  EXPECT_EQ(entries.texts.windProfile, WindProfile::kPowerLaw);
  EXPECT_EQ(entries.texts.maxLandingEnergy, "101.69");
}

TEST_F(FrmDescentTest, ResultsFollowTheTypingWithoutAButton) {
  Generate();
  FrmDescent& window = Open();
  QLineEdit* payload = In<QLineEdit>(window, "txtPayloadMass");
  QLabel* rate = In<QLabel>(window, "lblDescentRate");
  // Payload alone, so that the mass is what was typed.
  In<QCheckBox>(window, "chkCanopyMass")->setChecked(false);
  Retype(payload, QStringLiteral("150"));
  ASSERT_TRUE(window.Result().has_value()) << window.Status().toStdString();
  // Read from the label, so it carries the rounding to two decimals. The tolerances on it below
  // allow for that.
  const double at150 = Leading(rate);
  // The default canopy: Cd 0.75 on its fabric area S0, the 17867.81 sq cm
  // the analysis prints, ISA sea level. m g is the drag at the steady rate:
  // sqrt(2 * 0.150 * 9.80665 / (1.225 * 0.75 * 1.786781)) = 1.3387 m/s.
  EXPECT_NEAR(at150, 1.3387, 0.005);
  EXPECT_EQ(In<QLabel>(window, "lblDragCoefficient")->text(), "Cd 0.75 on the fabric area");
  // One more digit: ten times the mass, sqrt(10) times the rate.
  QTest::keyClicks(payload, QStringLiteral("0"));
  // The shown rates are about 1.34 and 4.23 m/s, whose ratio is 3.157 against sqrt(10) = 3.162.
  // The tolerance covers this loss by rounding.
  EXPECT_NEAR(Leading(rate) / at150, std::sqrt(10.0), 0.01);
  EXPECT_EQ(In<QLabel>(window, "lblTotalMass")->text(), "1500.0 g");
  // Imperial for display only: the same rate in feet per second.
  In<QComboBox>(window, "cboUnits")->setCurrentIndex(1);
  EXPECT_TRUE(rate->text().contains(QStringLiteral(" ft/s ("))) << rate->text().toStdString();
  // Two decimals in feet per second leave up to 0.005 ft/s, or 0.0015 m/s, of rounding. The result
  // itself stays in metres per second whatever the units shown.
  EXPECT_NEAR(Leading(rate) * 0.3048, window.Result()->descentRateMS, 0.002);
  // 1500 g / 453.59237 = 3.307 lb.
  EXPECT_EQ(In<QLabel>(window, "lblTotalMass")->text(), "3.307 lb");
}

TEST_F(FrmDescentTest, ARefusedFieldIsMarkedAndNamedAndTheResultsGoBlank) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  // The window must be valid before the loop, so that each blank result is owed to the one field
  // changed.
  ASSERT_TRUE(window.Result().has_value());
  struct Case {
    const char* field;
    const char* typed;
    const char* status;
  };
  const Case cases[] = {
      {"txtAltitude", "20000", "The altitude must be from -500 to 11000 m."},
      {"txtCd", "x", "The drag coefficient is not a number.  It must be from 0.01 to 10."},
      {"txtAirDensity", "3", "The air density must be from 0.05 to 2 kg/m\u00B3."},
      {"txtPayloadMass", "0", "The payload mass must be from 0.001 to 1000000 g."},
  };
  for (const Case& c : cases) {
    QLineEdit* field = In<QLineEdit>(window, c.field);
    // Put back after the checks, so that one field at a time is wrong and the status can only name
    // that one.
    const QString before = field->text();
    Retype(field, QString::fromLatin1(c.typed));
    // The texts hold a superscript three, so they are read as UTF-8 and not as Latin-1.
    EXPECT_EQ(window.Status(), QString::fromUtf8(c.status)) << c.field;
    EXPECT_TRUE(field->property("refused").toBool()) << c.field;
    EXPECT_FALSE(window.Result().has_value()) << c.field;
    // Five results from different parts of the calculation: a stale figure beside the refused
    // field would be taken for its result.
    for (const char* result : {"lblDescentRate", "lblTimeToGround", "lblLandingEnergy",
                               "lblOpeningForce", "lblSuspensionLines"}) {
      EXPECT_EQ(In<QLabel>(window, result)->text(), "") << c.field << " left " << result;
    }
    Retype(field, before);
    EXPECT_FALSE(field->property("refused").toBool()) << c.field;
    // The status is emptied along with the mark. A message left there would still blame a field
    // that is valid again.
    EXPECT_EQ(window.Status(), "") << c.field;
    EXPECT_NE(In<QLabel>(window, "lblDescentRate")->text(), "") << c.field;
  }
  // A target no canopy reaches: the target is marked, the descent stays.
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("0.1"));
  EXPECT_TRUE(window.Status().startsWith(QStringLiteral("No canopy of this fabric")))
      << window.Status().toStdString();
  EXPECT_TRUE(In<QLineEdit>(window, "txtTarget")->property("refused").toBool());
  EXPECT_EQ(In<QLabel>(window, "lblSizedDiameter")->text(), "");
  // Without a size there is nothing to hand to the main window, so the button must not be
  // clickable.
  EXPECT_FALSE(In<QPushButton>(window, "cmdUseSize")->isEnabled());
}

// Angle Repetition at precision 0 on five points: the outline crosses the
// centre line and the fabric area comes out below zero. The window says why
// and shows no figure, no NaN, and no Cd to take.
TEST_F(FrmDescentTest, ADesignOfNoPositiveAreaShowsTheReasonAndNoFigure) {
  // Typed before the design is generated, because the descent window works from the generated
  // design and not from the main window's fields.
  for (const auto& [name, text] : {std::pair{"txtPrecision", "0"}, std::pair{"txtPoints", "5"},
                                   std::pair{"txtOverhang", "0"}}) {
    Retype(Child<QLineEdit>(Main(), name), QString::fromLatin1(text));
  }
  Child<QComboBox>(Main(), "cboAlgorithm")->setCurrentIndex(0);
  // The run itself succeeds without a message. The trouble shows only when the descent needs an
  // area.
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  // A target and a measured rate are both given, so that the sizing and the drop test would each
  // have something to show if they went ahead without an area.
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("3"));
  Retype(In<QLineEdit>(window, "txtMeasuredRate"), QStringLiteral("3"));
  EXPECT_EQ(window.Status().toStdString(),
            "The descent cannot be calculated because the panel's outline crosses its centre "
            "line.  Generate the design again with a higher precision factor.");
  EXPECT_FALSE(window.Result().has_value());
  EXPECT_FALSE(In<QPushButton>(window, "cmdUseCd")->isEnabled());
  EXPECT_FALSE(In<QPushButton>(window, "cmdUseSize")->isEnabled());
  // Walks through all the labels instead of a list of names, so a label added later is checked
  // too. The letters are matched anywhere in the text, so a caption with a word such as
  // "inflation" would fail here.
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    EXPECT_FALSE(label->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive))
        << label->objectName().toStdString() << ": " << label->text().toStdString();
    EXPECT_FALSE(label->text().contains(QStringLiteral("inf"), Qt::CaseInsensitive))
        << label->objectName().toStdString() << ": " << label->text().toStdString();
  }
}

TEST_F(FrmDescentTest, TheSizingAndTheDropTestDoNotBlankEachOther) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  QLineEdit* target = In<QLineEdit>(window, "txtTarget");
  QLineEdit* measured = In<QLineEdit>(window, "txtMeasuredRate");
  Retype(target, QStringLiteral("4"));
  Retype(measured, QStringLiteral("2"));
  // Both texts are kept for comparison: later steps must find the untouched half exactly as it
  // was, not merely filled.
  const QString diameter = In<QLabel>(window, "lblSizedDiameter")->text();
  const QString cd = In<QLabel>(window, "lblMeasuredCd")->text();
  ASSERT_NE(diameter, "");
  ASSERT_NE(cd, "");

  // A drop test's rate that cannot be used leaves the size, which does not
  // depend on it.
  Retype(measured, QStringLiteral("2x"));
  // The status speaks of the drop test alone. The sizing still stands, as the next checks show, so
  // it is not named.
  EXPECT_EQ(window.Status(),
            "The measured descent rate is not a number.  It must be from 0.01 to 1000 m/s.");
  EXPECT_TRUE(measured->property("refused").toBool());
  EXPECT_EQ(In<QLabel>(window, "lblMeasuredCd")->text(), "");
  EXPECT_EQ(In<QLabel>(window, "lblSizedDiameter")->text(), diameter);
  EXPECT_TRUE(In<QPushButton>(window, "cmdUseSize")->isEnabled());

  // Both refused: both marked, the status names the first.
  Retype(target, QStringLiteral("0"));
  // The measured rate was refused first in time, yet the message is about the target, so the order
  // is fixed by the window and not by the typing.
  EXPECT_EQ(window.Status(), "The descent rate must be from 0.01 to 1000 m/s.");
  EXPECT_TRUE(target->property("refused").toBool());
  EXPECT_TRUE(measured->property("refused").toBool());
  EXPECT_EQ(In<QLabel>(window, "lblSizedDiameter")->text(), "");

  // A target that cannot be used leaves the drop test's Cd.
  Retype(measured, QStringLiteral("2"));
  // Marks are set and cleared for each field by itself: correcting the measured rate must not
  // clear the target's.
  EXPECT_FALSE(measured->property("refused").toBool());
  EXPECT_TRUE(target->property("refused").toBool());
  EXPECT_EQ(In<QLabel>(window, "lblMeasuredCd")->text(), cd);
  // Each button follows its own half, so the Cd can be taken while no size can.
  EXPECT_TRUE(In<QPushButton>(window, "cmdUseCd")->isEnabled());
  EXPECT_EQ(In<QLabel>(window, "lblSizedDiameter")->text(), "");
  EXPECT_FALSE(In<QPushButton>(window, "cmdUseSize")->isEnabled());

  // One that no canopy reaches, likewise.
  Retype(target, QStringLiteral("0.1"));
  EXPECT_TRUE(window.Status().startsWith(QStringLiteral("No canopy of this fabric")))
      << window.Status().toStdString();
  // A target that is a valid number but cannot be met takes another path than a refused one, and
  // the drop test has to survive that too.
  EXPECT_EQ(In<QLabel>(window, "lblMeasuredCd")->text(), cd);
}

TEST_F(FrmDescentTest, TheResultsWindowsFabricIsFollowedAsItIsTyped) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  ASSERT_TRUE(window.Result().has_value());
  EXPECT_EQ(In<QLabel>(window, "lblCanopyMass")->text(), "17.9 g");
  // Generating opened the results window, whose thickness field is needed below.
  ASSERT_NE(Main().Results(), nullptr);
  // Typed in the results window, without coming back to this one: twice
  // the thickness, twice the fabric.
  QLineEdit* thickness = Child<QLineEdit>(*Main().Results(), "txtThickness");
  Retype(thickness, QStringLiteral("0.02"));
  EXPECT_EQ(In<QLabel>(window, "lblCanopyMass")->text(), "35.7 g");
  ASSERT_TRUE(window.Result().has_value());
  // Checked on the unrounded result as well, because the label's 35.7 would hide a small error.
  EXPECT_NEAR(window.Result()->canopyMassG, 2 * 17.867807263803979, 1e-9);
  // A thickness that cannot be used leaves no result from the old one.
  Retype(thickness, QStringLiteral("x"));
  // The canopy's own mass is part of the total, so without a thickness there is no descent rate
  // either. The status names the cause, since the field at fault is in the other window.
  EXPECT_FALSE(window.Result().has_value());
  EXPECT_EQ(In<QLabel>(window, "lblDescentRate")->text(), "");
  EXPECT_TRUE(window.Status().startsWith(QStringLiteral("The canopy's fabric mass cannot")))
      << window.Status().toStdString();
}

TEST_F(FrmDescentTest, UseThisSizeFillsTheMainWindowAndGenerates) {
  // A decimal comma: the fields get the main window's separator.
  const ScopedQtLocale german(QLocale(QLocale::German, QLocale::Germany));
  // Generated after the locale is set, so that the main window is built with the decimal comma.
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("4"));
  ASSERT_TRUE(window.SizingResult().has_value()) << window.Status().toStdString();
  // A copy, because using the size generates a new design and the window then calculates again,
  // which replaces its own sizing.
  const Sizing sizing = *window.SizingResult();
  EXPECT_NEAR(sizing.descent.descentRateMS, 4, 4e-6);
  const QLocale de(QLocale::German, QLocale::Germany);
  EXPECT_EQ(In<QLabel>(window, "lblSizedDiameter")->text(),
            de.toString(sizing.diameterCm, 'f', 2) + QStringLiteral(" cm"));

  // Written by the queued call below while the click is still being handled. Nothing else in the
  // test could look at the window during the run.
  bool hiddenDuringRun = false;
  // The next delivery of events is one of the run's hand-overs.
  QMetaObject::invokeMethod(
      qApp, [&] { hiddenDuringRun = !window.isVisible(); }, Qt::QueuedConnection);
  // The run delivers events while it works, so the queued call gets its turn before the click
  // returns.
  QTest::mouseClick(In<QPushButton>(window, "cmdUseSize"), Qt::LeftButton);
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  // The window has to be out of the way while the design it is based on is being replaced.
  EXPECT_TRUE(hiddenDuringRun);
  const auto field = [&](const char* name) { return Child<QLineEdit>(Main(), name)->text(); };
  // The main window gets the lengths as shown, with two decimals, and not the full numbers of the
  // sizing.
  EXPECT_EQ(field("txtDiameter"), de.toString(sizing.diameterCm, 'f', 2));
  EXPECT_EQ(field("txtHeight"), de.toString(sizing.heightCm, 'f', 2));
  EXPECT_EQ(field("txtOverhang"), de.toString(sizing.overhangCm, 'f', 2));
  // A point here would not be read as a decimal separator in this locale.
  EXPECT_TRUE(field("txtDiameter").contains(QLatin1Char(',')));
  // Generated: the record is the new design, and the window, shown again,
  // shows its descent, 4 m/s but for the two decimals of the lengths.
  EXPECT_NEAR(Main().Record().dDiameter, sizing.diameterCm, 0.005);
  ASSERT_NE(Main().Descent(), nullptr);
  EXPECT_TRUE(Main().Descent()->isVisible());
  ASSERT_TRUE(Main().Descent()->Result().has_value());
  // The rate goes roughly with one over the diameter, so rounding by up to 0.005 cm shifts it by 4
  // * 0.005 / diameter. For about 33.7 cm that is 0.0006 m/s, and the tolerance is twice that.
  EXPECT_NEAR(Main().Descent()->Result()->descentRateMS, 4, 4 * 0.005 / sizing.diameterCm * 2);
  EXPECT_TRUE(Main().Results()->isVisible());
}

TEST_F(FrmDescentTest, UseThisSizeGeneratesTheDesignItSizedWhateverWasTypedSince) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("4"));
  ASSERT_TRUE(window.SizingResult().has_value()) << window.Status().toStdString();
  // Taken before the click, which replaces the sizing with that of the new design.
  const double diameterCm = window.SizingResult()->diameterCm;
  // Typed in the main window after the run the size is for, not generated.
  Retype(Child<QLineEdit>(Main(), "txtPanels"), QStringLiteral("12"));
  Retype(Child<QLineEdit>(Main(), "txtPoints"), QStringLiteral("20"));
  Retype(Child<QLineEdit>(Main(), "txtPrecision"), QStringLiteral("2"));
  // Together with the three fields typed above, this makes the main window describe another design
  // than the one the size was found for.
  Child<QComboBox>(Main(), "cboAlgorithm")->setCurrentIndex(0);
  QTest::mouseClick(In<QPushButton>(window, "cmdUseSize"), Qt::LeftButton);
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  // The sized design keeps the proportions of the one it was sized from.
  const DesignRecord& sized = Main().Record();
  // 8 panels, 10 points and precision 3 belong to the generated design. Taking the 12, 20 and 2
  // just typed would give a canopy of other proportions, and the size would no longer reach 4 m/s.
  EXPECT_EQ(sized.nPanels, 8);
  EXPECT_EQ(sized.nPoints, 10);
  EXPECT_EQ(sized.dPrecisionFactor, 3);
  // The fields are set back as well, so that the main window shows the design that was generated.
  EXPECT_EQ(Child<QLineEdit>(Main(), "txtPanels")->text(), "8");
  EXPECT_EQ(Child<QLineEdit>(Main(), "txtPoints")->text(), "10");
  EXPECT_EQ(Child<QLineEdit>(Main(), "txtPrecision")->text(), "3");
  // The algorithm is part of the proportions too: it changes the outline and with it the area for
  // a given diameter.
  EXPECT_EQ(Child<QComboBox>(Main(), "cboAlgorithm")->currentIndex(),
            ListIndex(ProfileAlgorithm::kTangentPoints));
  ASSERT_TRUE(Main().Descent()->Result().has_value());
  EXPECT_NEAR(Main().Descent()->Result()->descentRateMS, 4, 4 * 0.005 / diameterCm * 2);
}

TEST_F(FrmDescentTest, ADesignOfLongRunsIsSizedWithoutRunningIt) {
  // Precision 7: twenty million steps, a run no keystroke should wait for.
  Retype(Child<QLineEdit>(Main(), "txtPrecision"), QStringLiteral("7"));
  // Three points keep the one real run short enough for a test.
  Retype(Child<QLineEdit>(Main(), "txtPoints"), QStringLiteral("3"));
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("4"));
  ASSERT_TRUE(window.SizingResult().has_value());
  // Held a thousand times closer than the sizings that go through runs, as the figure comes from
  // scaling the design at hand.
  EXPECT_NEAR(window.SizingResult()->descent.descentRateMS, 4, 4e-9);
  // The user is told of the shortcut, because the generated design may come out slightly different
  // from the scaled one.
  EXPECT_TRUE(window.Status().startsWith(QStringLiteral("Sized from this design's proportions")))
      << window.Status().toStdString();
  EXPECT_TRUE(In<QPushButton>(window, "cmdUseSize")->isEnabled());
}

TEST_F(FrmDescentTest, UseItPutsTheDropTestsCdInTheCdField) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  // Set from code, the change of area leaves the Cd field's 0.75 in place, unlike the same choice
  // made from the keyboard. The rate read next is therefore that of 0.75 on the opening area.
  In<QComboBox>(window, "cboCdArea")->setCurrentIndex(1);
  const double rate = window.Result()->descentRateMS;
  // Another Cd is put in the field first, so that finding 0.75 there at the end can only be the
  // button's doing.
  Retype(In<QLineEdit>(window, "txtCd"), QStringLiteral("1.2"));
  // The rate the canopy had with Cd 0.75 gives 0.75 back.
  Retype(In<QLineEdit>(window, "txtMeasuredRate"), QString::number(rate, 'g', 17));
  // The measured rate is judged by the area now chosen, not by the fabric area and not by the 1.2
  // in the field. It was typed with 17 digits, enough to give the same double back.
  EXPECT_EQ(In<QLabel>(window, "lblMeasuredCd")->text(), "Cd 0.75 on the opening area");
  QTest::mouseClick(In<QPushButton>(window, "cmdUseCd"), Qt::LeftButton);
  EXPECT_EQ(In<QLineEdit>(window, "txtCd")->text(), "0.75");
  // Taking the Cd over must bring the descent back to the measured rate, which closes the circle.
  EXPECT_NEAR(window.Result()->descentRateMS, rate, rate * 1e-9);
}

TEST_F(FrmDescentTest, EntriesAreKeptForTheNextWindow) {
  Generate();
  {
    FrmDescent& window = Open();
    Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("62.5"));
    Retype(In<QLineEdit>(window, "txtDeploySpeed"), QStringLiteral("20"));
    // Kept as typed, each entry that can be used: a refused one is not.
    Retype(In<QLineEdit>(window, "txtAltitude"), QStringLiteral("-"));
    // The check boxes and lists are entries as well and are changed from their defaults, so that
    // finding them later cannot be chance.
    In<QCheckBox>(window, "chkCanopyMass")->setChecked(false);
    In<QComboBox>(window, "cboCdArea")->setCurrentIndex(1);
    In<QComboBox>(window, "cboUnits")->setCurrentIndex(1);
    In<QComboBox>(window, "cboSizeFor")->setCurrentIndex(1);
    window.close();
    // A deferred deletion is carried out only by an event loop or an explicit call such as this
    // one. After it the window is really gone, and so is the reference to it.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(Main().Descent(), nullptr);
  // Read back in another locale, with its separator.
  const ScopedQtLocale german(QLocale(QLocale::German, QLocale::Germany));
  // A new main window has no memory of the old one, so what appears below came through the
  // settings.
  main_.reset();
  Generate();
  FrmDescent& again = Open();
  // Shown in the imperial units kept with them; kept as the grams typed.
  EXPECT_EQ(In<QLineEdit>(again, "txtPayloadMass")->text(), "2,205");
  // 62.5 g / 28.349523125 = 2.205 oz, and 20 m/s / 0.3048 = 65.62 ft/s below. The numbers were
  // typed with a point and come back with a comma.
  EXPECT_EQ(In<QLabel>(again, "lblPayloadMassUnit")->text(), "oz");
  EXPECT_EQ(In<QLineEdit>(again, "txtDeploySpeed")->text(), "65,62");
  // The lone minus sign was refused and not kept, so the field shows its default instead.
  EXPECT_EQ(In<QLineEdit>(again, "txtAltitude")->text(), "0");
  // The entries hold the program's own units and the typed digits, whatever the field shows.
  // Converting the rounded 2,205 oz back would give 62.51 g.
  EXPECT_EQ(again.Entries().texts.payloadMass, "62,5");
  EXPECT_EQ(again.Entries().texts.deploySpeed, "20");
  EXPECT_FALSE(In<QCheckBox>(again, "chkCanopyMass")->isChecked());
  EXPECT_EQ(In<QComboBox>(again, "cboCdArea")->currentIndex(), 1);
  EXPECT_EQ(In<QComboBox>(again, "cboUnits")->currentIndex(), 1);
  EXPECT_EQ(In<QComboBox>(again, "cboSizeFor")->currentIndex(), 1);
  // Back in metric the field shows the typed value again, exactly.
  In<QComboBox>(again, "cboUnits")->setCurrentIndex(0);
  EXPECT_EQ(In<QLineEdit>(again, "txtPayloadMass")->text(), "62,5");
}

// Every field with a unit reads what is typed in the unit shown beside it,
// in both systems and with either separator.
TEST_F(FrmDescentTest, EveryFieldReadsInTheUnitItShows) {
  // One row per field, with the same typed text meant in two systems. The expected values are
  // worked out here instead of calling the program's conversion, which could otherwise confirm its
  // own mistake.
  struct Case {
    const char* field;
    const char* unitLabel;
    const char* metricUnit;
    const char* imperialUnit;
    const char* typed;     // with the point; the comma locale gets a comma
    double imperialMeant;  // in the program's unit, worked by hand
    double metricMeant;
  };
  const Case cases[] = {
      {"txtPayloadMass", "lblPayloadMassUnit", "g", "oz", "5.3", 5.3 * 28.349523125, 5.3},
      {"txtAltitude", "lblAltitudeUnit", "m", "ft", "1000", 304.8, 1000},
      {"txtTemperature", "lblTemperatureUnit", "\u00B0C", "\u00B0F", "59", 15, 59},
      {"txtAirDensity", "lblAirDensityUnit", "kg/m\u00B3", "lb/ft\u00B3", "0.075",
       0.075 * 0.45359237 / (0.3048 * 0.3048 * 0.3048), 0.075},
      {"txtDropHeight", "lblDropHeightUnit", "m", "ft", "100", 30.48, 100},
      {"txtDeploySpeed", "lblDeploySpeedUnit", "m/s", "ft/s", "50", 15.24, 50},
      {"txtTarget", "lblTargetUnit", "m/s", "ft/s", "15", 4.572, 15},
      {"txtMeasuredRate", "lblMeasuredRateUnit", "m/s", "ft/s", "12.5", 3.81, 12.5},
      {"txtCd", nullptr, "", "", "0.8", 0.8, 0.8},
      {"txtCx", nullptr, "", "", "1.4", 1.4, 1.4},
      {"txtLineFactor", nullptr, "", "", "1.5", 1.5, 1.5},
      {"txtLineWeight", "lblLineWeightUnit", "g/m", "oz/yd", "0.1", 0.1 * 28.349523125 / 0.9144,
       0.1},
      {"txtFabricWeight", "lblFabricWeightUnit", "g/m\u00B2", "oz/yd\u00B2", "1.1",
       1.1 * 28.349523125 / 0.83612736, 1.1},
  };
  // Finds the kept text that belongs to a field's name. A name not listed falls through to the
  // line factor, so a new row above needs a branch here.
  const auto kept = [](const FlightEntries& e, const std::string& field) {
    const FlightTexts& t = e.texts;
    return field == "txtPayloadMass"    ? t.payloadMass
           : field == "txtAltitude"     ? t.altitude
           : field == "txtTemperature"  ? t.temperature
           : field == "txtAirDensity"   ? t.airDensity
           : field == "txtDropHeight"   ? t.dropHeight
           : field == "txtDeploySpeed"  ? t.deploySpeed
           : field == "txtTarget"       ? e.target
           : field == "txtMeasuredRate" ? e.measuredRate
           : field == "txtCd"           ? t.cd
           : field == "txtCx"           ? t.cx
           : field == "txtFabricWeight" ? t.fabricWeight
           : field == "txtLineWeight"   ? t.lineWeight
                                        : t.lineFactor;
  };
  for (const QLocale& qtLocale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    const ScopedQtLocale scoped(qtLocale);
    // Thrown away so that the windows are built anew under this pass's locale.
    main_.reset();
    Generate();
    FrmDescent& window = Open();
    // The weight field is disabled while the fabric comes from the results window, so weight per
    // area is chosen first.
    In<QComboBox>(window, "cboFabric")->setCurrentIndex(1);  // Weight per area
    // Imperial first and then metric in the same window, so the second pass also shows that the
    // switch back takes hold.
    for (const int system : {1, 0}) {
      In<QComboBox>(window, "cboUnits")->setCurrentIndex(system);
      for (const Case& c : cases) {
        // Names the field, the system and the locale in any failure below, which otherwise would
        // all point to the same line.
        SCOPED_TRACE(std::string(c.field) + (system == 1 ? " imperial " : " metric ") +
                     qtLocale.name().toStdString());
        if (c.unitLabel != nullptr) {
          EXPECT_EQ(In<QLabel>(window, c.unitLabel)->text().toStdString(),
                    system == 1 ? c.imperialUnit : c.metricUnit);
        }
        Retype(In<QLineEdit>(window, c.field),
               QString::fromLatin1(c.typed).replace(QLatin1Char('.'), qtLocale.decimalPoint()));
        // What is kept is the value in the program's unit, written with the locale's separator and
        // therefore read back through the locale.
        const std::string text = kept(window.Entries(), c.field);
        // Equal to within four units in the last place, so the text must carry nearly all the
        // digits of the converted value and not the rounded figure of the display.
        EXPECT_DOUBLE_EQ(qtLocale.toDouble(QString::fromStdString(text)),
                         system == 1 ? c.imperialMeant : c.metricMeant)
            << text;
      }
      Retype(In<QLineEdit>(window, "txtAirDensity"), QString());
    }
  }
}

// A value nobody edited keeps its exact digits however often the units flip;
// an edited one is converted from what is shown.
TEST_F(FrmDescentTest, FlippingTheUnitsKeepsAnUneditedValueExactly) {
  Generate();
  FrmDescent& window = Open();
  QLineEdit* payload = In<QLineEdit>(window, "txtPayloadMass");
  QComboBox* units = In<QComboBox>(window, "cboUnits");
  Retype(payload, QStringLiteral("62.3"));
  // Several rounds, because a conversion of the shown text would show up here: 2.198 *
  // 28.349523125 is 62.312 and not 62.3.
  for (int i = 0; i < 3; ++i) {
    units->setCurrentIndex(1);
    EXPECT_EQ(payload->text(), "2.198");  // 62.3 / 28.349523125
    // Switching the units changes only what is shown: the entry stays the 62.3 that was typed.
    EXPECT_EQ(window.Entries().texts.payloadMass, "62.3");
    units->setCurrentIndex(0);
    EXPECT_EQ(payload->text(), "62.3");
  }
  units->setCurrentIndex(1);
  // Now the ounces are the typed value, so going back gives 2 * 28.349523125 g in full, and the
  // earlier 62.3 is forgotten.
  Retype(payload, QStringLiteral("2"));
  units->setCurrentIndex(0);
  EXPECT_EQ(payload->text(), "56.69904625");
  // Fractions of a unit that no field shows, typed with their suffix.
  Retype(payload, QStringLiteral("1 lb"));
  // The field is in grams at this point, yet the suffix decides: one pound is 453.59237 g.
  EXPECT_EQ(window.Entries().texts.payloadMass, "453.59237");
}

// The target typed in feet per second sizes the canopy for feet per second:
// 15 ft/s is 4.572 m/s, and 150 g under the default canopy's fabric (10 g/m²
// on 1.78678 m² per square metre of diameter) at Cd 0.75 in ISA sea-level
// air needs D² = m g / (k (ρ v² Cd / 2 - w g)), 29.4313 cm or 11.587 in.
// Read as 15 m/s it gave 8.93 cm (3.52 in).
TEST_F(FrmDescentTest, AnImperialTargetSizesForFeetPerSecond) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  // Switched after the 150 was typed as grams and before the 15, which is then read as feet per
  // second. Typed before the switch, the 15 would be metres per second and only be shown
  // converted.
  In<QComboBox>(window, "cboUnits")->setCurrentIndex(1);
  Retype(In<QLineEdit>(window, "txtTarget"), QStringLiteral("15"));
  ASSERT_TRUE(window.SizingResult().has_value()) << window.Status().toStdString();
  // 29.4313 cm / 2.54 = 11.587 in, shown with two decimals. The sizing itself stays in
  // centimetres.
  EXPECT_EQ(In<QLabel>(window, "lblSizedDiameter")->text(), "11.59 in");
  EXPECT_NEAR(window.SizingResult()->diameterCm, 29.4313, 1e-4);
  EXPECT_EQ(In<QLabel>(window, "lblTargetUnit")->text(), "ft/s");
  // A time is a time in both systems.
  In<QComboBox>(window, "cboSizeFor")->setCurrentIndex(1);
  EXPECT_EQ(In<QLabel>(window, "lblTargetUnit")->text(), "s");
}

// The fabric by weight: a named one, or a weight typed in either unit; the
// canopy's mass is that weight times its fabric area.
TEST_F(FrmDescentTest, TheFabricIsWeighedAsItIsSold) {
  Generate();
  FrmDescent& window = Open();
  Retype(In<QLineEdit>(window, "txtPayloadMass"), QStringLiteral("150"));
  QComboBox* fabric = In<QComboBox>(window, "cboFabric");
  QLabel* line = In<QLabel>(window, "lblFabric");
  // The default: the results window's 0.01 cm x 0.1 g/cm³.
  EXPECT_EQ(line->text().toStdString(),
            "Fabric: 10 g/m\u00B2, 0.29 oz/yd\u00B2 from 0.01 cm \u00D7 0.1 g/cm\u00B3");
  ASSERT_TRUE(window.Result().has_value());
  // The fabric area depends on the shape alone, so this one value serves for all the fabrics tried
  // below.
  const double s0 = window.Result()->areas.fabricM2;
  EXPECT_NEAR(window.Result()->canopyMassG, 10 * s0, 1e-9);
  // The weight field is for a typed weight only. While another source is chosen, a number in it
  // would have no effect.
  EXPECT_FALSE(In<QLineEdit>(window, "txtFabricWeight")->isEnabled());

  // Found by its text, so the test does not depend on where the list places it.
  fabric->setCurrentIndex(fabric->findText(QString::fromUtf8("1.1 oz/yd\u00B2 ripstop nylon")));
  EXPECT_EQ(line->text().toStdString(), "Fabric: 37.3 g/m\u00B2, 1.1 oz/yd\u00B2 ripstop nylon");
  ASSERT_TRUE(window.Result().has_value());
  EXPECT_NEAR(window.Result()->canopyMassG, 1.1 * 28.349523125 / 0.83612736 * s0, 1e-9);
  // A short key is kept and not the words of the list, so the stored choice does not depend on how
  // the list phrases it.
  EXPECT_EQ(window.Entries().texts.fabric, "ripstop-1.1");

  // The second entry takes the weight from the field. The units are switched before typing, so
  // that 1.9 is read as ounces per square yard.
  fabric->setCurrentIndex(1);
  In<QComboBox>(window, "cboUnits")->setCurrentIndex(1);
  Retype(In<QLineEdit>(window, "txtFabricWeight"), QStringLiteral("1.9"));
  EXPECT_EQ(line->text().toStdString(), "Fabric: 64.4 g/m\u00B2, 1.9 oz/yd\u00B2 as typed");
  ASSERT_TRUE(window.Result().has_value());
  EXPECT_NEAR(window.Result()->canopyMassG, 1.9 * 28.349523125 / 0.83612736 * s0, 1e-9);
  Retype(In<QLineEdit>(window, "txtFabricWeight"), QStringLiteral("0"));
  EXPECT_FALSE(window.Result().has_value());
  EXPECT_EQ(window.Status().toStdString(),
            "The fabric's weight must be more than 0 and at most 294.935 oz/yd\u00B2.");
}

TEST_F(FrmDescentTest, MenuBarSitsAboveTheClientArea) {
  FrmMain& main = Main();
  const QWidget* bar = Child<QWidget>(main, "mnuBar");
  ASSERT_NE(bar, nullptr);
  // QRect::bottom is the last row inside the rectangle, one less than top plus height, so the
  // client area begins one row further down when the two touch without overlapping.
  EXPECT_EQ(bar->geometry().bottom() + 1, main.ClientArea()->geometry().top());
  EXPECT_EQ(main.ClientArea()->width(), main.width());
  const QAction* pattern = Child<QAction>(main, "actPattern");
  EXPECT_EQ(Child<QAction>(main, "actDescent")->shortcut(), QKeySequence(QStringLiteral("Ctrl+D")));
  // Never greyed: without a design it generates one first.
  EXPECT_TRUE(pattern->isEnabled());
  EXPECT_FALSE(pattern->toolTip().isEmpty());
  // The status bar and the tooltip give the same explanation, so a change to one text has to reach
  // the other.
  EXPECT_EQ(pattern->statusTip(), pattern->toolTip());
  // Nothing has been generated in this test, so the action has to make the design and its results
  // window before the pattern can be shown, and do so without a message.
  Child<QAction>(main, "actPattern")->trigger();
  EXPECT_TRUE(messages_.empty());
  ASSERT_NE(main.Results(), nullptr);
  ASSERT_NE(main.Results()->Pattern(), nullptr);
  EXPECT_TRUE(main.Results()->Pattern()->isVisible());
  Child<QAction>(main, "actAbout")->trigger();
  EXPECT_NE(main.About(), nullptr);
}

}  // namespace
