/*
 * Drives the cutting pattern window through the results window's button and checks its entries,
 * preview, printing, saving and fabric layout. The expected values come mostly from outside the
 * window: the pattern and its pages built directly from the same options, or the files and
 * sentences the command line program makes. The fixture holds the design record, the number locale
 * and the dialogs' answers as members, and builds the windows at first use; a test changes those
 * members first, or drops the windows to have them built again. Remembered settings outlive a
 * window, so they are cleared around each test. The last tests use very large designs and measure
 * how long the window is kept from answering.
 */
#include "ui/frm_pattern.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "design/inputs.h"
#include "design/number_reading.h"
#include "design/number_text.h"
#include "tests/support/design_inputs.h"
#include "tests/support/memory_registry.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_locale.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/pdf_pages.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/fabric_layout_view.h"
#include "ui/frm_main.h"
#include "ui/frm_results.h"
#include "ui/pattern_preview.h"

namespace {

// Setting the index in code does not emit activated, which Qt keeps for a choice made by the user.
// It is emitted by hand so that the window sees such a choice, even of the item already shown.
void Choose(QComboBox* box, int index) {
  box->setCurrentIndex(index);
  emit box->activated(index);
}

// A refused tiling is reported as a failure and gives -1, which equals no page count, so the
// comparison at the caller fails too.
int PagesOf(const GorePattern& pattern, PaperKind paper) {
  const std::optional<PatternTiling> tiling =
      TilePattern(pattern, paper, [](const std::string& m) { ADD_FAILURE() << m; });
  return tiling ? static_cast<int>(tiling->tiles.size()) : -1;
}

// Every access to the pattern window goes through Results and Pattern, which make what is missing.
// results_ is declared last and so destroyed first, while the record and the message list its
// callbacks use still exist.
class FrmPatternTest : public testing::Test {
 protected:
  // Cleared here as well as in the destructor, so that neither an earlier test nor an earlier,
  // broken run leaves its entries to this one. The record then holds the default design.
  FrmPatternTest() {
    ForgetSettings();
    GenerateDesign(record_);
  }
  ~FrmPatternTest() override { ForgetSettings(); }

  // Made at the first call, so a test can set record_ or locale_ beforehand. After
  // results_.reset() the next call builds the windows afresh, which is how the tests imitate a new
  // start of the program.
  FrmResults& Results() {
    if (!results_) {
      PatternDialogs dialogs{[this](QWidget*, QPrinter& printer, int lastPage) {
                               lastPage_ = lastPage;
                               return askPrinter_ ? askPrinter_(printer) : PrintAnswer::kCancel;
                             },
                             [this](QWidget*, const QString&) { return savePath_; },
                             {},
                             [this](QWidget*, const QString&) {
                               return PatternDialogs::SaveChoice{savePath_, saveProfile_};
                             }};
      results_ = std::make_unique<FrmResults>(
          record_, [] { return std::string(AlgorithmCaption(ProfileAlgorithm::kTangentPoints)); },
          locale_, [this](const std::string& m) { messages_.push_back(m); },
          [](QWidget&) { return PrintOutcome::kPrinted; }, dialogs);
      results_->show();
      results_->Redraw();
    }
    return *results_;
  }

  // Opens the pattern window as a click on the results window's button does.
  FrmPattern& Pattern() {
    // Clicks the button when the window is missing or hidden. A test that expects the window
    // closed must therefore keep a reference from before: calling this, or Control, would open it
    // again.
    if (Results().Pattern() == nullptr || !Results().Pattern()->isVisible()) {
      QTest::mouseClick(Child<QPushButton>(Results(), "cmdPattern"), Qt::LeftButton);
    }
    EXPECT_NE(Results().Pattern(), nullptr);
    return *Results().Pattern();
  }

  template <typename T>
  T* Control(const char* name) {
    return Child<T>(Pattern(), name);
  }
  PatternPreview* Preview() { return Control<PatternPreview>("picPreview"); }
  // Grabs the whole canvas inside the scroll area, not just the visible part. The grab also
  // paints, so PagesDrawn read after it belongs to the present state.
  QImage PreviewLook() { return Preview()->widget()->grab().toImage(); }

  QtApplication app_;
  DesignRecord record_;
  NumberLocale locale_;
  std::vector<std::string> messages_;
  std::function<PrintAnswer(QPrinter&)> askPrinter_;
  int lastPage_ = 0;
  QString savePath_;
  PatternProfile saveProfile_ = PatternProfile::Print;
  std::unique_ptr<FrmResults> results_;
};

TEST_F(FrmPatternTest, TheResultsButtonSitsBelowCloseAndComesLastInTheFocusOrder) {
  auto* button = Child<QPushButton>(Results(), "cmdPattern");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Pa&ttern...");
  EXPECT_EQ(button->geometry(), Placed(Results(), QRect(7200, 1560, 1455, 375)));
  EXPECT_EQ(button->size(), Child<QPushButton>(Results(), "cmdClose")->size());
  EXPECT_FALSE(button->isDefault());
  EXPECT_LE(button->sizeHint().width(), button->width()) << "the caption is cut off";
  ASSERT_TRUE(ShowActive(&Results()));
  // Starts from Close, so the first Tab must reach the new button and the second must leave it for
  // picSideView, where the order begins again.
  Child<QWidget>(Results(), "cmdClose")->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "cmdPattern");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), "picSideView");
}

TEST_F(FrmPatternTest, AltTOpensTheWindowForTheDesignAndASecondClickRaisesTheSameOne) {
  ASSERT_TRUE(ShowActive(&Results()));
  QTest::keyClick(Results().windowHandle(), Qt::Key_T, Qt::AltModifier);
  // The key is handled through events, so the window is waited for and not expected on the next
  // line.
  ASSERT_TRUE(QTest::qWaitFor([this] { return Results().Pattern() != nullptr; }));
  FrmPattern* window = Results().Pattern();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->objectName(), "frmPattern");
  EXPECT_EQ(window->windowTitle(), "Cutting Pattern");
  EXPECT_TRUE(window->isWindow());
  EXPECT_EQ(window->parentWidget(), &Results()) << "the results window owns it";
  EXPECT_FALSE(window->isModal());
  // Only the bits that give the window's type are compared: an ordinary window and not a dialog,
  // whatever other hints are set.
  EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Window);
  EXPECT_NE(window->minimumSize(), window->maximumSize()) << "resizable";
  EXPECT_EQ(window->Pattern().nPanels, record_.nPanels);
  const GorePattern expected = BuildPattern(record_, PatternOptions());
  EXPECT_EQ(window->Pattern().bounds.maxY, expected.bounds.maxY);
  EXPECT_EQ(static_cast<int>(window->Tiling().tiles.size()), PagesOf(expected, window->Paper()));
  EXPECT_TRUE(messages_.empty());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* seam = Child<QWidget>(*window, "txtSeamAllowance");
  EXPECT_TRUE(QTest::qWaitFor([seam] { return QApplication::focusWidget() == seam; }))
      << "the first field takes the keyboard";

  // The results window is put in front first, otherwise the click would have nothing to raise.
  ASSERT_TRUE(ShowActive(&Results()));
  QTest::mouseClick(Child<QPushButton>(Results(), "cmdPattern"), Qt::LeftButton);
  EXPECT_EQ(Results().Pattern(), window) << "one window";
  EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "brought to the front";
  // Counts the children in the object tree, so a second pattern window would be found even if it
  // were hidden.
  EXPECT_EQ(Results().findChildren<FrmPattern*>().size(), 1);
}

TEST_F(FrmPatternTest, HidesWithTheResultsAndComesBackWithTheNextDesign) {
  FrmPattern& window = Pattern();
  ASSERT_TRUE(window.isVisible());
  // isVisible says what is on the screen, IsOpen whether the user has the window open. Hiding the
  // results changes the first and leaves the second, which lets the window come back later.
  Results().hide();
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(window.IsOpen());

  // Another panel count and diameter, so that the window cannot pass by still showing the old
  // pattern.
  DesignInputs other;
  other.panels = 12;
  other.diameter = 80;
  GenerateDesign(record_, other);
  Results().show();
  Results().Redraw();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Pattern().nPanels, 12);
  const GorePattern expected = BuildPattern(record_, PatternOptions());
  EXPECT_EQ(window.Pattern().bounds.maxX, expected.bounds.maxX);
  EXPECT_EQ(static_cast<int>(window.Tiling().tiles.size()), PagesOf(expected, window.Paper()));

  // Closed by the user, it stays closed through the next run.
  QTest::mouseClick(Control<QPushButton>("cmdClose"), Qt::LeftButton);
  EXPECT_FALSE(window.isVisible());
  // A round of hiding and showing stands for the next run. Since IsOpen is now false, the results
  // come back alone.
  Results().hide();
  Results().show();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.IsOpen());
}

// The same road as in the test above, but through the main window and a real run. There is no
// fixture here, so the settings are cleared at both ends by hand.
TEST(FrmPatternRoadTest, ASecondGenerateHidesItDuringTheRunAndShowsTheNewDesign) {
  QtApplication app;
  ForgetSettings();
  const ScopedQtLocale point{QLocale::c()};
  MemoryRegistry registry;
  NoLauncher launcher;
  std::vector<std::string> messages;
  FrmMain main(
      registry, launcher, [&messages](const std::string& m) { messages.push_back(m); }, [] {});
  main.show();
  QTest::mouseClick(Child<QPushButton>(main, "cmdGenerate"), Qt::LeftButton);
  ASSERT_NE(main.Results(), nullptr);
  QTest::mouseClick(Child<QPushButton>(*main.Results(), "cmdPattern"), Qt::LeftButton);
  // A QPointer turns null when its object is deleted. That it is still set after the second run
  // shows that the window was hidden and reused, not made again.
  const QPointer<FrmPattern> pattern = main.Results()->Pattern();
  ASSERT_FALSE(pattern.isNull());
  ASSERT_TRUE(pattern->isVisible());
  EXPECT_EQ(pattern->Pattern().nPanels, 8);

  auto* panels = Child<QLineEdit>(main, "txtPanels");
  // Cleared and typed by key, so the field goes through the same steps as under a user's hands.
  panels->selectAll();
  QTest::keyClick(panels, Qt::Key_Delete);
  QTest::keyClicks(panels, "12");
  bool hiddenDuringRun = false;
  // The next delivery of events is one of the run's hand-overs.
  QMetaObject::invokeMethod(
      qApp, [&] { hiddenDuringRun = !pattern->isVisible(); }, Qt::QueuedConnection);
  QTest::mouseClick(Child<QPushButton>(main, "cmdGenerate"), Qt::LeftButton);

  EXPECT_TRUE(hiddenDuringRun);
  ASSERT_FALSE(pattern.isNull());
  EXPECT_TRUE(pattern->isVisible());
  EXPECT_EQ(pattern->Pattern().nPanels, 12);
  const GorePattern expected = BuildPattern(main.Record(), PatternOptions());
  EXPECT_EQ(pattern->Pattern().bounds.maxX, expected.bounds.maxX);
  EXPECT_EQ(static_cast<int>(pattern->Tiling().tiles.size()), PagesOf(expected, pattern->Paper()));
  EXPECT_TRUE(messages.empty());
  ForgetSettings();
}

TEST_F(FrmPatternTest, EscClosesTheWindow) {
  FrmPattern& window = Pattern();
  ASSERT_TRUE(ShowActive(&window));
  // The key goes to a text field inside the window, which must not swallow it. The window is only
  // hidden, so the reference stays usable.
  QTest::keyClick(Control<QWidget>("txtSeamAllowance"), Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isVisible(); }));
  EXPECT_FALSE(window.IsOpen());
  EXPECT_TRUE(Results().isVisible());
}

