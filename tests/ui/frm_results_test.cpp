/*
 * Drives the results window through its named child widgets and compares what they show with what
 * the report and calculator functions return for the same design record. The fixture owns the
 * record, caption, locale and print result the window works from, and its callbacks collect
 * messages and print requests for the tests to inspect. The window is built on first use, so a
 * test that changes the locale has to do so before it touches a control. Redraw fills the
 * drawings, texts and material results, and the tests of filled content call it first. One test
 * also prints to a PDF and reads the text back with the poppler tools.
 */
#include "ui/frm_results.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "design/inputs.h"
#include "reports/material_calculator.h"
#include "reports/report_texts.h"
#include "tests/support/design_inputs.h"
#include "tests/ui/pdf_pages.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/picture_widget.h"

namespace {

// QPlainTextEdit hands its text back with bare line feeds, so a report text with CR LF endings has
// to be converted before the two can be compared.
QString Lines(const std::string& text) {
  return QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// Member order matters here. Widgets need a living application, so app_ is built first and
// destroyed last; holder_ comes last, so the window goes before the record, caption and vectors
// that its callbacks reach through this.
class FrmResultsTest : public testing::Test {
 protected:
  FrmResultsTest() { GenerateDesign(record_); }

  // Called by holder_ whenever it needs a window. The caption is passed as a function, so it is
  // read when the window asks for it, not when the window is built.
  FrmResults* MakeWindow() {
    return new FrmResults(
        record_, [this] { return caption_; }, locale_,
        [this](const std::string& message) { messages_.push_back(message); },
        [this](QWidget& window) {
          // Stands in for the printing step: it notes which window was handed over and answers
          // with printResult_, which a test can set beforehand to play a failure.
          printed_.push_back(&window);
          return printResult_;
        });
  }

  // Builds the window if there is none, so after a close through the frame the next call returns a
  // different object.
  FrmResults& Window() { return holder_.Get(); }
  template <typename T>
  T* Control(const char* name) {
    return Child<T>(Window(), name);
  }
  // Reads either kind of text control. findChild yields null when the name belongs to another
  // type, and the name is then taken to be a QLineEdit; labels and buttons cannot be read this
  // way.
  QString Text(const char* name) {
    if (auto* box = Window().findChild<QPlainTextEdit*>(QString::fromLatin1(name))) {
      return box->toPlainText();
    }
    return Control<QLineEdit>(name)->text();
  }
  PictureWidget* Picture(const char* name) { return Control<PictureWidget>(name); }

  QtApplication app_;
  DesignRecord record_;
  std::string caption_ = AlgorithmCaption(ProfileAlgorithm::kTangentPoints);
  NumberLocale locale_;
  std::vector<std::string> messages_;
  std::vector<const QWidget*> printed_;
  PrintResult printResult_ = PrintOutcome::kPrinted;
  // The factory runs only on demand, which lets a test body change the members above before the
  // window exists.
  WindowHolder<FrmResults> holder_{[this] { return MakeWindow(); }};
};

TEST_F(FrmResultsTest, WindowIsAResizableToolWindowOfItsClientSize) {
  FrmResults& window = Window();
  EXPECT_EQ(window.objectName(), "frmResults");
  EXPECT_EQ(window.windowTitle(), "Results");
  // The flags mix the window type with hint bits, so the type is masked out before it is compared.
  EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  // Twips are 1/1440 inch: at 96 dots per inch one pixel is 15 twips, and 9375 x 6375 becomes 625
  // x 425 pixels.
  EXPECT_EQ(window.size(), Placed(window, QRect(0, 0, 9375, 6375)).size());
  // Equal minimum and maximum sizes would pin the window to one size.
  EXPECT_NE(window.minimumSize(), window.maximumSize());
  EXPECT_FALSE(window.isVisible());
}

// One expected control: its object name, its place in twips relative to the client area, and its
// text.
struct ControlPlace {
  const char* name;
  QRect twips;
  const char* caption;  // the caption or initial text; null for picture areas
};

// Shared by the placement, resizing and printing tests, so a changed row alters what all three
// expect. The ampersand in a caption marks the access key, which the Alt key tests rely on.
const ControlPlace kControls[] = {
    {"lblPanelView", {120, 120, 855, 255}, "Panel View"},
    {"picPanelView", {120, 360, 1935, 5895}, nullptr},
    {"lblSideView", {2880, 120, 735, 255}, "Side View"},
    {"picSideView", {2880, 360, 3495, 1815}, nullptr},
    {"cmdPrint", {7200, 360, 1455, 375}, "&Print"},
    {"cmdClose", {7200, 960, 1455, 375}, "&Close"},
    {"lblPanelCoordinates", {2160, 2280, 1335, 255}, "Panel Coordinates"},
    {"txtPoints", {2160, 2520, 3495, 1695}, ""},
    {"lblAnalysis", {5760, 2280, 1455, 255}, "Parachute Analysis"},
    {"txtAnalysis", {5760, 2520, 3495, 1695}, ""},
    {"lblCalculator", {3000, 4560, 2055, 255}, "Volume / Density Calculator"},
    {"lblMaterial", {3000, 4920, 1815, 255}, "Parachute Material:"},
    {"lblThickness1", {3000, 5400, 855, 255}, "Thickness:"},
    {"txtThickness", {3840, 5280, 735, 375}, "0.01"},
    {"lblThickness2", {4680, 5400, 375, 255}, "cm"},
    {"lblDensity1", {3000, 5880, 855, 255}, "Density:"},
    {"txtDensity", {3840, 5760, 735, 375}, "0.1"},
    {"lblDensity2", {4680, 5880, 735, 255}, "g/cu. cm"},
    {"cmdCalculate", {5640, 5520, 495, 375}, "-->"},
    {"lblVolume1", {6480, 5400, 615, 255}, "Volume:"},
    {"txtVolume", {7200, 5280, 735, 375}, ""},
    {"lblVolume2", {8040, 5400, 495, 255}, "cu. cm"},
    {"lblMass1", {6480, 5880, 615, 255}, "Mass:"},
    {"txtMass", {7200, 5760, 735, 375}, ""},
    {"lblMass2", {8040, 5880, 495, 255}, "grams"},
};

TEST_F(FrmResultsTest, EveryControlAtItsPlaceWithItsCaptionOrInitialText) {
  for (const ControlPlace& c : kControls) {
    QWidget* control = Control<QWidget>(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->geometry(), Placed(Window(), c.twips)) << c.name;
    // The null caption has to be ruled out first, since the branches below compare the control's
    // text with it. Whatever is neither picture, label nor button is read as a text box.
    if (c.caption == nullptr) {
      EXPECT_NE(qobject_cast<PictureWidget*>(control), nullptr) << c.name;
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text(), c.caption) << c.name;
      // A label narrower than its size hint would clip its caption, so this also catches a font
      // too wide for the fixed places.
      EXPECT_LE(label->sizeHint().width(), label->width()) << c.name << " is cut off";
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text(), c.caption) << c.name;
      EXPECT_FALSE(button->isDefault()) << c.name << ": the window has no default button";
    } else {
      EXPECT_EQ(Text(c.name), c.caption) << c.name;
    }
  }
}

