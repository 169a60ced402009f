// The maker's chain through the windows, as a first-time user walks it: the
// Cutting Pattern window's fabric sentence, tabs and keys, the zoom hint,
// the folders the save dialogs start in, and the file commands from every
// window of the chain.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "design/inputs.h"
#include "tests/support/design_inputs.h"
#include "tests/support/memory_registry.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_qt_locale.h"
#include "tests/ui/qt_application.h"
#include "tests/ui/ui_test_support.h"
#include "ui/frm_main.h"
#include "ui/frm_pattern.h"
#include "ui/frm_progress.h"
#include "ui/frm_results.h"
#include "ui/pattern_preview.h"

namespace {

// The Cutting Pattern window of a results window whose dialogs the test answers.
class PatternChainTest : public testing::Test {
 protected:
  // The members are already built when this body runs, so Qt and the locale are in place before
  // the settings are cleared and the design is generated. Each test starts with no stored settings
  // and no design folder.
  PatternChainTest() {
    ForgetSettings();
    GenerateDesign(record_);
    SetDesignFolder(QString());
  }
  // The window goes first, so anything it stores while closing is cleared with the rest. The
  // design folder is set through a free function and not held by the fixture, so a test that set
  // it has to have it emptied here or the next test would start with it.
  ~PatternChainTest() override {
    results_.reset();
    ForgetSettings();
    SetDesignFolder(QString());
  }

  // The windows are built on the first call and reused afterwards. That lets a test change the
  // environment before it touches a control, as the save dialog test does with HOME. Later calls
  // return the same pattern window, so its state carries over within a test.
  FrmPattern& Pattern() {
    if (!results_) {
      // Printing is answered with Cancel. The save dialog notes the path it was offered and
      // answers with savePath_, read at the time of the call; a test leaves savePath_ empty to
      // cancel and fills it to save.
      PatternDialogs dialogs{[](QWidget*, QPrinter&, int) { return PrintAnswer::kCancel; },
                             [this](QWidget*, const QString& suggested) {
                               suggested_.push_back(suggested);
                               return savePath_;
                             }};
      results_ = std::make_unique<FrmResults>(
          record_, [] { return std::string(AlgorithmCaption(ProfileAlgorithm::kTangentPoints)); },
          NumberLocale(), [this](const std::string& m) { messages_.push_back(m); },
          [](QWidget&) { return PrintOutcome::kPrinted; }, dialogs);
      results_->show();
      results_->Redraw();
      results_->ShowPattern();
    }
    return *results_->Pattern();
  }

  // Goes through Pattern(), so even a first look-up of a control opens the windows.
  template <typename T>
  T* Control(const char* name) {
    return Child<T>(Pattern(), name);
  }