TEST_F(FrmPatternTest, AFreshProfileStartsWithTheCommandLineDefaults) {
  struct Case {
    const char* locale;
    const char* paper;
  };
  // The paper follows the environment's locale, as on the command line.
  for (const Case c : {Case{"de_DE.UTF-8", "A4"}, Case{"en_US.UTF-8", "Letter"}}) {
    // The environment's locale has to be in place before the window is made, as the default paper
    // is chosen then. The settings are forgotten in each round, or the first round's paper could
    // be remembered into the second.
    const ScopedLocale locale(c.locale);
    ForgetSettings();
    results_.reset();
    EXPECT_EQ(Control<QLineEdit>("txtSeamAllowance")->text(), "1") << c.locale;
    EXPECT_EQ(Control<QLineEdit>("txtHemAllowance")->text(), "2") << c.locale;
    EXPECT_EQ(Control<QLineEdit>("txtVentDiameter")->text(), "0") << c.locale;
    EXPECT_EQ(Control<QLineEdit>("txtVentAllowance")->text(), "1") << c.locale;
    EXPECT_EQ(Control<QComboBox>("cboPaper")->currentText(), c.paper) << c.locale;
    EXPECT_EQ(Control<QComboBox>("cboUnits")->currentText(), "cm") << c.locale;
  }
}

// Every length of the window is read in the unit shown beside it, cm or in
// (the gap mm or in), fractions of an inch too, with either separator.
TEST_F(FrmPatternTest, EveryLengthReadsInTheUnitItShows) {
  struct Case {
    const char* field;
    const char* unitLabel;
    const char* typed;  // the point becomes the locale's separator
    bool inches;
    const char* shownAfter;  // as the field shows it once accepted
    double meant;            // cm, the gap mm: worked by hand
  };
  const Case cases[] = {
      {"txtSeamAllowance", "lblSeamAllowance2", "3/8", true, "3/8", 0.9525},
      {"txtSeamAllowance", "lblSeamAllowance2", "1.2", false, "1.2", 1.2},
      {"txtHemAllowance", "lblHemAllowance2", "1 1/4", true, "1 1/4", 3.175},
      {"txtHemAllowance", "lblHemAllowance2", "0.6", true, "0.6", 1.524},
      {"txtVentDiameter", "lblVentDiameter2", "2", true, "2", 5.08},
      {"txtVentAllowance", "lblVentAllowance2", "1/2", true, "1/2", 1.27},
      {"txtVentAllowance", "lblVentAllowance2", "0.75", false, "0.75", 0.75},
      {"txtRollWidth", "lblRollWidth2", "45", true, "45", 114.3},
      {"txtRollWidth", "lblRollWidth2", "120", false, "120", 120},
      {"txtGap", "lblGap2", "1/8", true, "1/8", 3.175},
      {"txtGap", "lblGap2", "4", false, "4", 4},
  };
  // Gives the text the window keeps for a field, which is metric whatever unit is shown. A name
  // not in the chain falls through to the gap.
  const auto kept = [](const PatternEntries& e, const std::string& field) {
    return field == "txtSeamAllowance"   ? e.texts.seamAllowance
           : field == "txtHemAllowance"  ? e.texts.hemAllowance
           : field == "txtVentDiameter"  ? e.texts.ventDiameter
           : field == "txtVentAllowance" ? e.texts.ventAllowance
           : field == "txtRollWidth"     ? e.fabric.texts.rollWidth
                                         : e.fabric.texts.gap;
  };
  for (const char* separator : {".", ","}) {
    // The windows take the separator when they are built, so they are dropped after the change and
    // come back with the new one.
    locale_ = NumberLocale{separator};
    results_.reset();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed + " " + separator);
      // The unit is chosen before the text is typed, since a text is read in the unit shown at
      // that moment.
      Choose(Control<QComboBox>("cboUnits"), c.inches ? 1 : 0);
      EXPECT_EQ(Control<QLabel>(c.unitLabel)->text(),
                c.inches ? "in" : (std::string(c.field) == "txtGap" ? "mm" : "cm"));
      QString typed =
          QString::fromLatin1(c.typed).replace(QLatin1Char('.'), QString::fromLatin1(separator));
      Retype(Control<QLineEdit>(c.field), typed);
      ASSERT_TRUE(messages_.empty()) << messages_.front();
      const std::string text = kept(Pattern().Entries(), c.field);
      // 3/8 in is 0.375 * 2.54 = 0.9525 cm and 1/8 in of gap is 0.125 * 25.4 = 3.175 mm. A text
      // that cannot be read becomes -1, which no case expects.
      EXPECT_DOUBLE_EQ(ReadNumber(text, locale_).value_or(-1), c.meant) << text;
      EXPECT_EQ(Control<QLineEdit>(c.field)->text(),
                QString::fromLatin1(c.shownAfter)
                    .replace(QLatin1Char('.'), QString::fromLatin1(separator)));
    }
    // What is left is each field's last case: 1.2 cm of seam, 0.6 in = 1.524 cm of hem, a gap of 4
    // mm and a roll of 120 cm, which is 1200 mm.
    EXPECT_DOUBLE_EQ(Pattern().Options().dSeamAllowance, 1.2);
    EXPECT_DOUBLE_EQ(Pattern().Options().dHemAllowance, 1.524);
    ASSERT_TRUE(Pattern().Layout());
    EXPECT_DOUBLE_EQ(Pattern().Layout()->gapMm, 4);
    EXPECT_DOUBLE_EQ(Pattern().Layout()->rollWidthMm, 1200);
  }
}

// Values nobody edits keep their digits however often the units flip.
TEST_F(FrmPatternTest, FlippingTheUnitsKeepsUneditedLengthsExactly) {
  Retype(Control<QLineEdit>("txtSeamAllowance"), "1.3");
  Retype(Control<QLineEdit>("txtGap"), "2.2");
  // Three rounds, because a loss would show as drift: 0.512 in read back is 1.30048 cm and 0.087
  // in is 2.2098 mm. The exact comparisons after the loop hold only if the given text is kept and
  // the shown one is not read.
  for (int i = 0; i < 3; ++i) {
    Choose(Control<QComboBox>("cboUnits"), 1);
    EXPECT_EQ(Control<QLineEdit>("txtSeamAllowance")->text(), "0.512");  // 1.3 / 2.54
    EXPECT_EQ(Control<QLineEdit>("txtGap")->text(), "0.087");            // 2.2 / 25.4
    Choose(Control<QComboBox>("cboUnits"), 0);
    EXPECT_EQ(Control<QLineEdit>("txtSeamAllowance")->text(), "1.3");
    EXPECT_EQ(Control<QLineEdit>("txtGap")->text(), "2.2");
  }
  EXPECT_EQ(Pattern().Options().dSeamAllowance, 1.3);
  ASSERT_TRUE(Pattern().Layout());
  EXPECT_EQ(Pattern().Layout()->gapMm, 2.2);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FrmPatternTest, TheLastEntriesPaperAndUnitsAreRemembered) {
  locale_ = NumberLocale{","};
  Retype(Control<QLineEdit>("txtSeamAllowance"), "1,5");
  Retype(Control<QLineEdit>("txtHemAllowance"), "3");
  Retype(Control<QLineEdit>("txtVentDiameter"), "12,5");
  Retype(Control<QLineEdit>("txtVentAllowance"), "0,5");
  // Paper row 2 is A3. The units change last, so the four lengths above were typed in centimetres.
  Choose(Control<QComboBox>("cboPaper"), 2);
  Choose(Control<QComboBox>("cboUnits"), 1);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Pattern().Options().dSeamAllowance, 1.5);
  EXPECT_EQ(Pattern().Options().dVentDiameter, 12.5);

  // Destroys both windows. The next access builds new ones, which can know these entries only from
  // the settings.
  results_.reset();
  // Shown in inches, the units kept; 1.5 cm is 0.5906 in.
  EXPECT_EQ(Control<QLineEdit>("txtSeamAllowance")->text(), "0,591");
  EXPECT_EQ(Control<QLineEdit>("txtHemAllowance")->text(), "1,181");
  EXPECT_EQ(Control<QLineEdit>("txtVentDiameter")->text(), "4,921");
  EXPECT_EQ(Control<QLineEdit>("txtVentAllowance")->text(), "0,197");
  // The remembered text is the one typed, not the rounded 0,591 on the screen. That is why the
  // options below come back as exactly 1.5 and 12.5.
  EXPECT_EQ(Pattern().Entries().texts.seamAllowance, "1,5");
  EXPECT_EQ(Control<QComboBox>("cboPaper")->currentText(), "A3");
  EXPECT_EQ(Control<QComboBox>("cboUnits")->currentText(), "in");
  EXPECT_EQ(Pattern().Paper(), PaperKind::A3);
  EXPECT_EQ(Pattern().Units(), PatternUnits::Inches);
  const PatternOptions& options = Pattern().Options();
  EXPECT_EQ(options.dSeamAllowance, 1.5);
  EXPECT_EQ(options.dHemAllowance, 3);
  EXPECT_EQ(options.dVentDiameter, 12.5);
  EXPECT_EQ(options.dVentAllowance, 0.5);
}

TEST_F(FrmPatternTest, AnAcceptedEntryChangesThePreview) {
  const QImage before = PreviewLook();
  const double width = Pattern().Pattern().bounds.maxX - Pattern().Pattern().bounds.minX;
  // From the default 1 cm to 4 cm adds 30 mm on each of the two sides, the 2 * 30 of the width
  // check below.
  Retype(Control<QLineEdit>("txtSeamAllowance"), "4");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Pattern().Options().dSeamAllowance, 4);
  // The remaining options stay at their defaults, as they do in the window, so only the seam can
  // make a difference.
  PatternOptions wider;
  wider.dSeamAllowance = 4;
  const GorePattern expected = BuildPattern(record_, wider);
  EXPECT_EQ(Pattern().Pattern().bounds.maxX, expected.bounds.maxX);
  EXPECT_EQ(Pattern().Pattern().bounds.minX, expected.bounds.minX);
  EXPECT_GT(Pattern().Pattern().bounds.maxX - Pattern().Pattern().bounds.minX,
            width + 2 * 30 - 1e-6);
  EXPECT_NE(PreviewLook(), before);
}

struct Refusal {
  const char* field;
  const char* text;
};