TEST_F(FrmResultsTest, ResultTextBoxesAreReadOnlyAndTheEntriesEditable) {
  for (const char* name : {"txtPoints", "txtAnalysis"}) {
    auto* box = Control<QPlainTextEdit>(name);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly()) << name;
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << name;
    // Qt's read-only mode leaves selection to the mouse by default, so keyboard selection has to
    // be switched on separately; the copy test's Ctrl+A and Ctrl+C depend on it.
    EXPECT_TRUE(box->textInteractionFlags().testFlag(Qt::TextSelectableByKeyboard)) << name;
  }
  EXPECT_TRUE(Control<QLineEdit>("txtVolume")->isReadOnly());
  EXPECT_TRUE(Control<QLineEdit>("txtMass")->isReadOnly());
  EXPECT_FALSE(Control<QLineEdit>("txtThickness")->isReadOnly());
  EXPECT_FALSE(Control<QLineEdit>("txtDensity")->isReadOnly());
}

TEST_F(FrmResultsTest, FocusMovesInItsOrder) {
  // Without an active window there may be no focus widget, and the calls below would go through a
  // null pointer.
  ASSERT_TRUE(ShowActive(&Window()));
  Control<QWidget>("picSideView")->setFocus();
  std::vector<QString> visited{QApplication::focusWidget()->objectName()};
  // Each Tab goes to whichever control has the focus at that moment. There are twelve stops, so
  // the twelfth Tab must come back to picSideView, which proves that the chain is closed.
  for (int i = 0; i < 12; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget()->objectName());
  }
  const std::vector<QString> order{"picSideView",  "txtPoints",  "txtAnalysis",  "picPanelView",
                                   "txtThickness", "txtDensity", "cmdCalculate", "txtVolume",
                                   "txtMass",      "cmdPrint",   "cmdClose",     "cmdPattern",
                                   "picSideView"};
  EXPECT_EQ(visited, order);
}