  // Declared first so that it is built before the windows and destroyed after them; Qt widgets
  // need a living application object.
  QtApplication app_;
  // The C locale fixes the decimal point, which the tests rely on when they compare texts such as
  // 152.0 cm.
  ScopedQtLocale locale_{QLocale::c()};
  DesignRecord record_;
  std::vector<std::string> messages_;
  std::vector<QString> suggested_;
  QString savePath_;
  std::unique_ptr<FrmResults> results_;
};

TEST_F(PatternChainTest, TheLengthToBuyStandsInTheFabricGroupBesideTheRollWidth) {
  auto* sentence = Control<QLabel>("lblFabricBuy");
  ASSERT_NE(sentence, nullptr);
  EXPECT_EQ(sentence->parentWidget(), Control<QGroupBox>("fraFabric"));
  // isVisible() is true only if every parent is shown as well. Since the next check finds tab 0 in
  // front, the sentence cannot be sitting on the layout's page.
  EXPECT_TRUE(sentence->isVisible()) << "on the Pages tab too";
  EXPECT_EQ(Control<QTabWidget>("tabViews")->currentIndex(), 0);
  EXPECT_EQ(sentence->text(), Pattern().LayoutSummary());
  EXPECT_TRUE(sentence->text().startsWith(QStringLiteral("8 gores on ")))
      << sentence->text().toStdString();
  // The number is typed as a whole one and comes back with one decimal, 152 as 152.0, so the check
  // shows the sentence was rebuilt from the new width.
  Retype(Control<QLineEdit>("txtRollWidth"), QStringLiteral("152"));
  EXPECT_TRUE(sentence->text().contains(QStringLiteral(" of 152.0 cm fabric")))
      << sentence->text().toStdString();
  EXPECT_EQ(sentence->text(), Pattern().LayoutSummary());
  // A roll too narrow for a gore is refused with its message; the sentence
  // keeps the layout that stands.
  const QString before = sentence->text();
  Retype(Control<QLineEdit>("txtRollWidth"), QStringLiteral("1"));
  // Exactly one message in the whole test: the refusal of 1 gave it, and the accepted 152 before
  // it gave none.
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(sentence->text(), before);
}

TEST_F(PatternChainTest, TheLengthToBuyIsReachedWithTabAndCopiedWithCtrlC) {
  FrmPattern& window = Pattern();
  // Without an active window QApplication::focusWidget() is null, and the key click below would
  // have no target, so the test stops here if activation fails.
  ASSERT_TRUE(ShowActive(&window));
  Control<QLineEdit>("txtGap")->setFocus();
  // The gap field is the stop just before the sentence in the tab order, so a single Tab has to
  // land on it.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  auto* sentence = Control<QLabel>("lblFabricBuy");
  ASSERT_EQ(QApplication::focusWidget(), sentence);
  // Emptied first, so text left on the clipboard from before cannot satisfy the comparison.
  QApplication::clipboard()->clear();
  // Copying takes the selected text, so the whole sentence is selected before Ctrl+C.
  QTest::keyClick(sentence, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(sentence, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), Pattern().LayoutSummary());
}

TEST_F(PatternChainTest, TheTabsHaveAccessKeysAndCtrlTabStepsThemFromAnyField) {
  FrmPattern& window = Pattern();
  ASSERT_TRUE(ShowActive(&window));
  auto* tabs = Control<QTabWidget>("tabViews");
  auto* width = Control<QLineEdit>("txtRollWidth");
  width->setFocus();
  struct Step {
    int key;
    Qt::KeyboardModifiers modifiers;
    int tab;
  };
  // The steps depend on their order, as each starts from the tab the one before left. With two
  // tabs, stepping wraps round: Ctrl+Tab goes from 0 to 1 and back to 0, and Ctrl+PageUp goes from
  // 1 to 0 and then from 0 to 1. The Alt keys pick a tab directly, and each is pressed while the
  // other tab is in front.
  const Step steps[] = {
      {Qt::Key_Tab, Qt::ControlModifier, 1},
      {Qt::Key_Tab, Qt::ControlModifier, 0},
      {Qt::Key_PageDown, Qt::ControlModifier, 1},
      {Qt::Key_PageUp, Qt::ControlModifier, 0},
      {Qt::Key_PageUp, Qt::ControlModifier, 1},
      {Qt::Key_A, Qt::AltModifier, 0},
      {Qt::Key_B, Qt::AltModifier, 1},
  };
  for (const Step& step : steps) {
    // The focus is looked up again for every step, because changing tabs can move it to another
    // widget.
    QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(step.key), step.modifiers);
    EXPECT_EQ(tabs->currentIndex(), step.tab)
        << QKeySequence(step.key | step.modifiers).toString().toStdString();
  }
  // The letter after the ampersand is the access key, so these texts are what give Alt+A and Alt+B
  // in the steps above.
  EXPECT_EQ(tabs->tabText(0), "P&ages");
  EXPECT_EQ(tabs->tabText(1), "Fa&bric Layout");
}