// Each bad text must bring the same messages as ReadPatternOptions gives directly, and must leave
// options and picture as they were. "1,5" belongs to the list because the fixture's locale
// separates with a point.
TEST_F(FrmPatternTest, EveryRefusedEntryNamesItsFieldKeepsThePreviewAndTakesTheFocus) {
  const Refusal refusals[] = {
      {"txtSeamAllowance", "abc"}, {"txtSeamAllowance", "-1"},  {"txtSeamAllowance", ""},
      {"txtHemAllowance", "x"},    {"txtHemAllowance", "-0.5"}, {"txtVentDiameter", "-1"},
      {"txtVentDiameter", "100"},  {"txtVentDiameter", "1e9"},  {"txtVentAllowance", "-2"},
      {"txtVentAllowance", "1,5"},
  };
  ASSERT_TRUE(ShowActive(&Pattern()));
  const QImage look = PreviewLook();
  const PatternOptions options = Pattern().Options();
  for (const Refusal& r : refusals) {
    messages_.clear();
    auto* field = Control<QLineEdit>(r.field);
    const QString before = field->text();
    // The focus is moved away first, so that finding it in the field afterwards proves that the
    // refusal brought it there.
    Control<QComboBox>("cboPaper")->setFocus();
    Retype(field, QString::fromLatin1(r.text));

    PatternTexts texts;
    // Two parallel lists tie a field's name to the text it fills. They must stay in the same
    // order, or the expected message would be for another field.
    std::string* const entries[] = {&texts.seamAllowance, &texts.hemAllowance, &texts.ventDiameter,
                                    &texts.ventAllowance};
    const char* const names[] = {"txtSeamAllowance", "txtHemAllowance", "txtVentDiameter",
                                 "txtVentAllowance"};
    for (int i = 0; i < 4; ++i) {
      if (std::string(names[i]) == r.field) {
        *entries[i] = r.text;
      }
    }
    std::vector<std::string> expected;
    // The messages are collected and not written out here, so the wording is free to change in one
    // place while the window must still pass it on unaltered.
    EXPECT_FALSE(ReadPatternOptions(texts, record_, locale_,
                                    [&expected](const std::string& m) { expected.push_back(m); }));
    EXPECT_EQ(messages_, expected) << r.field << " " << r.text;
    EXPECT_EQ(QApplication::focusWidget(), field) << r.field << " " << r.text;
    EXPECT_EQ(Pattern().Options().dSeamAllowance, options.dSeamAllowance);
    EXPECT_EQ(Pattern().Options().dHemAllowance, options.dHemAllowance);
    EXPECT_EQ(Pattern().Options().dVentDiameter, options.dVentDiameter);
    EXPECT_EQ(Pattern().Options().dVentAllowance, options.dVentAllowance);
    EXPECT_EQ(PreviewLook(), look) << r.field << " " << r.text;

    // Leaving the field with Tab reads it again.
    messages_.clear();
    // Tab tries to leave: the text is read and refused once more, and the focus must not get away.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(messages_, expected) << r.field << " " << r.text;
    EXPECT_EQ(QApplication::focusWidget(), field) << r.field << " " << r.text;
    // A good text is put back before the next round moves the focus, since leaving the field with
    // the bad one could bring a message that belongs to no case.
    field->setText(before);
  }
}

TEST_F(FrmPatternTest, ThePreviewDrawsOnePageForEveryTileOfEachPaper) {
  // In the order of the rows in cboPaper, as the loop uses one index for both.
  const PaperKind papers[] = {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal,
                              PaperKind::Single};
  // The default design's cut line: 414.1 mm wide (the 392.7 mm hem and two
  // 10 mm seams, a little more where seam and hem meet) and 915.4 mm long
  // (the 785.4 mm centre line, the 100 mm overhang below it, the 20 mm hem
  // and the 10 mm apex allowance). A4 portrait's steps of 180 x 267 mm give
  // a grid of (414.1 - 10) / 180 -> 3 by (915.4 - 10) / 267 -> 4, the
  // narrow top's two corner tiles left out; Letter portrait (185.9 x 249.4)
  // 3 by 4, ten pages once the tiles that show only what their neighbours
  // show are left out, as few as landscape's 2 by 5; A3 (267 x 390) 2 by 3;
  // Legal (185.9 x 325.6) 3 by 3. The single
  // sheet is the box, a millimetre around it and the margins, widened by
  // the block and its bands (190 mm) to hold the block beside the pattern.
  const std::string summaries[] = {
      "10 pages (3 \u00d7 4), A4 portrait; pattern 41.4 cm wide, 91.5 cm long",
      "10 pages (3 \u00d7 4), Letter portrait; pattern 41.4 cm wide, 91.5 cm long",
      "6 pages (2 \u00d7 3), A3 portrait; pattern 41.4 cm wide, 91.5 cm long",
      "9 pages (3 \u00d7 3), Legal portrait; pattern 41.4 cm wide, 91.5 cm long",
      "1 page (1 \u00d7 1), one sheet 626 \u00d7 937 mm; pattern 41.4 cm wide, 91.5 cm long",
  };
  FrmPattern& window = Pattern();
  window.resize(900, 700);
  for (int i = 0; i < 5; ++i) {
    Choose(Control<QComboBox>("cboPaper"), i);
    ASSERT_EQ(window.Paper(), papers[i]);
    // Built and tiled here without the window, so that its pages are compared with an independent
    // result and not with themselves.
    const GorePattern pattern = BuildPattern(record_, PatternOptions());
    const std::optional<PatternTiling> tiling =
        TilePattern(pattern, papers[i], [](const std::string&) {});
    ASSERT_TRUE(tiling);
    const int pages = static_cast<int>(tiling->tiles.size());
    // Only for its side effect: the grab paints the canvas, and PagesDrawn then counts the pages
    // for this paper.
    PreviewLook();
    EXPECT_EQ(Preview()->PagesDrawn(), pages) << i;
    EXPECT_EQ(static_cast<int>(window.Tiling().tiles.size()), pages) << i;
    EXPECT_EQ(window.Tiling().landscape, tiling->landscape) << i;

    EXPECT_EQ(Control<QLabel>("lblSummary")->text().toStdString(), summaries[i]);
    // Taped together, neighbours overlap by the overlap band, and the sheets
    // cover the whole pattern.
    for (int a = 0; a < pages; ++a) {
      for (int b = 0; b < pages; ++b) {
        const PatternTile& left = tiling->tiles[a];
        const PatternTile& right = tiling->tiles[b];
        // Every pair of pages is visited, but only direct neighbours in a row, and below in a
        // column, are measured. Places left out of the grid simply form no pair.
        if (left.row == right.row && right.column == left.column + 1) {
          // Sheets are placed in millimetres. On A4 the step is 210 less two margins of 10 and the
          // overlap of 10, so 180 from one left edge to the next.
          EXPECT_NEAR(Preview()->SheetRect(b).left() - Preview()->SheetRect(a).left(),
                      tiling->StepXMm(), 1e-9)
              << i << " " << left.label << " " << right.label;
        }
        if (left.column == right.column && right.row == left.row + 1) {
          EXPECT_NEAR(Preview()->SheetRect(b).top() - Preview()->SheetRect(a).top(),
                      tiling->StepYMm(), 1e-9)
              << i << " " << left.label << " " << right.label;
        }
      }
    }
    // Joins the sheets' printable parts, each page less its margins, since a pattern line in a
    // margin would not be printed.
    QRectF covered;
    for (int page = 0; page < pages; ++page) {
      covered |= Preview()->SheetRect(page).adjusted(kPageMarginMm, kPageMarginMm, -kPageMarginMm,
                                                     -kPageMarginMm);
    }
    // The pattern's y grows upwards and the preview's downwards, so the rectangle's top is -maxY.
    EXPECT_TRUE(covered.contains(QRectF(pattern.bounds.minX, -pattern.bounds.maxY,
                                        pattern.bounds.maxX - pattern.bounds.minX,
                                        pattern.bounds.maxY - pattern.bounds.minY)))
        << i;
  }
  EXPECT_TRUE(messages_.empty());
}

// As taped, a page's paper lies over the band of the page left of it: A1's
// shaded "glue here" band, its arrow and the name "B1" beside it do not show
// through B1's print, where they read as "AB1".
TEST_F(FrmPatternTest, APageHidesTheBandOfThePageItLiesOver) {
  FrmPattern& window = Pattern();
  Choose(Control<QComboBox>("cboPaper"), 0);
  const PatternTiling& tiling = window.Tiling();
  ASSERT_GE(tiling.tiles.size(), 2u);
  // The test needs the second page to lie directly right of the first. Another tiling would make
  // it measure the wrong band.
  ASSERT_EQ(tiling.tiles[1].leftOf, tiling.tiles[0].label);
  // Two pixels a millimetre is enough for pages to be painted in full, which SheetsPlain confirms
  // below. On plain sheets the test would find no shading and prove nothing.
  Preview()->ZoomTo(2);
  const QImage look = PreviewLook();
  ASSERT_FALSE(Preview()->SheetsPlain());
  QRectF sheets;
  for (int page = 0; page < static_cast<int>(tiling.tiles.size()); ++page) {
    sheets |= Preview()->SheetRect(page);
  }
  const double zoom = Preview()->Zoom();
  // The canvas is wider than the sheets by an equal border on both sides. Half the difference,
  // taken back from the sheets' corner, gives the place in millimetres of the canvas's pixel (0,
  // 0).
  const double border = (look.width() / zoom - sheets.width()) / 2;
  const QPointF origin = sheets.topLeft() - QPointF(border, border);
  // B1's left band, which lies over A1's right band, a little in from its
  // ends.
  const QRectF b1 = Preview()->SheetRect(1);
  // A strip 7 mm wide within the 10 mm band, kept 1.5 mm from its edge and 30 mm from its ends, so
  // that the marks at the edges and corners are not sampled.
  const QRectF band(b1.left() + kPageMarginMm + 1.5, b1.top() + kPageMarginMm + 30, 7,
                    b1.height() - 2 * kPageMarginMm - 60);
  int shaded = 0;
  int all = 0;
  for (int y = static_cast<int>((band.top() - origin.y()) * zoom);
       y < static_cast<int>((band.bottom() - origin.y()) * zoom); ++y) {
    for (int x = static_cast<int>((band.left() - origin.x()) * zoom);
         x < static_cast<int>((band.right() - origin.x()) * zoom); ++x) {
      const QColor c = look.pixelColor(x, y);
      // Counts pixels of an even grey within 3 of 225, the shade looked for. The comparison's true
      // or false is added as 1 or 0.
      shaded += c.red() == c.green() && c.green() == c.blue() && std::abs(c.red() - 225) <= 3;
      ++all;
    }
  }
  // Makes sure that an area was really sampled. On an A4 portrait sheet the strip is about 14 by
  // 434 pixels, some 6,000 in all; up to a twentieth may be grey from other drawing.
  ASSERT_GT(all, 1000);
  EXPECT_LT(shaded, all / 20);
}

TEST_F(FrmPatternTest, ASheetOfPageOnesBlockAloneLiesBesideTheTapedSheets) {
  DesignInputs small;
  small.diameter = 20;
  small.height = 10;
  small.overhang = 0;
  GenerateDesign(record_, small);
  FrmPattern& window = Pattern();
  Choose(Control<QComboBox>("cboPaper"), 0);
  const PatternTiling& tiling = window.Tiling();
  ASSERT_GE(tiling.tiles.size(), 2u);
  // Guards the design's choice: if page one held a part of the pattern too, there would be no
  // loose sheet to look at.
  ASSERT_FALSE(tiling.tiles[0].holdsPattern) << "the design must need a sheet for the block";
  PreviewLook();
  EXPECT_EQ(Preview()->PagesDrawn(), static_cast<int>(tiling.tiles.size()));
  const QRectF loose = Preview()->SheetRect(0);
  for (int page = 1; page < static_cast<int>(tiling.tiles.size()); ++page) {
    const QRectF taped = Preview()->SheetRect(page);
    EXPECT_FALSE(loose.intersects(taped)) << page;
    // Stricter than not overlapping: the loose sheet must lie wholly to the left of each of the
    // others.
    EXPECT_LT(loose.right(), taped.left()) << page;
  }
}