TEST_F(FrmResultsTest, RedrawShowsBothDrawingsBothTextsAndTheMaterial) {
  Window().Redraw();
  EXPECT_EQ(Text("txtPoints"), Lines(PanelCoordinatesText(record_, {})));
  EXPECT_EQ(Text("txtAnalysis"), Lines(AnalysisText(record_, caption_, {})));
  const MaterialTexts material = CalculateMaterial(record_, "0.01", "0.1", {});
  // Guards the comparisons below: if the calculator returned nothing, two empty texts would match
  // and prove nothing.
  ASSERT_FALSE(material.volume.empty());
  EXPECT_EQ(Text("txtVolume").toStdString(), material.volume);
  EXPECT_EQ(Text("txtMass").toStdString(), material.mass);
  // QLineEdit::setText leaves the cursor at the end, which scrolls a long number so that its first
  // digits are hidden; the cursor has to be moved back to 0.
  EXPECT_EQ(Control<QLineEdit>("txtVolume")->cursorPosition(), 0) << "shows its beginning";
  EXPECT_EQ(Control<QLineEdit>("txtMass")->cursorPosition(), 0) << "shows its beginning";
  // Side view: 18 outline lines and 9 chords; panel view adds the centre line,
  // two radii and the arc's chords.
  EXPECT_EQ(Picture("picSideView")->Lines().size(), 27u);
  // The known parts make 18 + 9 + 1 + 2 = 30 lines. The arc's chords come on top, so the count
  // must be greater, not equal.
  EXPECT_GT(Picture("picPanelView")->Lines().size(), 18u + 9 + 1 + 2);
}

TEST_F(FrmResultsTest, ACommaLocaleStartsWithCommaEntriesThatItsCalculatorReads) {
  // Has to come before the first Text call, because that call builds the window and with it the
  // initial entries.
  locale_ = {","};
  EXPECT_EQ(Text("txtThickness"), "0,01");
  EXPECT_EQ(Text("txtDensity"), "0,1");
  Window().Redraw();
  const MaterialTexts material = CalculateMaterial(record_, "0,01", "0,1", locale_);
  ASSERT_FALSE(material.volume.empty());
  EXPECT_EQ(Text("txtVolume").toStdString(), material.volume);
  EXPECT_EQ(Text("txtMass").toStdString(), material.mass);
  // The result has to be written with the comma too, not only read with it.
  EXPECT_NE(material.volume.find(','), std::string::npos) << material.volume;
}

TEST_F(FrmResultsTest, TheAnalysisShowsTheSelectedAlgorithm) {
  caption_ = AlgorithmCaption(ProfileAlgorithm::kAngleRepetition);
  Window().Redraw();
  EXPECT_TRUE(Text("txtAnalysis").contains(QStringLiteral("Angle Repetition (3/99)")));
}

// The exact counts are the point: if the first side view's 27 lines were kept, the second would
// hold 27 + 58 = 85 instead of 58.
TEST_F(FrmResultsTest, ASecondGenerationReplacesBothDrawingsEntirely) {
  Window().Redraw();
  DesignInputs many;
  many.points = 30;
  many.overhang = 0;
  many.precision = "2";
  GenerateDesign(record_, many);
  Window().Redraw();
  EXPECT_EQ(Picture("picSideView")->Lines().size(), 58u);
  EXPECT_EQ(Picture("picPanelView")->Lines().size(), 58u + 1 + 1);
  EXPECT_EQ(Text("txtPoints"), Lines(PanelCoordinatesText(record_, {})));
}