TEST_F(PatternChainTest, AZoomTooSmallForTheSheetsLinesSaysToZoomIn) {
  FrmPattern& window = Pattern();
  window.resize(980, 640);
  // Delivers the pending resize before the zoom is set, so that it does not arrive between a
  // ZoomTo and its check.
  QCoreApplication::processEvents();
  auto* preview = Control<PatternPreview>("picPreview");
  auto* hint = Control<QLabel>("lblZoomHint");
  // An A4 sheet's 210 mm are 80 pixels at 0.38 pixels a millimetre.
  preview->ZoomTo(1);
  EXPECT_FALSE(hint->isVisibleTo(&window));
  // At 0.3 the sheet is 210 x 0.3 = 63 pixels wide, under the 80 limit, so the hint shows. At 0.4
  // it is 84 pixels and the hint goes again.
  preview->ZoomTo(0.3);
  EXPECT_TRUE(hint->isVisibleTo(&window));
  EXPECT_TRUE(hint->text().contains(QStringLiteral("zoom in")));
  preview->ZoomTo(0.4);
  EXPECT_FALSE(hint->isVisibleTo(&window));
}

TEST_F(PatternChainTest, SaveDialogsStartInTheDesignsFolderElseTheLastSavedToElseDocuments) {
#ifdef _WIN32
  GTEST_SKIP() << "the documents folder is the Windows profile's, which HOME does not move";
#endif
  // Declared before the environment guards, so it is destroyed after them: the variables are
  // restored while the folder still exists.
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("Documents")));
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("saved")));
  ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("design")));
  // These variables have to be set before the first Control() call below, which is what opens the
  // windows.
  const ScopedEnvironment homeVariable("HOME", home.path().toStdString());
  const ScopedEnvironment documents("XDG_DOCUMENTS_DIR", std::nullopt);
  // The test does not create this config folder, so no user-dirs.dirs from the real account can
  // name a different documents folder, and the one under HOME is used.
  const ScopedEnvironment config("XDG_CONFIG_HOME", home.filePath("config").toStdString());
  const QString documentsFolder = home.filePath(QStringLiteral("Documents"));
  const QString savedFolder = home.filePath(QStringLiteral("saved"));
  const QString designFolder = home.filePath(QStringLiteral("design"));

  // Nothing saved yet, no design file: the documents folder.
  QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
  // Asserted rather than expected, because back() on an empty list is undefined.
  ASSERT_EQ(suggested_.size(), 1u);
  EXPECT_EQ(suggested_.back(), documentsFolder + "/gore.pdf");
  // Saved somewhere: there, for the layout too.
  savePath_ = savedFolder + "/gore.svg";
  QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
  ASSERT_TRUE(QFile::exists(savePath_)) << (messages_.empty() ? "" : messages_.front());
  // From here on the dialogs are cancelled again. A cancelled save still records what was
  // suggested and leaves the remembered folder and name alone, as the next two clicks show.
  savePath_.clear();
  QTest::mouseClick(Control<QPushButton>("cmdSaveLayout"), Qt::LeftButton);
  EXPECT_EQ(suggested_.back(), savedFolder + "/layout.svg");
  QTest::mouseClick(Control<QPushButton>("cmdSave"), Qt::LeftButton);
  EXPECT_EQ(suggested_.back(), savedFolder + "/gore.svg") << "the name last saved as";
  // A design file open: its folder first.
  SetDesignFolder(designFolder);
  // The last folder saved to is still remembered at this point, so this suggestion shows that the
  // design's folder takes precedence over it.
  QTest::mouseClick(Control<QPushButton>("cmdSaveLayout"), Qt::LeftButton);
  EXPECT_EQ(suggested_.back(), designFolder + "/layout.svg");
}

// A main window whose design dialogs the test answers.
class MainChainTest : public testing::Test {
 protected:
  MainChainTest() {
    ForgetSettings();
    main_ = std::make_unique<FrmMain>(
        registry_, launcher_, [this](const std::string& m) { messages_.push_back(m); }, [] {},
        DesignFileDialogs{[this](QWidget* parent, const QString& folder) {
                            parents_.push_back(parent);
                            suggested_.push_back(folder);
                            // An empty path cancels Open, so the tests can count how often it was
                            // asked for while the current design stays as it is.
                            return QString();
                          },
                          [this](QWidget* parent, const QString& suggested) {
                            // The parent is kept as well as the path, so a test can check which
                            // window the dialog was opened over.
                            parents_.push_back(parent);
                            suggested_.push_back(suggested);
                            return savePath_;
                          },
                          [](const QString&) { return SaveChangesAnswer::kDiscard; }});
  }
  ~MainChainTest() override {
    main_.reset();
    ForgetSettings();
  }