TEST_F(FrmPatternTest, ADesignThatCannotBeCutGetsItsMessageInsteadOfTheWindow) {
  DesignInputs crossing;  // Angle Repetition at precision 0 sweeps past the apex
  crossing.precision = "0";
  crossing.algorithm = kAngleRepetition;
  DesignRecord probe;
  GenerateDesign(probe, crossing);
  // The expected message is taken from the check itself on a separate record, before the window
  // sees such a design.
  std::vector<std::string> expected;
  ASSERT_FALSE(
      CheckPatternDesign(probe, [&expected](const std::string& m) { expected.push_back(m); }));

  // Open for a good design, then a run that cannot be cut: the window goes
  // and comes back with the next good one.
  FrmPattern& window = Pattern();
  ASSERT_TRUE(window.isVisible());
  // Hiding, generating and showing again is the order of a run as the results window sees it. The
  // message comes with the show.
  Results().hide();
  GenerateDesign(record_, crossing);
  Results().show();
  EXPECT_EQ(messages_, expected);
  EXPECT_FALSE(window.isVisible());
  // The button is tried as well: it must repeat the message, which makes two, and still open
  // nothing.
  QTest::mouseClick(Child<QPushButton>(Results(), "cmdPattern"), Qt::LeftButton);
  EXPECT_EQ(messages_.size(), 2u);
  EXPECT_FALSE(window.isVisible());

  messages_.clear();
  Results().hide();
  GenerateDesign(record_);
  // The window comes back without another click, as it was never closed by the user, only withheld
  // while the design could not be cut.
  Results().show();
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.Pattern().bounds.maxY, BuildPattern(record_, PatternOptions()).bounds.maxY);
}

TEST_F(FrmPatternTest, TheUnitsGiveTheSummarysLengthsInTheLocalesNumbers) {
  locale_ = NumberLocale{","};
  FrmPattern& window = Pattern();
  const GorePattern& pattern = window.Pattern();
  // Formats in C and then swaps the point for a comma, so the expected text does not depend on the
  // default locale.
  const auto number = [](double value, int decimals) {
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
  };
  // Inches are given with two decimals and centimetres with one. Only the end of the sentence is
  // compared, as the page counts have their own tests.
  Choose(Control<QComboBox>("cboUnits"), 1);
  EXPECT_EQ(window.Units(), PatternUnits::Inches);
  EXPECT_TRUE(
      Control<QLabel>("lblSummary")
          ->text()
          .endsWith(QStringLiteral("; pattern %1 in wide, %2 in long")
                        .arg(number((pattern.bounds.maxX - pattern.bounds.minX) / kMmPerInch, 2),
                             number((pattern.bounds.maxY - pattern.bounds.minY) / kMmPerInch, 2))))
      << Control<QLabel>("lblSummary")->text().toStdString();
  Choose(Control<QComboBox>("cboUnits"), 0);
  EXPECT_EQ(window.Units(), PatternUnits::Metric);
  EXPECT_TRUE(
      Control<QLabel>("lblSummary")
          ->text()
          .endsWith(QStringLiteral("; pattern %1 cm wide, %2 cm long")
                        .arg(number((pattern.bounds.maxX - pattern.bounds.minX) / kMmPerCm, 1),
                             number((pattern.bounds.maxY - pattern.bounds.minY) / kMmPerCm, 1))))
      << Control<QLabel>("lblSummary")->text().toStdString();
}

TEST_F(FrmPatternTest, TheSummaryCountsThePagesLeftOut) {
  // 300 cm: two sheets of A4 lie wholly inside the panel, with nothing on them.
  DesignInputs wide;
  wide.diameter = 300;
  wide.height = 120;
  wide.overhang = 8;
  wide.panels = 16;
  wide.points = 30;
  GenerateDesign(record_, wide);
  FrmPattern& window = Pattern();
  Choose(Control<QComboBox>("cboPaper"), 0);
  // The 4 by 9 grid has 36 places and 26 pages are kept. Only 2 of the 10 others count as left out
  // here, so leftOut is not simply the grid less the pages.
  EXPECT_EQ(window.Tiling().leftOut, 2);
  EXPECT_TRUE(Control<QLabel>("lblSummary")
                  ->text()
                  .startsWith(QStringLiteral("26 pages (4 \u00d7 9; 2 left out: nothing new on "
                                             "them), A4 portrait; ")))
      << Control<QLabel>("lblSummary")->text().toStdString();
}