TEST_F(FrmResultsTest, EditedEntriesAreUsedByTheNextRedrawWithoutPressingTheButton) {
  Window().Redraw();
  auto* thickness = Control<QLineEdit>("txtThickness");
  auto* density = Control<QLineEdit>("txtDensity");
  thickness->clear();
  QTest::keyClicks(thickness, "0.02");
  density->clear();
  QTest::keyClicks(density, "0.5");
  const MaterialTexts before = CalculateMaterial(record_, "0.01", "0.1", {});
  // The boxes still hold the result for 0.01 and 0.1 although the entries now read 0.02 and 0.5.
  EXPECT_EQ(Text("txtVolume").toStdString(), before.volume) << "nothing reacts to typing";

  Window().Redraw();
  const MaterialTexts after = CalculateMaterial(record_, "0.02", "0.5", {});
  EXPECT_EQ(Text("txtVolume").toStdString(), after.volume);
  EXPECT_EQ(Text("txtMass").toStdString(), after.mass);
}

TEST_F(FrmResultsTest, TheArrowButtonRunsTheCalculator) {
  Window().Redraw();
  struct Case {
    const char* thickness;
    const char* density;
  };
  // One readable pair, one thickness that is no number and one empty density. The expected texts
  // come from the calculator itself, so this checks that the window passes the entries on as typed
  // and shows whatever comes back.
  const Case cases[] = {{"0.03", "1.5"}, {"abc", "0.1"}, {"0.01", ""}};
  for (const Case& c : cases) {
    auto* thickness = Control<QLineEdit>("txtThickness");
    auto* density = Control<QLineEdit>("txtDensity");
    thickness->clear();
    QTest::keyClicks(thickness, c.thickness);
    density->clear();
    QTest::keyClicks(density, c.density);
    QTest::mouseClick(Control<QPushButton>("cmdCalculate"), Qt::LeftButton);
    const MaterialTexts expected = CalculateMaterial(record_, c.thickness, c.density, {});
    EXPECT_EQ(Text("txtVolume").toStdString(), expected.volume) << c.thickness << " " << c.density;
    EXPECT_EQ(Text("txtMass").toStdString(), expected.mass) << c.thickness << " " << c.density;
  }
}

TEST_F(FrmResultsTest, NegativeAmountsLeaveVolumeAndMassEmpty) {
  struct Amounts {
    const char* thickness;
    const char* density;
  };
  // The last thickness is below the range of a double, whose largest magnitude is about 1.8e308,
  // so a negative amount that overflows must also end in empty results.
  const Amounts cases[] = {{"-0.01", "0.1"}, {"0.01", "-0.1"}, {"-1e309", "0.1"}};
  for (const auto& [thicknessText, densityText] : cases) {
    // Fills both result boxes from valid entries, so that the emptiness checked below can only
    // come from the click.
    Window().Redraw();
    ASSERT_FALSE(Text("txtVolume").isEmpty());
    auto* thickness = Control<QLineEdit>("txtThickness");
    auto* density = Control<QLineEdit>("txtDensity");
    thickness->clear();
    QTest::keyClicks(thickness, thicknessText);
    density->clear();
    QTest::keyClicks(density, densityText);
    QTest::mouseClick(Control<QPushButton>("cmdCalculate"), Qt::LeftButton);
    EXPECT_EQ(Text("txtVolume"), "") << thicknessText << " " << densityText;
    EXPECT_EQ(Text("txtMass"), "") << thicknessText << " " << densityText;
    // Puts valid entries back for the Redraw that opens the next round; with the negative ones
    // left in place its ASSERT would stop the test.
    thickness->setText("0.01");
    density->setText("0.1");
  }
}

TEST_F(FrmResultsTest, ResultTextsCanBeSelectedAndCopiedButNotEdited) {
  Window().Redraw();
  ASSERT_TRUE(ShowActive(&Window()));
  auto* points = Control<QPlainTextEdit>("txtPoints");
  const QString text = points->toPlainText();
  points->setFocus();
  QTest::keyClicks(points, "typed");
  QTest::keyClick(points, Qt::Key_Delete);
  EXPECT_EQ(points->toPlainText(), text);
  // Empties the clipboard first, so that text left from earlier cannot pass for the copied one.
  QApplication::clipboard()->clear();
  QTest::keyClick(points, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(points, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), text);
}

// Runs one test body for several ways of dismissing the window; the parameter names the way.
class FrmResultsHideTest : public FrmResultsTest,
                           public testing::WithParamInterface<const char*> {};