  QtApplication app_;
  ScopedQtLocale locale_{QLocale::c()};
  MemoryRegistry registry_;
  NoLauncher launcher_;
  std::vector<std::string> messages_;
  std::vector<QWidget*> parents_;
  std::vector<QString> suggested_;
  QString savePath_;
  // Declared last, after the registry and launcher passed to it and the lists its callbacks write
  // to, so all of them are there while it is being built.
  std::unique_ptr<FrmMain> main_;
};

TEST_F(MainChainTest, SaveSaveAsAndOpenWorkFromEveryWindowOfTheChain) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  Child<QAction>(*main_, "actDescent")->trigger();
  ASSERT_NE(main_->Descent(), nullptr);
  ASSERT_NE(main_->Results(), nullptr) << "opening the descent generated the design";
  main_->Results()->ShowPattern();
  ASSERT_NE(main_->Results()->Pattern(), nullptr);
  // Collected only after all three windows are open, since the accessors return null before that.
  QWidget* windows[] = {main_->Descent(), main_->Results(), main_->Results()->Pattern()};
  int n = 0;
  for (QWidget* window : windows) {
    const std::string name = window->objectName().toStdString();
    ASSERT_TRUE(ShowActive(window)) << name;
    // Each window saves to its own file, from0 to from2, so a file written from an earlier window
    // cannot pass for this one's.
    savePath_ = folder.filePath(QStringLiteral("from%1.velgora").arg(n++));
    // Save As, then Save to the same file, then Open, each with its keys;
    // the window saved from keeps the keyboard.
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name;
    EXPECT_TRUE(QFile::exists(savePath_)) << name;
    EXPECT_EQ(main_->Document().Path(), savePath_) << name;
    EXPECT_EQ(parents_.back(), window) << name << ": the dialog stands over the window in use";
    const std::size_t asked = suggested_.size();
    // With the file removed, finding it again after Ctrl+S proves that Save wrote it. The count
    // taken just before shows whether a dialog was asked.
    QFile::remove(savePath_);
    QTest::keyClick(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << name;
    EXPECT_TRUE(QFile::exists(savePath_)) << name << ": Save wrote the open file again";
    EXPECT_EQ(suggested_.size(), asked) << name << ": without asking";
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(suggested_.size(), asked + 1) << name << ": Open asked for a file";
    EXPECT_EQ(parents_.back(), window) << name;
  }
  // The text after the check is evaluated only when the check fails, which means there is a
  // message, so front() is not called on an empty list.
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(MainChainTest, NewWindowsOpenWhollyOnTheMainWindowsScreen) {
  main_->show();
  main_->move(300, 200);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(main_.get()));
  // The available area leaves out task bars and docks, so a window hidden partly behind one would
  // fail too.
  const QRect screen = main_->screen()->availableGeometry();
  Child<QAction>(*main_, "actDescent")->trigger();
  Child<QAction>(*main_, "actPattern")->trigger();
  Child<QAction>(*main_, "actGettingStarted")->trigger();
  ASSERT_NE(main_->Descent(), nullptr);
  ASSERT_NE(main_->Results(), nullptr);
  ASSERT_NE(main_->Results()->Pattern(), nullptr);
  ASSERT_NE(main_->GettingStarted(), nullptr);
  // The results window's place is the window system's, as ever.
  QWidget* windows[] = {main_->Descent(), main_->Results()->Pattern(), main_->GettingStarted()};
  for (QWidget* window : windows) {
    const std::string name = window->objectName().toStdString();
    // The larger of the hint and the set minimum, taken separately for width and height: the least
    // room the window can be given.
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    // Includes the title bar and borders, which have to be on the screen as well. Both rectangles
    // have inclusive right and bottom edges, so a frame that fills the screen exactly passes.
    const QRect frame = window->frameGeometry();
    // Along a side the screen is too small for, the window starts at its edge.
    if (smallest.width() <= screen.width()) {
      EXPECT_GE(frame.left(), screen.left()) << name;
      EXPECT_LE(frame.right(), screen.right()) << name;
    } else {
      EXPECT_EQ(frame.left(), screen.left()) << name;
    }
    if (smallest.height() <= screen.height()) {
      EXPECT_GE(frame.top(), screen.top()) << name;
      EXPECT_LE(frame.bottom(), screen.bottom()) << name;
    } else {
      EXPECT_EQ(frame.top(), screen.top()) << name;
    }
  }
}