TEST_F(FrmPatternTest, FocusMovesThroughTheEntriesThePaperAndTheButtons) {
  ASSERT_TRUE(ShowActive(&Pattern()));
  Control<QWidget>("txtSeamAllowance")->setFocus();
  std::vector<QString> visited{QApplication::focusWidget()->objectName()};
  // The list ends where it starts, which checks that Tab goes round. qt_tabwidget_tabbar is the
  // name Qt itself gives the bar of a QTabWidget.
  const std::vector<QString> order{
      "txtSeamAllowance", "txtHemAllowance", "txtVentDiameter", "txtVentAllowance",
      "cboPaper",         "cboUnits",        "txtRollWidth",    "cboGrain",
      "txtGap",           "lblFabricBuy",    "cmdPrint",        "cmdSave",
      "cmdSaveLayout",    "cmdDescent",      "cmdClose",        "qt_tabwidget_tabbar",
      "picPreview",       "cmdFit",          "txtSeamAllowance"};
  for (std::size_t i = 1; i < order.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The names are collected and compared at once, so that a failure shows the whole path and not
    // just the first wrong step.
    visited.push_back(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(visited, order);
  EXPECT_TRUE(messages_.empty()) << "tabbing through accepted entries says nothing";
}

TEST_F(FrmPatternTest, TheWheelZoomsAndFitShowsEverySheet) {
  FrmPattern& window = Pattern();
  window.resize(900, 700);
  // Lets the new size reach the preview, so the fitted zoom read next belongs to this size.
  QCoreApplication::processEvents();
  PatternPreview* preview = Preview();
  const double fitted = preview->Zoom();
  ASSERT_TRUE(preview->Fitted());
  const QPoint middle = preview->viewport()->rect().center();
  // 240 is two notches of an ordinary wheel, 120 each, and a notch zooms by 1.25: hence the factor
  // of 1.25 * 1.25 below. The event goes to the viewport, where a scroll area receives its wheel
  // events.
  QWheelEvent in(middle, preview->viewport()->mapToGlobal(middle), QPoint(), QPoint(0, 240),
                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(preview->viewport(), &in);
  EXPECT_NEAR(preview->Zoom(), fitted * 1.25 * 1.25, 1e-9);
  EXPECT_FALSE(preview->Fitted());
  QTest::mouseClick(Control<QPushButton>("cmdFit"), Qt::LeftButton);
  EXPECT_NEAR(preview->Zoom(), fitted, 1e-9);
  EXPECT_TRUE(preview->Fitted());
  QWidget* sheets = preview->widget();
  // A fitted canvas must not be larger than the viewport in either direction, so there is nothing
  // to scroll.
  EXPECT_LE(sheets->width(), preview->viewport()->width());
  EXPECT_LE(sheets->height(), preview->viewport()->height());
}

// One print: the paper chosen in the window, the paper and the range the dialog leaves behind. The
// printer's paper may differ from the chosen one, and then the pages follow the printer.
struct PrintCase {
  const char* name;
  PaperKind chosen;
  // What the print dialog leaves in the printer.
  std::optional<QPageSize::PageSizeId> printerPaper;
  int fromPage = 0;  // 0: all pages
  int toPage = 0;
};

TEST_F(FrmPatternTest, PrintSaysActualSizeBesideItThenPrintsTheChosenPagesUnscaled) {
  if (!HavePdftoppm()) {
    GTEST_SKIP() << "pdftoppm and pdfinfo (poppler-utils) are not installed";
  }
  const PrintCase cases[] = {
      {"AllPagesOnA4", PaperKind::A4, std::nullopt},
      {"Pages2To3", PaperKind::A4, std::nullopt, 2, 3},
      {"A4ChosenLetterInThePrinter", PaperKind::A4, QPageSize::Letter},
      {"OneSheetChosenA4InThePrinter", PaperKind::Single, QPageSize::A4},
  };
  const PaperKind papers[] = {PaperKind::A4, PaperKind::Letter, PaperKind::A3, PaperKind::Legal,
                              PaperKind::Single};
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const PrintCase& c : cases) {
    messages_.clear();
    // Looks up the row for the wanted paper; papers has the order of cboPaper.
    for (int i = 0; i < 5; ++i) {
      if (papers[i] == c.chosen) {
        Choose(Control<QComboBox>("cboPaper"), i);
      }
    }
    const QString pdf = folder.filePath(QString::fromLatin1(c.name) + ".pdf");
    // Takes the place of the print dialog. It sends the output to a PDF file, so no printer is
    // needed, and may change the paper or the range as a user could.
    askPrinter_ = [&](QPrinter& printer) {
      // Said beside Print, not in a box to be answered first.
      EXPECT_TRUE(messages_.empty()) << messages_.front();
      EXPECT_TRUE(Pattern().Status().startsWith(QString::fromLatin1(kActualSizeMessage)));
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      if (c.printerPaper) {
        printer.setPageSize(QPageSize(*c.printerPaper));
      }
      if (c.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(c.fromPage, c.toPage);
      }
      return PrintAnswer::kPrint;
    };
    QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
    EXPECT_TRUE(messages_.empty()) << c.name;

    const GorePattern& pattern = Pattern().Pattern();
    // With a paper set in the printer, the pattern is tiled again for that paper to know what to
    // expect; otherwise the window's own pages are the measure.
    const PatternTiling tiling =
        c.printerPaper
            ? *TilePattern(pattern,
                           c.printerPaper == QPageSize::Letter ? PaperKind::Letter : PaperKind::A4,
                           [](const std::string& m) { ADD_FAILURE() << m; })
            : Pattern().Tiling();
    const int all = static_cast<int>(tiling.tiles.size());
    // At least as many as are printed, since a later change of paper in the dialog may need more
    // pages than the chosen one.
    EXPECT_GE(lastPage_, all) << c.name << ": the dialog's range reaches the last page";
    // Both ends of a range are printed: pages 2 to 3 are 3 - 2 + 1 = 2 pages.
    const int expectedPages = c.fromPage > 0 ? c.toPage - c.fromPage + 1 : all;
    // What went where, since nothing else says so once the dialog is gone.
    EXPECT_TRUE(Pattern().Status().startsWith(
        QStringLiteral("%1 pages sent to %2.pdf.").arg(expectedPages).arg(c.name)))
        << Pattern().Status().toStdString();
    const std::vector<QSizeF> sizes = PdfPageSizes(pdf);
    ASSERT_EQ(static_cast<int>(sizes.size()), expectedPages) << c.name;
    // PDF sizes are in points, 72 to the inch. A4's 210 mm become about 595.3 points, and half a
    // point is allowed for rounding.
    const double points = 72 / kMmPerInch;
    for (const QSizeF& size : sizes) {
      EXPECT_NEAR(size.width(), tiling.pageWidthMm * points, 0.5) << c.name;
      EXPECT_NEAR(size.height(), tiling.pageHeightMm * points, 0.5) << c.name;
    }
    // The test square stands on page one, so the print that starts at page 2 has none to measure.
    // A square of 100 mm within 0.1 mm shows that nothing was scaled to fit.
    if (c.fromPage <= 1) {
      // 254 dots an inch: ten pixels a millimetre.
      const QSizeF square = MeasureSquare(RenderFirstPage(pdf, 254), 10, 100);
      EXPECT_NEAR(square.width(), 100, 0.1) << c.name;
      EXPECT_NEAR(square.height(), 100, 0.1) << c.name;
    }
  }
}

TEST_F(FrmPatternTest, APrinterPaperTooSmallForPageOnesBlockPrintsNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString pdf = folder.filePath("tiny.pdf");
  askPrinter_ = [&pdf](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // 30 by 50 mm is far too small for the block on page one. The refusal can come only after the
    // dialog, since the printer's paper is known only then.
    printer.setPageSize(QPageSize(QSizeF(30, 50), QPageSize::Millimeter));
    return PrintAnswer::kPrint;
  };
  QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
  EXPECT_EQ(messages_,
            (std::vector<std::string>{
                "The pattern cannot be made because the paper, 30 by 50 mm, cannot hold the 10 mm "
                "overlap band and the 170 by 120 mm information block within its 10 mm margins.  "
                "The smallest paper that works is 160 by 210 mm."}));
  // The refusal must come before output is started, or an empty file would be left.
  EXPECT_FALSE(QFile::exists(pdf));
}

// A canopy 100 m across in three panels: 2,472 sheets of A4 along the
// outline (the panels' blank middles left out).
void GenerateHugeDesign(DesignRecord& record) {
  DesignInputs huge;
  huge.diameter = 10000;
  huge.height = 5000;
  huge.overhang = 1000;
  huge.panels = 3;
  GenerateDesign(record, huge);
}

TEST_F(FrmPatternTest, MoreThan2000PagesAreRefusedForPdfAndPrintButNotForSvgAndDxf) {
  // Generated before the first access to the window, so the window opens on this design.
  GenerateHugeDesign(record_);
  FrmPattern& window = Pattern();
  Choose(Control<QComboBox>("cboPaper"), 0);
  const std::optional<std::string> refusal = TiledPageRefusal(window.Tiling());
  ASSERT_TRUE(refusal) << window.Tiling().tiles.size() << " pages";
  // rfind with position 0 can match only at the start, so this asks whether the text begins with
  // the sentence. The page count that follows is left open.
  EXPECT_EQ(refusal->rfind("The pattern cannot be made because it would print on ", 0), 0U);
  EXPECT_TRUE(messages_.empty()) << "the window opens with the message in the preview";
  EXPECT_EQ(Preview()->Refusal().toStdString(), *refusal);
  // Paints, so that the count of drawn pages is fresh. The message takes the place of the sheets
  // and none is drawn.
  PreviewLook();
  EXPECT_EQ(Preview()->PagesDrawn(), 0);

  int asked = 0;
  askPrinter_ = [&asked](QPrinter&) {
    ++asked;
    return PrintAnswer::kCancel;
  };
  QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
  // The dialog must not be shown at all: a user who had picked a printer would otherwise be
  // refused only afterwards.
  EXPECT_EQ(asked, 0) << "refused before the dialog";
  EXPECT_EQ(messages_, std::vector<std::string>{*refusal});

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const char* name : {"gore.pdf", "gore.svg", "gore.dxf"}) {
    messages_.clear();
    savePath_ = folder.filePath(QString::fromLatin1(name));
    QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
    // Of the three files only the PDF is made of the tiled pages, so only it is refused and
    // missing; the other two are written without a message.
    const bool pdf = std::string(name) == "gore.pdf";
    EXPECT_EQ(messages_, pdf ? std::vector<std::string>{*refusal} : std::vector<std::string>{})
        << name;
    EXPECT_EQ(QFile::exists(savePath_), !pdf) << name;
  }

  // A paper that needs fewer pages brings the pages back.
  Choose(Control<QComboBox>("cboPaper"), 2);
  // The larger paper is only a chance of fewer pages, so the return of the preview is asked for
  // only when the number does fall under the limit.
  if (!TiledPageRefusal(window.Tiling())) {
    EXPECT_TRUE(Preview()->Refusal().isEmpty());
  }
}

TEST_F(FrmPatternTest, ARepaintDrawsOnlyTheSheetsInViewAndTinySheetsAsPaper) {
#ifdef _WIN32
  GTEST_SKIP() << "under Wine the fitted view shows grey, not the paper's white, in its middle; "
                  "not yet looked into";
#endif
  DesignInputs large;  // about 250 sheets of A4, the panel's blank middle left out
  large.diameter = 1500;
  large.height = 750;
  large.overhang = 150;
  GenerateDesign(record_, large);
  FrmPattern& window = Pattern();
  window.resize(900, 700);
  Choose(Control<QComboBox>("cboPaper"), 0);
  const int pages = static_cast<int>(window.Tiling().tiles.size());
  // The test is about many sheets; with few of them, drawing all and drawing those in view could
  // not be told apart.
  ASSERT_GT(pages, 200);
  ASSERT_TRUE(ShowActive(&window));
  PatternPreview* preview = Preview();

  // Fitted, every sheet is a few pixels: plain paper, no page painted.
  ASSERT_TRUE(preview->Fitted());
  // Checks the condition for plain sheets itself: a page's width on the screen in pixels is its
  // millimetres times the zoom.
  ASSERT_LT(window.Tiling().pageWidthMm * preview->Zoom(), PatternPreview::kPlainSheetPx);
  // The viewport is grabbed, not the canvas as PreviewLook does, because the canvas would be
  // painted whole and each sheet would count as in view.
  const QImage fitted = preview->viewport()->grab().toImage();
  EXPECT_EQ(preview->PagesDrawn(), 0);
  const QPoint middle = preview->viewport()->rect().center();
  EXPECT_EQ(fitted.pixelColor(middle), QColor(Qt::white)) << "the paper shows";

  // At 1 pixel a millimetre, the sheets that meet the viewport and no other.
  preview->ZoomTo(1);
  // Scrolled to the middle, where sheets lie on every side of the view and leaving them out
  // matters.
  preview->horizontalScrollBar()->setValue(preview->horizontalScrollBar()->maximum() / 2);
  preview->verticalScrollBar()->setValue(preview->verticalScrollBar()->maximum() / 2);
  QCoreApplication::processEvents();
  preview->viewport()->grab();
  QRectF layout;  // the sheets' bounds, the canvas's pixel (0, 0) 5 mm beyond them
  for (int page = 0; page < pages; ++page) {
    layout |= preview->SheetRect(page);
  }
  const QPoint corner = preview->widget()->mapFrom(preview->viewport(), QPoint(0, 0));
  // At a zoom of 1 a pixel is a millimetre, so the canvas position of the viewport's corner can be
  // added to the layout's corner without conversion.
  const QRectF view(layout.left() - 5 + corner.x(), layout.top() - 5 + corner.y(),
                    preview->viewport()->width(), preview->viewport()->height());
  int meeting = 0;
  for (int page = 0; page < pages; ++page) {
    meeting += preview->SheetRect(page).intersects(view) ? 1 : 0;
  }
  EXPECT_GT(meeting, 0);
  // An upper bound far below the more than 200 sheets, so that the comparison with PagesDrawn
  // cannot pass by counting nearly all of them.
  EXPECT_LT(meeting, 40);
  EXPECT_GE(preview->PagesDrawn(), meeting);
  EXPECT_LE(preview->PagesDrawn(), meeting + 8) << "a pixel's margin may take a row more";
}

TEST_F(FrmPatternTest, ACancelledOrImpossiblePrintPrintsNothing) {
  struct Case {
    PrintAnswer answer;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {PrintAnswer::kCancel, {}},
      {PrintAnswer::kNoPrinter, {kPatternNoPrinterMessage}},
  };
  for (const Case& c : cases) {
    messages_.clear();
    // The answer is the only thing that varies: a cancel is silent, a missing printer gets its
    // message, and neither may change the status line.
    askPrinter_ = [&c](QPrinter&) { return c.answer; };
    QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(messages_, c.messages);
    EXPECT_EQ(Pattern().Status(), QString::fromLatin1(kActualSizeMessage)) << "nothing was sent";
    EXPECT_TRUE(Pattern().isVisible());
  }
}

TEST_F(FrmPatternTest, APrinterThatCannotBeWrittenShowsTheFailure) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  askPrinter_ = [&folder](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the writing fails although the dialog was answered with Print.
    printer.setOutputFileName(folder.filePath("no/such/folder/gore.pdf"));
    return PrintAnswer::kPrint;
  };
  QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
  EXPECT_EQ(messages_, (std::vector<std::string>{kPatternPrintFailedMessage}));
}