TEST_P(FrmResultsHideTest, HidesAndKeepsEverything) {
  Window().Redraw();
  // Differs from the initial 0.1, so a rebuilt window would give itself away below.
  Control<QLineEdit>("txtDensity")->setText("0.7");
  ASSERT_TRUE(ShowActive(&Window()));
  const std::string way = GetParam();
  if (way == "Click") {
    QTest::mouseClick(Control<QPushButton>("cmdClose"), Qt::LeftButton);
  } else if (way == "AltC") {
    // Sent to the native window, which exists only once the window has been shown; windowHandle()
    // is null before that.
    QTest::keyClick(Window().windowHandle(), Qt::Key_C, Qt::AltModifier);
  } else {
    QTest::keyClick(Control<QWidget>("txtDensity"), Qt::Key_Escape);
  }
  EXPECT_TRUE(QTest::qWaitFor([this] { return !Window().isVisible(); })) << way;
  // Deferred deletions normally wait for the event loop. Delivering them now means that a window
  // which had scheduled its own deletion would be gone before the next check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Asks for the existing window on purpose: Window() would quietly build a new one in place of a
  // lost one.
  ASSERT_NE(holder_.Existing(), nullptr) << way;
  EXPECT_EQ(Text("txtDensity"), "0.7") << way;
  EXPECT_EQ(Picture("picSideView")->Lines().size(), 27u) << way;
  EXPECT_EQ(Text("txtPoints"), Lines(PanelCoordinatesText(record_, {}))) << way;
}

INSTANTIATE_TEST_SUITE_P(Ways, FrmResultsHideTest, testing::Values("Click", "AltC", "Esc"));

// The opposite of the close button: edits, texts and drawings are lost, and the next access starts
// from the initial values, with empty results until a Redraw.
TEST_F(FrmResultsTest, ACloseThroughTheFrameDiscardsTheWindow) {
  holder_.Show();
  Window().Redraw();
  Control<QLineEdit>("txtThickness")->setText("0.05");
  Control<QLineEdit>("txtDensity")->setText("2");
  QPointer<FrmResults> first = &Window();
  EXPECT_TRUE(first->close());
  // Hiding after the frame has already closed the window must not bring the old one back; the next
  // line expects a new object.
  holder_.Hide();
  EXPECT_NE(&Window(), first.data());
  EXPECT_EQ(Text("txtThickness"), "0.01");
  EXPECT_EQ(Text("txtDensity"), "0.1");
  EXPECT_EQ(Text("txtPoints"), "");
  EXPECT_TRUE(Picture("picSideView")->Lines().empty());
  // The old window is deleted through a deferred event, so the QPointer turns null only once that
  // event has been delivered.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
}

TEST_F(FrmResultsTest, ResizingLaysNothingOutAgain) {
  holder_.Show();
  // Larger than the design size, smaller than it, and then the 625 x 425 pixels that the twips
  // give at 96 dots per inch.
  for (const QSize size : {QSize(1200, 900), QSize(300, 200), QSize(625, 425)}) {
    Window().resize(size);
    // Lets pending resize and layout events run before the geometry is read; otherwise a late
    // layout could go unnoticed.
    QCoreApplication::processEvents();
    for (const ControlPlace& c : kControls) {
      EXPECT_EQ(Control<QWidget>(c.name)->geometry(), Placed(Window(), c.twips)) << c.name;
    }
  }
}

TEST_F(FrmResultsTest, ClickingTheSideViewDoesNothing) {
  Window().Redraw();
  QTest::mouseClick(Picture("picSideView"), Qt::LeftButton);
  EXPECT_EQ(Picture("picSideView")->Lines().size(), 27u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(printed_.empty());
}

TEST_F(FrmResultsTest, PrintHandsOverTheWindowAndChangesNothing) {
  holder_.Show();
  Window().Redraw();
  const QString points = Text("txtPoints");
  QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
  // One click must give exactly one request, carrying the window itself.
  ASSERT_EQ(printed_.size(), 1u);
  EXPECT_EQ(printed_[0], &Window());
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(Window().isVisible());
  EXPECT_EQ(Text("txtPoints"), points);
  EXPECT_EQ(Picture("picSideView")->Lines().size(), 27u);
}

// The lines of a text box, each with whether any of it is in view. Lines
// that the box wraps are left out: on paper they are two.
std::vector<std::pair<QString, bool>> LinesInView(QPlainTextEdit& box) {
  std::vector<std::pair<QString, bool>> lines;
  for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
    // An empty line has no text to look for. The line count comes from the box's layout, so it
    // depends on the box's current width.
    if (block.text().isEmpty() || block.layout()->lineCount() != 1) {
      continue;
    }
    const QRect place = box.cursorRect(QTextCursor(block));
    // cursorRect is in viewport coordinates, so a line counts as in view when it overlaps the
    // range from 0 to the height. In a viewport 100 pixels high, a line with its top at 95 is in
    // view and one at 100 is not.
    lines.emplace_back(block.text(), place.top() < box.viewport()->height() && place.bottom() >= 0);
  }
  return lines;
}