TEST_F(MainChainTest, SaveDesignAsStartsInTheOpenDesignsFolder) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  savePath_ = folder.filePath(QStringLiteral("canopy.velgora"));
  ASSERT_TRUE(main_->SaveDesignAs());
  // Cancels the next two dialogs; only the path they suggest matters, so their results are not
  // checked.
  savePath_.clear();
  main_->SaveDesignAs();
  EXPECT_EQ(suggested_.back(), folder.filePath(QStringLiteral("canopy.velgora")));
  // After New, the last folder saved to.
  ASSERT_TRUE(main_->NewDesign());
  main_->SaveDesignAs();
  EXPECT_EQ(suggested_.back(), folder.filePath(QStringLiteral("design.velgora")));
}

TEST_F(MainChainTest, ToolsCuttingPatternGeneratesTheFieldsFirst) {
  QAction* pattern = Child<QAction>(*main_, "actPattern");
  ASSERT_TRUE(pattern->isEnabled());
  // Fields that cannot be generated: the check's message, and no pattern.
  Child<QLineEdit>(*main_, "txtDiameter")->setText(QStringLiteral("0"));
  pattern->trigger();
  EXPECT_EQ(messages_.size(), 1u);
  // Either outcome is accepted: no results window at all, or one without a pattern.
  EXPECT_TRUE(main_->Results() == nullptr || main_->Results()->Pattern() == nullptr);
  // Cleared so that the check after the second trigger sees only messages from the valid diameter.
  messages_.clear();
  Child<QLineEdit>(*main_, "txtDiameter")->setText(QStringLiteral("100"));
  pattern->trigger();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  ASSERT_NE(main_->Results(), nullptr);
  ASSERT_NE(main_->Results()->Pattern(), nullptr);
  EXPECT_TRUE(main_->Results()->Pattern()->isVisible());
  EXPECT_EQ(main_->Record().dDiameter, 100);
}

// The controls a user works with: fields, lists and buttons, not the parts
// Qt makes inside them.
std::vector<QWidget*> Controls(QWidget& window) {
  std::vector<QWidget*> controls;
  for (QWidget* child : window.findChildren<QWidget*>()) {
    const bool control = qobject_cast<QLineEdit*>(child) || qobject_cast<QAbstractButton*>(child) ||
                         qobject_cast<QComboBox*>(child) || qobject_cast<QPlainTextEdit*>(child);
    if (control && !child->objectName().isEmpty() && !child->objectName().startsWith("qt_") &&
        child->window() == &window && qobject_cast<QTabBar*>(child->parentWidget()) == nullptr) {
      controls.push_back(child);
    }
  }
  return controls;
}