TEST_F(FrmPatternTest, PrintAndSaveReadTheEntriesFirst) {
  int asked = 0;
  askPrinter_ = [&asked](QPrinter&) {
    ++asked;
    return PrintAnswer::kCancel;
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  savePath_ = folder.filePath("gore.svg");
  auto* seam = Control<QLineEdit>("txtSeamAllowance");
  // The text is set without Enter or a change of focus, so the window has not read it yet when the
  // button is clicked. Both buttons must read it themselves and refuse before they ask for a
  // printer or a file.
  seam->setText("-3");
  QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
  QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(QFile::exists(savePath_));
  ASSERT_EQ(messages_.size(), 2u);
  // The same message from both, as both read the same entries by the same rules.
  EXPECT_EQ(messages_[0], messages_[1]);
}

// This process's hashes seeded as QT_HASH_SEED=0 seeds a child's while it
// lives; random again afterwards.
class ScopedDeterministicHashSeed {
 public:
  ScopedDeterministicHashSeed() { QHashSeed::setDeterministicGlobalSeed(); }
  ~ScopedDeterministicHashSeed() { QHashSeed::resetRandomGlobalSeed(); }
};

QByteArray Contents(const QString& path) {
  QFile file(path);
  // A file that cannot be opened gives an empty array. Callers comparing two files assert that one
  // is not empty, or two missing files would count as equal.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PDF's creation time is the moment it was written.
QByteArray WithoutCreationTime(QByteArray pdf) {
  // Matches from the key to the closing bracket, with or without a blank between. Latin-1 maps
  // each byte to one character and back, so the rest of the file passes through unchanged.
  static const QRegularExpression date(QStringLiteral("/CreationDate ?\\(D:[^)]*\\)"));
  return QString::fromLatin1(pdf).replace(date, QStringLiteral("/CreationDate ()")).toLatin1();
}

// One file saved twice. The rows and the command line's words must mean the same paper and units,
// and the file's ending picks the format.
struct SaveCase {
  const char* file;
  int paper;  // cboPaper's index
  int units;  // cboUnits's index
  const char* cliPaper;
  const char* cliUnits;
};

TEST_F(FrmPatternTest, SaveWritesTheBytesTheCommandLineWrites) {
  // One date for both, whatever the day.
  const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1766448000");
  // Qt's PDF writer orders its fonts by a hash whose seed is random in every
  // process: the same seed for both, so that the fonts come in one order.
  const ScopedEnvironment seed("QT_HASH_SEED", "0");
  const ScopedDeterministicHashSeed hashSeed;
  // Mixes formats, papers and units, and the ending in capitals must be understood too.
  const SaveCase cases[] = {
      {"gore.pdf", 0, 0, "a4", "mm"},       {"gore-letter.pdf", 1, 1, "letter", "in"},
      {"sheet.pdf", 4, 0, "single", "mm"},  {"gore.svg", 2, 0, "a3", "mm"},
      {"gore-in.svg", 0, 1, "a4", "in"},    {"gore.dxf", 0, 0, "a4", "mm"},
      {"gore-in.DXF", 3, 1, "legal", "in"},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // Typed once, in centimetres. The units chosen later change what is shown but not the lengths
  // kept, so the command line gets the same four numbers for each case.
  Retype(Control<QLineEdit>("txtSeamAllowance"), "1.5");
  Retype(Control<QLineEdit>("txtHemAllowance"), "2.5");
  Retype(Control<QLineEdit>("txtVentDiameter"), "12");
  Retype(Control<QLineEdit>("txtVentAllowance"), "0.75");
  for (const SaveCase& c : cases) {
    // The window saves first, and its file is checked for messages before the command line is
    // started for the same case.
    Choose(Control<QComboBox>("cboPaper"), c.paper);
    Choose(Control<QComboBox>("cboUnits"), c.units);
    savePath_ = folder.filePath(QStringLiteral("window-") + c.file);
    QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
    ASSERT_TRUE(messages_.empty()) << c.file << ": " << messages_.front();

    const QString cliPath = folder.filePath(QStringLiteral("cli-") + c.file);
    QProcess cli;
    // VELGORA_CLI is the command line program's path, set by the build. Its locale is fixed to C
    // so that the points in the numbers are read as such.
    cli.start(QStringLiteral(VELGORA_CLI),
              {"pattern", "--output", cliPath, "--paper", c.cliPaper, "--units", c.cliUnits,
               "--seam-allowance", "1.5", "--hem-allowance", "2.5", "--vent-diameter", "12",
               "--vent-allowance", "0.75", "--locale", "C"});
    ASSERT_TRUE(cli.waitForFinished(60000)) << c.file;
    ASSERT_EQ(cli.exitCode(), 0) << c.file << ": " << cli.readAllStandardError().toStdString();

    const QByteArray window = Contents(savePath_);
    const QByteArray command = Contents(cliPath);
    ASSERT_FALSE(window.isEmpty()) << c.file;
    if (QString::fromLatin1(c.file).endsWith(QLatin1String(".pdf"))) {
      // Only the PDF needs its time of creation taken out; the other formats must agree byte for
      // byte as they are.
      EXPECT_EQ(WithoutCreationTime(window), WithoutCreationTime(command)) << c.file;
    } else {
      EXPECT_EQ(window, command) << c.file;
    }
  }
}

// The save dialog's cutter filters give the command line's --profile cutter.
TEST_F(FrmPatternTest, TheCutterFiltersSaveTheCommandLinesCutterFiles) {
  const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1766448000");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Retype(Control<QLineEdit>("txtVentDiameter"), "6");
  saveProfile_ = PatternProfile::Cutter;
  for (const char* file : {"gore.svg", "gore.dxf"}) {
    savePath_ = folder.filePath(QStringLiteral("window-") + file);
    QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
    ASSERT_TRUE(messages_.empty()) << file << ": " << messages_.front();
    const QString cliPath = folder.filePath(QStringLiteral("cli-") + file);
    QProcess cli;
    cli.start(QStringLiteral(VELGORA_CLI), {"pattern", "--output", cliPath, "--vent-diameter", "6",
                                            "--profile", "cutter", "--locale", "C"});
    ASSERT_TRUE(cli.waitForFinished(60000)) << file;
    ASSERT_EQ(cli.exitCode(), 0) << file << ": " << cli.readAllStandardError().toStdString();
    const QByteArray window = Contents(savePath_);
    EXPECT_EQ(window, Contents(cliPath)) << file;
    // The cutter's own layers, which the print profile has not.
    EXPECT_TRUE(window.contains("Notches (score)") || window.contains("\nNOTCH\n")) << file;
  }
}

// The Fabric group's grain turns the pattern's grain line too: the window
// saves what the command line's --grain writes.
TEST_F(FrmPatternTest, TheGrainChosenTurnsThePatternsGrainLine) {
  const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1766448000");
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QByteArray along;
  // A row of cboGrain with the command line's word for it. Row 0 has to come first, as its file is
  // kept for the second round.
  for (const auto& [index, grain] : {std::pair{0, "along"}, std::pair{2, "bias"}}) {
    Choose(Control<QComboBox>("cboGrain"), index);
    savePath_ = folder.filePath(QStringLiteral("window-%1.svg").arg(QLatin1String(grain)));
    QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
    ASSERT_TRUE(messages_.empty()) << grain << ": " << messages_.front();
    const QString cliPath = folder.filePath(QStringLiteral("cli-%1.svg").arg(QLatin1String(grain)));
    QProcess cli;
    cli.start(QStringLiteral(VELGORA_CLI),
              {"pattern", "--output", cliPath, "--grain", grain, "--locale", "C"});
    ASSERT_TRUE(cli.waitForFinished(60000)) << grain;
    ASSERT_EQ(cli.exitCode(), 0) << grain << ": " << cli.readAllStandardError().toStdString();
    const QByteArray window = Contents(savePath_);
    EXPECT_EQ(window, Contents(cliPath)) << grain;
    if (index == 0) {
      along = window;
    } else {
      // The bias must change the file, otherwise both programs could agree by ignoring the grain.
      EXPECT_NE(window, along);
    }
  }
}

TEST_F(FrmPatternTest, ASaveThatFailsSaysWhyAndACancelledOneWritesNothing) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  savePath_ = folder.filePath(QStringLiteral("no/such/folder/gore.svg"));
  QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
  ASSERT_EQ(messages_.size(), 1u);
  // The fixed start of the message is compared, and the length after it shows that a reason
  // follows. The reason's wording depends on the system and is left open.
  EXPECT_EQ(messages_[0].rfind("The pattern could not be saved: ", 0), 0u) << messages_[0];
  EXPECT_GT(messages_[0].size(), std::string("The pattern could not be saved: ").size());

  messages_.clear();
  // An empty path is what a cancelled dialog returns.
  savePath_.clear();
  QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
  EXPECT_TRUE(messages_.empty());
  // The folder was never written to, so neither the failed save nor the cancelled one left a file
  // behind.
  EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

// ---- The Fabric group and the Fabric Layout view ----

// What velgora-cli prints for the main window's design and these options.
std::string CommandLineSays(const QStringList& options) {
  QProcess cli;
  // Runs the program to its end and gives its whole output with the final line break, which is why
  // the callers add one to the label's text.
  cli.start(QStringLiteral(VELGORA_CLI), QStringList{"layout", "--locale", "C"} + options);
  EXPECT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  return cli.readAllStandardOutput().toStdString();
}

TEST_F(FrmPatternTest, TheFabricLayoutsLineIsTheCommandLinesSentence) {
  // The defaults come first: 152.4 cm is 60 in, the number expected after the change of units
  // below.
  EXPECT_EQ(Control<QLineEdit>("txtRollWidth")->text(), "152.4");
  EXPECT_EQ(Control<QLabel>("lblRollWidth2")->text(), "cm");
  EXPECT_EQ(Control<QComboBox>("cboGrain")->currentText(), "Along the roll");
  EXPECT_EQ(Control<QLineEdit>("txtGap")->text(), "0");
  ASSERT_TRUE(Pattern().Layout());
  EXPECT_EQ(Pattern().Layout()->placements.size(), static_cast<std::size_t>(record_.nPanels));
  EXPECT_EQ(Control<QLabel>("lblFabricSummary")->text().toStdString() + "\n",
            CommandLineSays({"--roll-width", "152.4"}));

  // Row 2 is the bias. The gap is 5 mm, which the command line also takes as a bare 5.
  Choose(Control<QComboBox>("cboGrain"), 2);
  Retype(Control<QLineEdit>("txtGap"), "5");
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Control<QLabel>("lblFabricSummary")->text().toStdString() + "\n",
            CommandLineSays({"--roll-width", "152.4", "--grain", "bias", "--gap", "5"}));

  // In inches the roll width is shown, and the sentence given, in inches.
  Choose(Control<QComboBox>("cboUnits"), 1);
  EXPECT_EQ(Control<QLineEdit>("txtRollWidth")->text(), "60");
  EXPECT_EQ(Control<QLabel>("lblRollWidth2")->text(), "in");
  // The gap is still passed as 5: it was typed in millimetres, and the change of units leaves what
  // was given untouched.
  EXPECT_EQ(
      Control<QLabel>("lblFabricSummary")->text().toStdString() + "\n",
      CommandLineSays({"--roll-width", "60in", "--grain", "bias", "--gap", "5", "--units", "in"}));
  Retype(Control<QLineEdit>("txtRollWidth"), "45");
  EXPECT_DOUBLE_EQ(Pattern().Layout()->rollWidthMm, 45 * kMmPerInch);
}

TEST_F(FrmPatternTest, ARefusedFabricEntryNamesItsFieldKeepsTheLayoutAndTakesTheFocus) {
  ASSERT_TRUE(ShowActive(&Pattern()));
  ASSERT_TRUE(Pattern().Layout());
  const double length = Pattern().Layout()->lengthMm;
  const std::string cannot = "The fabric layout cannot be made because ";
  struct Case {
    const char* field;
    const char* text;
    std::string message;
  };
  // The narrowest roll is in millimetres; times 10, rounded up and divided by 100 it becomes
  // centimetres, rounded up to a tenth of a millimetre. 414.12 mm would read 41.42 cm. Rounding up
  // keeps the width named in the message wide enough to work.
  const Case cases[] = {
      {"txtRollWidth", "wide", cannot + "the roll width is not a number."},
      {"txtRollWidth", "0", cannot + "the roll width must be greater than 0."},
      {"txtRollWidth", "10",
       cannot +
           "the roll width is narrower than one piece along the grain: the narrowest roll "
           "that works is " +
           NumberText(std::ceil(NarrowestRollMm(Pattern().Pattern(), FabricGrain::Along) * 10) /
                      100) +
           " cm."},
      {"txtGap", "-1", cannot + "the gap must not be negative."},
  };
  for (const Case& c : cases) {
    messages_.clear();
    auto* field = Control<QLineEdit>(c.field);
    const QString before = field->text();
    Retype(field, QString::fromLatin1(c.text));
    EXPECT_EQ(messages_, std::vector<std::string>{c.message}) << c.field << " " << c.text;
    EXPECT_EQ(QApplication::focusWidget(), field) << c.field;
    ASSERT_TRUE(Pattern().Layout()) << c.field;
    // The layout on show is still the one made before the refusal, of the same length.
    EXPECT_EQ(Pattern().Layout()->lengthMm, length) << c.field;
    field->setText(before);
  }
  // A new pattern reads the entries as they stand: the view then says why
  // there is no layout, and Save Layout says it too.
  Control<QLineEdit>("txtRollWidth")->setText(QStringLiteral("10"));
  messages_.clear();
  Retype(Control<QLineEdit>("txtSeamAllowance"), "2");
  // Unlike a refused entry alone, a new pattern cannot keep the old layout, which was made for
  // other pieces.
  EXPECT_FALSE(Pattern().Layout());
  EXPECT_NE(
      Control<FabricLayoutView>("picFabricLayout")->Refusal().toStdString().find("narrowest roll"),
      std::string::npos);
  EXPECT_EQ(Control<QLabel>("lblFabricSummary")->text(), "");
}

// The width shown in the other unit is rounded; read back as it stands, it
// is still the roll the user gave, to the last bit.
TEST_F(FrmPatternTest, SwitchingUnitsLeavesTheRollWidthAsGiven) {
  auto* width = Control<QLineEdit>("txtRollWidth");
  Retype(width, "110");
  // 110 cm are 43.307 in with three decimals, and 43.307 * 25.4 is 1099.998 mm, not 1100. The
  // exact comparisons below tell whether the given width or the shown one was used.
  ASSERT_EQ(Pattern().Layout()->rollWidthMm, 1100);
  Choose(Control<QComboBox>("cboUnits"), 1);
  EXPECT_EQ(width->text(), "43.307");
  // Return reads the field although nobody edited it, the moment at which the rounded text could
  // replace the real width.
  QTest::keyClick(width, Qt::Key_Return);
  EXPECT_EQ(Pattern().Layout()->rollWidthMm, 1100);
  Choose(Control<QComboBox>("cboUnits"), 0);
  EXPECT_EQ(width->text(), "110");
  EXPECT_EQ(Pattern().Layout()->rollWidthMm, 1100);
  // A width typed anew is read as typed, even the text shown before it.
  Choose(Control<QComboBox>("cboUnits"), 1);
  Retype(width, "50");
  EXPECT_DOUBLE_EQ(Pattern().Layout()->rollWidthMm, 50 * kMmPerInch);
  // The same text as the one shown before, but typed this time, so now it means 43.307 in and no
  // longer 110 cm.
  Retype(width, "43.307");
  EXPECT_DOUBLE_EQ(Pattern().Layout()->rollWidthMm, 43.307 * kMmPerInch);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(FrmPatternTest, TheFabricEntriesAreRemembered) {
  Retype(Control<QLineEdit>("txtRollWidth"), "140");
  Choose(Control<QComboBox>("cboGrain"), 1);
  Retype(Control<QLineEdit>("txtGap"), "2.5");
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  // New windows have to take the three fabric entries from the settings, and the layout is made
  // from them without further input.
  results_.reset();
  EXPECT_EQ(Control<QLineEdit>("txtRollWidth")->text(), "140");
  EXPECT_EQ(Control<QComboBox>("cboGrain")->currentText(), "Across the roll");
  EXPECT_EQ(Control<QLineEdit>("txtGap")->text(), "2.5");
  ASSERT_TRUE(Pattern().Layout());
  EXPECT_EQ(Pattern().Layout()->grain, FabricGrain::Across);
  EXPECT_EQ(Pattern().Layout()->rollWidthMm, 1400);
  EXPECT_EQ(Pattern().Layout()->gapMm, 2.5);
}

TEST_F(FrmPatternTest, TheFabricLayoutViewDrawsTheMapAndSaveLayoutTakesOnlyItsFormats) {
  ASSERT_TRUE(ShowActive(&Pattern()));
  // Brings the fabric layout's tab to the front, since a view on a hidden tab would not be
  // exposed.
  Child<QTabWidget>(Pattern(), "tabViews")->setCurrentIndex(1);
  auto* view = Control<FabricLayoutView>("picFabricLayout");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  EXPECT_TRUE(view->Refusal().isEmpty());
  const QImage look = view->grab().toImage();
  // Two pixels in from the page's edge, so that its outline does not count as drawing.
  const QRect page = view->PageRect().toRect().adjusted(2, 2, -2, -2);
  int dark = 0;
  // Every second pixel in both directions is enough to find lines and text and takes a quarter of
  // the time.
  for (int y = page.top(); y < page.bottom(); y += 2) {
    for (int x = page.left(); x < page.right(); x += 2) {
      dark += qGray(look.pixel(x, y)) < 100 ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 50) << "the map's lines and text on the white page";

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // An ending the layout cannot be written in, which must bring one message that names the
  // formats.
  savePath_ = folder.filePath(QStringLiteral("layout.png"));
  QTest::mouseClick(Control<QPushButton>("cmdSaveLayout"), Qt::LeftButton);
  EXPECT_EQ(messages_, std::vector<std::string>{"The layout can be saved as .svg, .dxf or .pdf."});
}

struct SaveLayoutCase {
  const char* file;
  int paper;              // cboPaper's index
  int units;              // cboUnits's index
  const char* rollWidth;  // in the window's units
  int grain;              // cboGrain's index
  const char* gap;        // in the window's units too
  QStringList cli;
};

// Each process's hash seed is random, and Qt's PDF writer orders its two
// fonts by it: the maps are written twice each, so that a seed that mattered
// would pass once in 64 runs.
TEST_F(FrmPatternTest, SaveLayoutWritesTheBytesTheCommandLineWrites) {
  // The window's columns and the command line's options give the same lengths, at times in
  // different units: 60 in is 152.4 cm and a gap of 0.1 in is 2.54 mm.
  const SaveLayoutCase cases[] = {
      {"layout.svg", 0, 0, "152.4", 0, "0", {"--roll-width", "152.4"}},
      {"layout-in.svg",
       0,
       1,
       "50",
       2,
       "1/8",
       {"--roll-width", "50in", "--grain", "bias", "--gap", "1/8in", "--units", "in"}},
      {"layout.dxf", 0, 0, "110", 1, "0", {"--roll-width", "110", "--grain", "across"}},
      {"layout-in.DXF",
       0,
       1,
       "60",
       0,
       "0.1",
       {"--roll-width", "152.4", "--gap", "2.54", "--units", "in"}},
      {"map.pdf", 0, 0, "152.4", 0, "0", {"--roll-width", "152.4", "--paper", "a4"}},
      {"map-again.pdf", 0, 0, "152.4", 0, "0", {"--roll-width", "152.4", "--paper", "a4"}},
      {"map-letter.pdf",
       1,
       1,
       "50",
       2,
       "1/8",
       {"--roll-width", "50in", "--grain", "bias", "--gap", "1/8in", "--units", "in", "--paper",
        "letter"}},
      {"map-letter-again.pdf",
       1,
       1,
       "50",
       2,
       "1/8",
       {"--roll-width", "50in", "--grain", "bias", "--gap", "1/8in", "--units", "in", "--paper",
        "letter"}},
      {"map-a3.pdf",
       2,
       0,
       "110",
       1,
       "0",
       {"--roll-width", "110", "--grain", "across", "--paper", "a3"}},
      {"map-a3-again.pdf",
       2,
       0,
       "110",
       1,
       "0",
       {"--roll-width", "110", "--grain", "across", "--paper", "a3"}},
  };
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  for (const SaveLayoutCase& c : cases) {
    // Paper and units come before the two lengths, as these are typed in the window's units.
    Choose(Control<QComboBox>("cboPaper"), c.paper);
    Choose(Control<QComboBox>("cboUnits"), c.units);
    Retype(Control<QLineEdit>("txtRollWidth"), QString::fromLatin1(c.rollWidth));
    Choose(Control<QComboBox>("cboGrain"), c.grain);
    Retype(Control<QLineEdit>("txtGap"), QString::fromLatin1(c.gap));
    savePath_ = folder.filePath(QStringLiteral("window-") + c.file);
    QTest::mouseClick(Control<QPushButton>("cmdSaveLayout"), Qt::LeftButton);
    // A layout longer to make than a frame opens the dialog once it is made.
    QElapsedTimer saving;
    saving.start();
    // The file may appear only after the click has returned, so its arrival is awaited for up to
    // 30 seconds while events go on. A refusal leaves the loop by time, and the message list then
    // says why.
    while (!QFileInfo::exists(savePath_) && saving.elapsed() < 30000) {
      QTest::qWait(5);
    }
    ASSERT_TRUE(messages_.empty()) << c.file << ": " << messages_.front();

    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An inherited seed would make each child order its fonts alike and hide a dependence on it.
    // Without the variable the child picks its own.
    environment.remove(QStringLiteral("QT_HASH_SEED"));
    cli.setProcessEnvironment(environment);
    const QString cliPath = folder.filePath(QStringLiteral("cli-") + c.file);
    cli.start(QStringLiteral(VELGORA_CLI),
              QStringList{"layout", "--locale", "C", "--output", cliPath} + c.cli);
    ASSERT_TRUE(cli.waitForFinished(60000)) << c.file;
    ASSERT_EQ(cli.exitCode(), 0) << c.file << ": " << cli.readAllStandardError().toStdString();

    const QByteArray window = Contents(savePath_);
    const QByteArray command = Contents(cliPath);
    ASSERT_FALSE(window.isEmpty()) << c.file;
    if (QString::fromLatin1(c.file).endsWith(QLatin1String(".pdf"))) {
      // Compared inside EXPECT_TRUE, so a mismatch does not print two whole files into the log.
      EXPECT_TRUE(WithoutCreationTime(window) == WithoutCreationTime(command)) << c.file;
    } else {
      EXPECT_TRUE(window == command) << c.file;
    }
  }
}

}  // namespace

namespace {

// The time one call takes, in ms.
template <typename F>
double MsOf(F&& f) {
  QElapsedTimer timer;
  timer.start();
  f();
  // Nanoseconds divided by a million, which keeps the fractions that a reading in whole
  // milliseconds would lose.
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Processes events until `done` or ten seconds; true when done.
template <typename F>
bool WaitUntil(F&& done, int ms = 10000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < ms) {
    QTest::qWait(5);
  }
  // Asked once more after the loop, so work that finished just as the time ran out still counts as
  // done.
  return done();
}

// The largest designs the checks accept: a thousand gores take the layout
// seconds, a gore of 32767 points a good part of one. Meanwhile the window
// answers every key within 50 ms, shows how far the layout has come, stops it
// on Cancel and makes it afresh for new entries, the one in progress dropped.
TEST_F(FrmPatternTest, ALongLayoutIsMadeOffTheWindowsThreadWithProgressAndCancel) {
#ifdef _WIN32
  GTEST_SKIP() << "its 50 ms bounds measure Wine, not Windows";
#endif
  // One design is large in panels, the other in points: 32767 is the most an int16_t holds.
  const struct { int16_t panels, points; } designs[] = {{1000, 10}, {8, 32767}};
  for (const auto& d : designs) {
    const std::string name = std::to_string(d.panels) + " panels, " + std::to_string(d.points);
    DesignInputs in;
    in.panels = d.panels;
    in.points = d.points;
    // Dropped before the record changes, so the new window starts with this design and nothing of
    // the previous round.
    results_.reset();
    GenerateDesign(record_, in);
    FrmPattern& frm = Pattern();
    auto* width = Control<QLineEdit>("txtRollWidth");
    if (d.points > 10) {
      // 8 gores of 32767 points: the bias, the slowest grain, its pattern
      // made before the roll width is typed.
      Choose(Control<QComboBox>("cboGrain"), 2);
      frm.Pattern();
    }
    // Every key, and Enter that starts a new layout, answered at once. On a
    // machine busier than it has cores a round may be held up by others: the
    // best of three rounds counts.
    width->setFocus();
    // A value no round can reach, so that the first round runs. The loop ends early once a round
    // stays under 50 ms.
    double slowest = 1e9;
    for (int round = 0; round < 3 && slowest >= 50; ++round) {
      slowest = 0;
      for (const char* text : {"150", "152.4"}) {
        width->selectAll();
        for (const char* c = text; *c != 0; ++c) {
          // Each key is timed by itself and the worst one kept, as a single long pause is what a
          // user notices and a mean would hide it.
          slowest = std::max(slowest, MsOf([&] { QTest::keyClick(width, *c); }));
        }
        slowest = std::max(slowest, MsOf([&] { QTest::keyClick(width, Qt::Key_Return); }));
      }
    }
    EXPECT_LT(slowest, 50) << name;
    ASSERT_TRUE(frm.LayingOut()) << name;
    EXPECT_TRUE(!Control<QProgressBar>("prgLayout")->isHidden()) << name;
    // While a layout is being made the view carries this text in place of a map, through the same
    // channel as a refusal.
    EXPECT_EQ(Control<FabricLayoutView>("picFabricLayout")->Refusal(),
              "Laying out the gores on the roll...")
        << name;
    // Only this design takes long enough for progress and Cancel to be watched; the other one is
    // awaited to its end below.
    if (d.panels == 1000) {
      EXPECT_TRUE(WaitUntil([&] { return Control<QProgressBar>("prgLayout")->value() > 0; }))
          << name;
      EXPECT_LT(
          MsOf([&] { QTest::mouseClick(Control<QPushButton>("cmdCancelLayout"), Qt::LeftButton); }),
          50)
          << name;
      // No events are processed in between: the state must have changed by the time the click
      // returns, not when the work has wound down.
      EXPECT_FALSE(frm.LayingOut()) << name;
      EXPECT_FALSE(!Control<QProgressBar>("prgLayout")->isHidden()) << name;
      EXPECT_EQ(Control<FabricLayoutView>("picFabricLayout")->Refusal(),
                "The fabric layout was cancelled.")
          << name;
      EXPECT_FALSE(frm.Layout()) << name;
      // Enter makes it again, for the entries as they are; the window closed
      // meanwhile stops it.
      QTest::keyClick(width, Qt::Key_Return);
      EXPECT_TRUE(frm.LayingOut()) << name;
      // Goes on with the layout still in progress, so the reset at the top of the next round
      // closes the window in the middle of it.
      continue;
    }
    // The layout for the last entries comes, all its pieces on 152.4 cm.
    EXPECT_TRUE(WaitUntil([&] { return !frm.LayingOut(); }, 60000)) << name;
    ASSERT_TRUE(frm.Layout()) << name;
    EXPECT_EQ(frm.Layout()->placements.size(), static_cast<std::size_t>(d.panels)) << name;
    // 1524 mm belongs to 152.4, the last text typed. The layout begun for 150 was dropped and must
    // not turn up here.
    EXPECT_DOUBLE_EQ(frm.Layout()->rollWidthMm, 1524) << name;
    EXPECT_EQ(Control<FabricLayoutView>("picFabricLayout")->Refusal(), "") << name;
    EXPECT_TRUE(messages_.empty()) << name;
  }
}

// From the start of `change` until a zero-timer posted after it fires: how
// long the window's thread was kept from answering. Two minutes at most.
template <typename F>
double AnswerMs(F&& change) {
  // The timer posted after the change fires only when the event loop comes round to it, so work
  // the change put in the queue ahead of it is measured as well, which MsOf would miss.
  QElapsedTimer timer;
  timer.start();
  change();
  double answered = -1;
  QTimer::singleShot(0, [&] { answered = static_cast<double>(timer.nsecsElapsed()) / 1e6; });
  while (answered < 0 && timer.elapsed() < 120000) {
    QTest::qWait(1);
  }
  // A window that never answered gives a huge number, which fails whatever limit the caller sets.
  return answered < 0 ? 1e9 : answered;
}

// On the largest design the checks accept, 1000 gores of 32767 points, the
// pattern takes half a second to build and tile and the layout minutes. The
// window answers every key and choice within 50 ms, each change dropping the
// work begun for the one before, and at the end shows what the last entries
// make: the pattern and its pages as built directly, the layout being made
// for them.
TEST_F(FrmPatternTest, EveryChangeOnTheLargestDesignIsAnsweredAtOnceAndTheLastEntriesShown) {
#ifdef _WIN32
  GTEST_SKIP() << "its 50 ms bounds measure Wine, not Windows";
#endif
  DesignInputs in;
  in.panels = 1000;
  in.points = 32767;
  in.overhang = 0;  // the most a thousand gores take
  GenerateDesign(record_, in);
  FrmPattern& frm = Pattern();
  // The map in front; the preview's repaint is measured in bench/.
  Control<QTabWidget>("tabViews")->setCurrentIndex(1);
  // A text typed and Return, or an item chosen; a value for each round, so
  // that every round changes everything.
  struct Change {
    // Either texts or items is filled. An empty texts holds null pointers, and that is how the
    // loop below tells a list from a field.
    const char* what;
    const char* control;
    std::array<const char*, 3> texts;
    std::array<int, 3> items;
  };
  // The checks after the loop pick entries by their place here: 0 the roll width, 1 the grain, 2
  // to 4 the seam, hem and vent allowances, 5 the gap, 6 the paper. The units go to inches and
  // then back, so that each round types its lengths in centimetres.
  const Change changes[] = {
      {"roll width typed", "txtRollWidth", {"150", "149", "148"}, {}},
      {"grain chosen", "cboGrain", {}, {2, 0, 2}},
      {"seam allowance typed", "txtSeamAllowance", {"1.5", "1.25", "1.75"}, {}},
      {"hem allowance typed", "txtHemAllowance", {"3", "2.5", "3.5"}, {}},
      {"vent allowance typed", "txtVentAllowance", {"0.5", "0.75", "1.5"}, {}},
      {"gap typed", "txtGap", {"1", "2", "3"}, {}},
      {"paper chosen", "cboPaper", {}, {2, 0, 3}},
      {"units chosen", "cboUnits", {}, {1, 1, 1}},
      {"units chosen again", "cboUnits", {}, {0, 0, 0}},
  };
  // On a machine busier than it has cores a round may be held up by others:
  // the best of three counts.
  double slowest = 1e9;
  std::string slowestChange;
  int round = 0;
  for (; round < 3 && slowest >= 50; ++round) {
    slowest = 0;
    for (const Change& c : changes) {
      double ms = 0;
      const std::size_t r = static_cast<std::size_t>(round);
      if (c.texts[r] != nullptr) {
        auto* field = Control<QLineEdit>(c.control);
        field->setFocus();
        field->selectAll();
        for (const char* key = c.texts[r]; *key != 0; ++key) {
          // Every key is a change to be answered, even though the text is complete only with
          // Return.
          ms = std::max(ms, AnswerMs([&] { QTest::keyClick(field, *key); }));
        }
        ms = std::max(ms, AnswerMs([&] { QTest::keyClick(field, Qt::Key_Return); }));
      } else {
        ms = AnswerMs([&] { Choose(Control<QComboBox>(c.control), c.items[r]); });
      }
      if (ms > slowest) {
        // The name of the slowest change is kept for the message, since the number alone would not
        // say where to look.
        slowest = ms;
        slowestChange = c.what;
      }
    }
    // Then the last change's pattern comes, its pages and the layout's
    // start applied as quickly.
    double waiting = 0;
    EXPECT_TRUE(WaitUntil(
        [&] {
          // An empty change: it measures how long the thread is busy just now. Repeated until the
          // pattern is made, it catches the moment at which the finished pattern is put in place.
          waiting = std::max(waiting, AnswerMs([] {}));
          return !frm.MakingPattern();
        },
        30000));
    if (waiting > slowest) {
      slowest = waiting;
      slowestChange = "the pattern applied";
    }
  }
  EXPECT_LT(slowest, 50) << slowestChange;
  ASSERT_TRUE(messages_.empty()) << messages_.front();

  // What the last round's entries make, built here.
  const std::size_t last = static_cast<std::size_t>(round - 1);
  PatternOptions options;
  ASSERT_TRUE(ReadNumber(changes[2].texts[last], locale_));
  options.dSeamAllowance = *ReadNumber(changes[2].texts[last], locale_);
  options.dHemAllowance = *ReadNumber(changes[3].texts[last], locale_);
  options.dVentAllowance = *ReadNumber(changes[4].texts[last], locale_);
  // The rounds use only rows 2 and 0 of the list, so whatever is not the bias is along the roll.
  const FabricGrain grain = changes[1].items[last] == 2 ? FabricGrain::Bias : FabricGrain::Along;
  GorePattern pattern = BuildPattern(record_, options);
  // The grain chosen for the fabric also turns the line drawn on the pattern, so the expected
  // pattern needs it before the lines are compared.
  OrientGrainLine(pattern, GrainAngleOnPattern(grain));
  const PaperKind paper = kPapers[static_cast<std::size_t>(changes[6].items[last])].kind;
  const std::optional<PatternTiling> tiling =
      TilePattern(pattern, paper, [](const std::string& m) { ADD_FAILURE() << m; });
  ASSERT_TRUE(tiling);
  FabricRefusal refusal;
  const std::optional<FabricOptions> fabric =
      ReadFabricOptions({changes[0].texts[last], changes[5].texts[last], ""}, grain,
                        FabricWidthUnit::Centimetres, pattern, locale_, refusal);
  ASSERT_TRUE(fabric) << refusal.message;

  // The window's.
  EXPECT_TRUE(frm.Options() == options);
  const GorePattern& shown = frm.Pattern();
  ASSERT_EQ(shown.cutLine.size(), pattern.cutLine.size());
  // Compared exactly, not within a tolerance: the window must run the same calculation, and a
  // point from an older entry would show. The sizes are asserted first, so the index stays within
  // both lines.
  for (std::size_t i = 0; i < pattern.cutLine.size(); ++i) {
    ASSERT_EQ(shown.cutLine[i].x, pattern.cutLine[i].x) << i;
    ASSERT_EQ(shown.cutLine[i].y, pattern.cutLine[i].y) << i;
    ASSERT_EQ(shown.cutLine[i].bulge, pattern.cutLine[i].bulge) << i;
  }
  EXPECT_EQ(shown.grainLine.to.x, pattern.grainLine.to.x);
  EXPECT_EQ(shown.grainLine.to.y, pattern.grainLine.to.y);
  EXPECT_EQ(frm.Paper(), paper);
  const PatternTiling& pages = frm.Tiling();
  ASSERT_EQ(pages.tiles.size(), tiling->tiles.size());
  for (std::size_t i = 0; i < pages.tiles.size(); ++i) {
    EXPECT_EQ(pages.tiles[i].label, tiling->tiles[i].label) << i;
    EXPECT_EQ(pages.tiles[i].left, tiling->tiles[i].left) << i;
    EXPECT_EQ(pages.tiles[i].top, tiling->tiles[i].top) << i;
  }
  // No refusal stands in the preview, so the pages compared above are the ones on show.
  EXPECT_EQ(Preview()->Refusal(), "");
  const QString pagesText = QStringLiteral("%1 pages (").arg(tiling->tiles.size());
  EXPECT_TRUE(Control<QLabel>("lblSummary")->text().startsWith(pagesText))
      << Control<QLabel>("lblSummary")->text().toStdString();
  // The layout for them is being made, the one for any older entries dropped.
  ASSERT_TRUE(frm.LayingOut());
  // The options of the layout in progress are checked instead of its result, which would take
  // minutes. They must be the last round's, not those of a layout begun earlier.
  ASSERT_TRUE(frm.LayoutOptions());
  EXPECT_EQ(frm.LayoutOptions()->rollWidthMm, fabric->rollWidthMm);
  EXPECT_EQ(frm.LayoutOptions()->gapMm, fabric->gapMm);
  EXPECT_EQ(frm.LayoutOptions()->grain, grain);
  EXPECT_EQ(frm.LayoutOptions()->pieces, 1000);
  EXPECT_EQ(Control<FabricLayoutView>("picFabricLayout")->Refusal(),
            "Laying out the gores on the roll...");
  // Cancel stops it at once, and closing the window within the second or so
  // that the layout's start takes, not the minutes of the whole.
  EXPECT_LT(
      AnswerMs([&] { QTest::mouseClick(Control<QPushButton>("cmdCancelLayout"), Qt::LeftButton); }),
      50);
  EXPECT_FALSE(frm.LayingOut());
  // Starts the layout again for the same entries, only to have work in progress when the window
  // goes.
  QTest::keyClick(Control<QLineEdit>("txtRollWidth"), Qt::Key_Return);
  EXPECT_TRUE(frm.LayingOut());
  // Destroying the windows has to stop the work and wait for no more than its present stretch. The
  // limit of ten seconds is generous, but far below the time of a whole layout.
  EXPECT_LT(MsOf([&] { results_.reset(); }), 10000);
}

}  // namespace