TEST_F(FrmResultsTest, ThePrintedPageHoldsWhatTheWindowShowsAsText) {
  if (!HavePdftoppm()) {
    GTEST_SKIP() << "poppler-utils is not installed";
  }
  holder_.Show();
  Window().Redraw();
  QTemporaryDir folder;
  const QString pdf = folder.filePath(QStringLiteral("results.pdf"));
  {
    // The inner block destroys the writer before pdftotext opens the file, so that the PDF is
    // complete by then.
    QPdfWriter page(pdf);
    page.setResolution(1200);
    ASSERT_EQ(PrintWidget(Window(), page), PrintOutcome::kPrinted);
  }
  const QString text = PdfText(pdf);
  ASSERT_FALSE(text.isEmpty());
  for (const ControlPlace& c : kControls) {
    // Pictures have no caption, and an empty caption would prove nothing, because every string
    // contains the empty one.
    if (c.caption != nullptr && *c.caption != '\0') {
      // Access keys are underlined, not written.
      EXPECT_TRUE(text.contains(QString::fromLatin1(c.caption).remove(QLatin1Char('&'))))
          << c.name << ": " << c.caption;
    }
  }
  for (const char* name : {"txtVolume", "txtMass"}) {
    // A result longer than its box shows its beginning; the page the same.
    auto* box = Control<QLineEdit>(name);
    const QString shown = box->text().left(6);
    EXPECT_TRUE(text.contains(shown)) << name << ": " << shown.toStdString();
  }
  for (const char* name : {"txtPoints", "txtAnalysis"}) {
    int inView = 0;
    int outOfView = 0;
    for (const auto& [line, visible] : LinesInView(*Control<QPlainTextEdit>(name))) {
      // Works both ways: a visible line must be on the page and a line scrolled out of the box
      // must not. This holds only as long as no hidden line's text also occurs elsewhere on the
      // page.
      EXPECT_EQ(text.contains(line), visible) << name << ": " << line.toStdString();
      ++(visible ? inView : outOfView);
    }
    // Makes sure that both kinds of line came up; a text that fitted its box entirely would leave
    // the hidden half untested.
    EXPECT_GT(inView, 3) << name;
    EXPECT_GT(outOfView, 0) << name;
  }
}

TEST_F(FrmResultsTest, AltPPrints) {
  Window().Redraw();
  ASSERT_TRUE(ShowActive(&Window()));
  QTest::keyClick(Window().windowHandle(), Qt::Key_P, Qt::AltModifier);
  // The key is sent to the window, not to the button, so the access key itself has to find
  // cmdPrint.
  EXPECT_TRUE(QTest::qWaitFor([this] { return printed_.size() == 1; }));
}

TEST_F(FrmResultsTest, AFailedPrintShowsItsMessageAndChangesNothing) {
  struct Case {
    PrintResult result;
    const char* message;
  };
  // The reason is optional: with one, the sentence ends in a colon and the reason; without one, it
  // ends in a full stop.
  const Case cases[] = {
      {PrintOutcome::kNoPrinter,
       "The results could not be printed because no printer is available."},
      {PrintOutcome::kFailed, "The results could not be printed."},
      // The queue's own reason, where it gave one.
      {{PrintOutcome::kFailed, "The printer is out of paper."},
       "The results could not be printed: The printer is out of paper."},
  };
  holder_.Show();
  Window().Redraw();
  const QString points = Text("txtPoints");
  const QString volume = Text("txtVolume");
  for (const Case& c : cases) {
    // Clearing in each round lets the comparison below demand exactly one message per failed
    // print.
    messages_.clear();
    printResult_ = c.result;
    QTest::mouseClick(Control<QPushButton>("cmdPrint"), Qt::LeftButton);
    EXPECT_EQ(messages_, std::vector<std::string>{c.message});
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Text("txtPoints"), points) << c.message;
    EXPECT_EQ(Text("txtVolume"), volume) << c.message;
    EXPECT_EQ(Picture("picSideView")->Lines().size(), 27u) << c.message;
  }
}

}  // namespace