TEST_F(MainChainTest, EveryFieldAndButtonOfEveryWindowSaysWhatItIs) {
  Child<QAction>(*main_, "actPattern")->trigger();
  Child<QAction>(*main_, "actDescent")->trigger();
  Child<QAction>(*main_, "actAbout")->trigger();
  Child<QAction>(*main_, "actGettingStarted")->trigger();
  DesignRecord record;
  // Built directly rather than through the main window, and after the record it is given, so the
  // record outlives it.
  FrmProgress progress(record);
  ASSERT_NE(main_->Results(), nullptr);
  ASSERT_NE(main_->Results()->Pattern(), nullptr);
  ASSERT_NE(main_->Descent(), nullptr);
  ASSERT_NE(main_->About(), nullptr);
  ASSERT_NE(main_->GettingStarted(), nullptr);
  QWidget* windows[] = {main_.get(),      main_->Results(), main_->Results()->Pattern(),
                        main_->Descent(), main_->About(),   main_->GettingStarted(),
                        &progress};
  for (QWidget* window : windows) {
    const std::vector<QWidget*> controls = Controls(*window);
    // A window with no controls found would pass the loop below without checking anything, so at
    // least one is required.
    EXPECT_GE(controls.size(), 1u) << window->objectName().toStdString();
    for (const QWidget* control : controls) {
      EXPECT_FALSE(control->toolTip().isEmpty())
          << window->objectName().toStdString() << "." << control->objectName().toStdString();
    }
  }
  // The less obvious ones say why they matter, and the flight's fields give
  // their ranges as the checks have them.
  const auto tip = [](QWidget* window, const char* name) {
    // Looked up as a plain QWidget, so the same helper reads line edits and combo boxes.
    return Child<QWidget>(*window, name)->toolTip().toStdString();
  };
  EXPECT_NE(tip(main_.get(), "txtPrecision").find("10^-p"), std::string::npos);
  EXPECT_NE(tip(main_.get(), "txtDiameter").find("From 0.0001 to 10000 cm"), std::string::npos);
  EXPECT_NE(tip(main_->Descent(), "txtCd").find("From 0.01 to 10."), std::string::npos);
  EXPECT_NE(tip(main_->Descent(), "txtLineFactor").find("D0"), std::string::npos);
  EXPECT_NE(tip(main_->Results()->Pattern(), "cboGrain").find("stretches"), std::string::npos);
  // A result too long for its box: the whole of it in the tooltip.
  EXPECT_NE(
      tip(main_->Results(), "txtVolume")
          .find(Child<QLineEdit>(*main_->Results(), "txtVolume")->text().toStdString() + ": "),
      std::string::npos);
}

TEST_F(MainChainTest, F1FromAnyWindowOpensGettingStartedWithTheDrawingAndTheKeys) {
  Child<QAction>(*main_, "actPattern")->trigger();
  FrmPattern* pattern = main_->Results()->Pattern();
  ASSERT_NE(pattern, nullptr);
  ASSERT_TRUE(ShowActive(pattern));
  QTest::keyClick(pattern, Qt::Key_F1);
  FrmGettingStarted* help = main_->GettingStarted();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(help->windowTitle(), "Getting Started");
  EXPECT_EQ(Child<QAction>(*main_, "actGettingStarted")->text(), "&Getting Started");
  EXPECT_EQ(CanopyDrawing::Labels(),
            (QStringList{"Diameter", "Height", "Bottom overhang", "Vent", "One gore"}));
  auto* drawing = Child<CanopyDrawing>(*help, "picCanopy");
  ASSERT_NE(drawing, nullptr);
  // Drawn: ink on the paper.
  const QImage look = drawing->grab().toImage();
  // The pixel just inside the corner stands for the background, so the drawing has to leave that
  // spot blank. Every pixel of another colour counts as ink, and an empty picture gives 0.
  const QRgb paper = look.pixel(1, 1);
  int ink = 0;
  for (int y = 0; y < look.height(); ++y) {
    for (int x = 0; x < look.width(); ++x) {
      ink += look.pixel(x, y) != paper ? 1 : 0;
    }
  }
  EXPECT_GT(ink, 1000);
  const QString steps = help->Steps();
  for (const char* key : {"Ctrl+D", "Alt+A", "Alt+U", "Alt+G", "Alt+P", "Alt+W", "Ctrl+S"}) {
    EXPECT_TRUE(steps.contains(QString::fromLatin1(key))) << key;
  }
  for (const char* step :
       {"Size", "Generate", "Print and check the square", "Trim and tape", "Cut", "Sew"}) {
    // The colon ties the match to the step's heading: Cut: is not found in a word such as Cutting.
    EXPECT_TRUE(steps.contains(QString::fromLatin1(step) + ":")) << step;
  }
  QTest::keyClick(help, Qt::Key_Escape);
  // Closing makes the accessor return null, so the help pointer taken earlier must not be used
  // after the Escape key.
  EXPECT_EQ(main_->GettingStarted(), nullptr);
}

}  // namespace
