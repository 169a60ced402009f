/*
 * Builds the main window and runs the design: the fields' texts are checked, read into numbers and
 * handed to the generator, and the result is kept in the design record that the other windows are
 * given. Those windows come from factories and reach back here through callbacks and signals.
 * designComplete_ says whether the record may be read, and running_ keeps a second run out while
 * the first lets events through. The canopy in use is also kept here and passed on to the windows
 * that work on it.
 */
#include "ui/frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include <cstdlib>
#include <optional>
#include <utility>

#ifdef VELGORA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

#include "design/inputs.h"
#include "design/number_text.h"
#include "flight/flight_report.h"
#include "reports/material_calculator.h"
#include "ui/program_icon.h"
#include "ui/tooltips.h"
#include "ui/twips_layout.h"
#include "ui/window_system.h"

namespace {

// The measures taken by these helpers are twips, 1440 to the inch: at 96 dpi a width of 735 is 49
// pixels, before any scaling by the layout.
QLabel* Label(TwipsLayout& layout, QWidget* parent, const char* name, const QString& caption,
              int left, int top, int width, int height) {
  return AddLabel(layout, parent, name, caption, left, top, width, height);
}

QLineEdit* TextBox(TwipsLayout& layout, QWidget* parent, const char* name, const std::string& text,
                   int left, int top, int width, int height) {
  return PlaceControl(layout, new QLineEdit(QString::fromStdString(text), parent), name, left, top,
                      width, height);
}

QPushButton* Button(TwipsLayout& layout, QWidget* parent, const char* name, const QString& caption,
                    int left, int top, int width, int height) {
  auto* button =
      PlaceControl(layout, new QPushButton(caption, parent), name, left, top, width, height);
  // No default button: Enter never clicks one.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

// The factories run only when a window is needed, so they may use the controls, canopy_ and
// chainActions_, which are set up later than this list. No window may be asked for before the body
// has done that.
FrmMain::FrmMain(Registry& registry, ProcessLauncher& launcher, ShowMessage showMessage,
                 EndProgram endProgram, DesignFileDialogs fileDialogs, QWidget* parent)
    : QWidget(parent),
      registry_(registry),
      launcher_(launcher),
      showMessage_(std::move(showMessage)),
      endProgram_(std::move(endProgram)),
      fileDialogs_(std::move(fileDialogs)),
      frmResults_([this] {
        auto* results = new FrmResults(
            record_, [this] { return cboAlgorithm_->currentText().toStdString(); }, Locale(),
            showMessage_);
        // The descent counts the fabric of the calculator's entries.
        connect(results, &FrmResults::MaterialTextsChanged, this, [this] {
          // Existing() gives nothing when there is no such window, so a typed thickness does not
          // open one.
          if (FrmDescent* descent = frmDescent_.Existing()) {
            descent->Refresh();
          }
        });
        ShareChainActions(results);
        WatchResults(*results);
        return results;
      }),
      frmAbout_([this] { return new FrmAbout(registry_, launcher_, showMessage_); }),
      frmDescent_([this] {
        // DescentHost is filled by position, in the order its members are declared. They are calls
        // rather than values because designComplete_ and designAlgorithm_ change with each run and
        // the window needs them as they are when it asks.
        auto* descent = new FrmDescent(
            record_,
            DescentHost{[this] { return designComplete_; }, [this] { return designAlgorithm_; },
                        [this] { return CalculatorTexts(); },
                        [this](const Sizing& sizing) { UseSize(sizing); },
                        [this] { return DesignRefusal(); }, [this] { ShowPattern(); },
                        [this](const CanopyParameters& sized) { UseCanopySize(sized); }},
            Locale());
        connect(descent, &FrmDescent::EntriesEdited, this, &FrmMain::UpdateCaption);
        ShareChainActions(descent);
        // UseCanopy() reaches only a window that exists, so one made later gets the current canopy
        // here.
        descent->SetCanopy(canopy_);
        return descent;
      }),
      frmCanopy_([this] {
        auto* canopy = new FrmCanopy(Locale());
        connect(canopy, &FrmCanopy::CanopyUsed, this,
                [this, canopy](const CanopyParameters& p) { UseCanopy(p, canopy->Entries()); });
        connect(canopy, &FrmCanopy::DomeChosen, this,
                [this] { UseCanopy(std::nullopt, CanopyTexts{}); });
        ShareChainActions(canopy);
        return canopy;
      }) {
  setObjectName(QStringLiteral("frmMain"));
  SetDesignFolder(QString());
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setWindowIcon(ProgramIcon());
  SetFrame(this, Frame::kFixedSingle);
  // The controls' twips are those of the client area, which the menu bar
  // sits above.
  client_ = new QWidget(this);
  client_->setObjectName(QStringLiteral("clientArea"));
  QWidget* const area = client_;
  TwipsLayout layout;

  const InputTexts start;
  Label(layout, area, "lblDiameter1", tr("Diameter:"), 120, 240, 735, 255);
  txtDiameter_ = TextBox(layout, area, "txtDiameter", start.diameter, 1560, 120, 735, 375);
  Label(layout, area, "lblDiameter2", tr("cm"), 2400, 240, 375, 255);
  Label(layout, area, "lblHeight1", tr("Height:"), 120, 720, 615, 255);
  txtHeight_ = TextBox(layout, area, "txtHeight", start.height, 1560, 600, 735, 375);
  Label(layout, area, "lblHeight2", tr("cm"), 2400, 720, 375, 255);
  Label(layout, area, "lblOverhang1", tr("Bottom Overhang:"), 120, 1200, 1335, 255);
  txtOverhang_ = TextBox(layout, area, "txtOverhang", start.overhang, 1560, 1080, 735, 375);
  Label(layout, area, "lblOverhang2", tr("cm"), 2400, 1200, 375, 255);
  Label(layout, area, "lblPanels", tr("# of Panels:"), 120, 1680, 975, 255);
  txtPanels_ = TextBox(layout, area, "txtPanels", start.panels, 1560, 1560, 735, 375);
  Label(layout, area, "lblPoints", tr("Calculated Points:"), 120, 2160, 1335, 255);
  txtPoints_ = TextBox(layout, area, "txtPoints", start.points, 1560, 2040, 735, 375);
  Label(layout, area, "lblPrecision", tr("Precision Factor:"), 120, 2640, 1215, 255);
  txtPrecision_ = TextBox(layout, area, "txtPrecision", start.precision, 1560, 2520, 735, 375);
  Label(layout, area, "lblAlgorithm", tr("Algorithm:"), 120, 3120, 735, 255);

  cboAlgorithm_ = PlaceControl(layout, new QComboBox(area), "cboAlgorithm", 960, 3000, 1815, 315);
  cboAlgorithm_->setEditable(false);
  // The row number serves as the algorithm's index: Load() selects by ListIndex() and
  // AlgorithmIndex() returns the current row. kAlgorithms therefore has to be in ListIndex()
  // order.
  for (const ProfileAlgorithm algorithm : kAlgorithms) {
    cboAlgorithm_->addItem(QString::fromLatin1(AlgorithmCaption(algorithm)), ListIndex(algorithm));
  }

  cmdGenerate_ = Button(layout, area, "cmdGenerate", tr("&Generate"), 120, 3600, 2655, 375);
  cmdAbout_ = Button(layout, area, "cmdAbout", tr("&About..."), 120, 4080, 1215, 375);
  cmdClose_ = Button(layout, area, "cmdClose", tr("&Close"), 1560, 4080, 1215, 375);
  connect(cmdGenerate_, &QPushButton::clicked, this, &FrmMain::Generate);
  connect(cmdAbout_, &QPushButton::clicked, this, &FrmMain::ShowAbout);
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
  SetCancelButton(this, cmdClose_);

  SetTabOrder({txtDiameter_, txtHeight_, txtPanels_, cmdGenerate_, txtOverhang_, txtPoints_,
               txtPrecision_, cmdClose_, cmdAbout_, cboAlgorithm_});
  txtDiameter_->setFocus();
  layout.Apply(client_, QSize(2910, 4560));

  BuildMenuBar();
  // Apply() has given the client area its size by now. The bar takes that width, the client area
  // moves down by the bar's height, and the window grows by the same amount.
  const int menuHeight = menuBar_->sizeHint().height();
  menuBar_->setGeometry(0, 0, client_->width(), menuHeight);
  client_->move(0, menuHeight);
  setFixedSize(client_->width(), menuHeight + client_->height());
  setProperty("layoutScale", client_->property("layoutScale"));

  Load();
  WatchEntries();
  AddTooltips(this, Locale());
}

// std::_Exit runs no destructors or exit handlers and need not flush open streams, so whatever
// must be kept has to be written before this call.
void FrmMain::EndProgramAtOnce() {
#ifdef VELGORA_SANITIZE
  // _Exit skips the leak check LeakSanitizer makes at a normal exit: make it
  // here, and end with its own status when it finds a leak.
  if (__lsan_do_recoverable_leak_check() != 0) {
    std::_Exit(kLeaksFoundStatus);
  }
#endif
  std::_Exit(EXIT_SUCCESS);
}

// Has to run before any other window is made: AddHelpMenu() puts the F1 action into chainActions_,
// and ShareChainActions() passes on only what the list holds at that moment. The bar comes first
// because AddMenu() adds to it.
void FrmMain::BuildMenuBar() {
  menuBar_ = new QMenuBar(this);
  menuBar_->setObjectName(QStringLiteral("mnuBar"));
  AddFileMenu(menuBar_);
  AddToolsMenu();
  AddHelpMenu();
}

QMenu* FrmMain::AddMenu(const char* name, const QString& title) {
  QMenu* menu = menuBar_->addMenu(title);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

void FrmMain::AddToolsMenu() {
  QMenu* tools = AddMenu("mnuTools", tr("&Tools"));
  QAction* descent = tools->addAction(tr("&Descent and Size..."));
  descent->setObjectName(QStringLiteral("actDescent"));
  descent->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  connect(descent, &QAction::triggered, this, &FrmMain::ShowDescent);
  actPattern_ = tools->addAction(tr("Cutting &Pattern..."));
  actPattern_->setObjectName(QStringLiteral("actPattern"));
  const QString patternTip =
      tr("The true-size pattern of the design, to print or save; generates it first");
  actPattern_->setStatusTip(patternTip);
  actPattern_->setToolTip(patternTip);
  connect(actPattern_, &QAction::triggered, this, &FrmMain::ShowPattern);
  QAction* family = tools->addAction(tr("Canopy &Family..."));
  family->setObjectName(QStringLiteral("actCanopyFamily"));
  const QString familyTip =
      tr("Flat circular, parasheet, conical, cross and annular canopies, to cut and fly instead of "
         "the dome");
  family->setStatusTip(familyTip);
  family->setToolTip(familyTip);
  connect(family, &QAction::triggered, this, &FrmMain::ShowCanopyFamily);
}

// Starts from the entries last used, replaces the sizes and lets the window read them again. The
// canopy put to use is the one the window makes of these texts, not the one passed in, so the kept
// entries and the canopy agree. Without parameters from the window, the canopy in use stays.
void FrmMain::UseCanopySize(const CanopyParameters& sized) {
  // The sized D0 into the Canopy Family window, which then names the canopy.
  FrmCanopy& window = frmCanopy_.Get();
  CanopyTexts texts = canopyTexts_;
  texts.sizeBy = "nominal";
  texts.size = FixedText(sized.dNominalDiameter, 2, Locale());
  if (FamilyReads(sized.family, "vent-diameter")) {
    texts.ventDiameter = FixedText(sized.dVentDiameter, 2, Locale());
  }
  window.SetEntries(texts);
  if (window.Parameters()) {
    UseCanopy(window.Parameters(), texts);
  }
}

void FrmMain::ShowCanopyFamily() {
  frmCanopy_.Show();
}

// No canopy stands for the dome; the kept texts are then emptied too, so that they never describe
// a canopy no longer in use.
void FrmMain::UseCanopy(const std::optional<CanopyParameters>& canopy, const CanopyTexts& texts) {
  canopy_ = canopy;
  canopyTexts_ = canopy ? texts : CanopyTexts{};
  if (FrmPattern* pattern = PatternWindow()) {
    pattern->SetCanopy(canopy_);
  }
  if (FrmDescent* descent = frmDescent_.Existing()) {
    descent->SetCanopy(canopy_);
  }
  UpdateCaption();
}

// Does nothing during a run, when the record is being rewritten. Generate() returns only when its
// run is over, so the second test tells how it went: after refused fields or a cancelled run
// designComplete_ is still false and no pattern opens.
void FrmMain::ShowPattern() {
  if (running_) {
    return;
  }
  if (!designComplete_) {
    Generate();
  }
  if (designComplete_) {
    frmResults_.Get().ShowPattern();
  }
}

// Makes the checks without showing a message: keep takes the place of showMessage_ and holds the
// text. The first refusal is returned with its field's caption, and an empty string means that all
// seven checks passed, which ShowDescent() relies on before it generates.
std::string FrmMain::DesignRefusal() {
  const InputTexts texts = Texts();
  const NumberLocale locale = Locale();
  std::string message;
  const ShowMessage keep = [&message](const std::string& m) { message = m; };
  // The checks in their order, each with the caption of the field it reads.
  const std::pair<const char*, std::function<bool()>> checks[] = {
      {QT_TR_NOOP("Diameter"), [&] { return CheckDiameter(texts, locale, keep); }},
      {QT_TR_NOOP("Height"), [&] { return CheckHeight(texts, locale, keep); }},
      {QT_TR_NOOP("# of Panels"), [&] { return CheckPanels(texts, locale, keep); }},
      {QT_TR_NOOP("Bottom Overhang"), [&] { return CheckOverhang(texts, locale, keep); }},
      {QT_TR_NOOP("Calculated Points"), [&] { return CheckPoints(texts, locale, keep); }},
      {QT_TR_NOOP("Precision Factor"), [&] { return CheckPrecision(texts, locale, keep); }},
      {QT_TR_NOOP("Calculated Points"),
       [&] { return CheckStepCounts(texts, locale, AlgorithmIndex(), keep); }},
  };
  for (const auto& [field, check] : checks) {
    if (!check()) {
      // arg() with both values fills them in one pass, so a percent sign followed by a digit in
      // the message is not taken for a placeholder.
      return tr("The main window's %1 is refused: %2")
          .arg(tr(field), QString::fromStdString(message))
          .toStdString();
    }
  }
  return {};
}

// A widget's actions answer their shortcuts while its window is active, so F1 works in the other
// windows too. The actions stay owned by their menu.
void FrmMain::ShareChainActions(QWidget* window) {
  window->addActions(chainActions_);
}

// A shared shortcut may have been pressed in another window, so the active one is taken. The main
// window stands in when no window of the program is active.
QWidget* FrmMain::DialogParent() {
  QWidget* active = QApplication::activeWindow();
  return active != nullptr ? active : this;
}

void FrmMain::AddHelpMenu() {
  QMenu* help = AddMenu("mnuHelp", tr("&Help"));
  QAction* start = help->addAction(tr("&Getting Started"));
  start->setObjectName(QStringLiteral("actGettingStarted"));
  start->setShortcut(QKeySequence(Qt::Key_F1));
  connect(start, &QAction::triggered, this, [this] { frmGettingStarted_.Show(); });
  chainActions_.append(start);
  QAction* about = help->addAction(tr("&About Velgora..."));
  about->setObjectName(QStringLiteral("actAbout"));
  connect(about, &QAction::triggered, this, &FrmMain::ShowAbout);
}

void FrmMain::Load() {
  cboAlgorithm_->setCurrentIndex(ListIndex(kDefaultAlgorithm));
}

// Filled by position: diameter, height, overhang, panels, points, precision. All are strings, so
// the compiler would not notice two of them swapped.
InputTexts FrmMain::Texts() const {
  return {txtDiameter_->text().toStdString(), txtHeight_->text().toStdString(),
          txtOverhang_->text().toStdString(), txtPanels_->text().toStdString(),
          txtPoints_->text().toStdString(),   txtPrecision_->text().toStdString()};
}

// Checks the fields, puts the other windows away, runs the generator and shows the outcome. A
// refusal returns before designComplete_ is cleared, so the last design stays in use; a cancelled
// run leaves no design, because the record has been rewritten by then.
void FrmMain::Generate() {
  // A run lets events through, this click among them; a nested run would
  // replace the arrays under the running one.
  if (running_) {
    return;
  }
  const NumberLocale locale = Locale();
  if (!RunInputChecks(Texts(), locale, AlgorithmIndex(), showMessage_)) {
    return;
  }
  frmResults_.Hide();

  const std::optional<DesignNumbers> numbers = ReadDesignNumbers(Texts(), locale);
  if (!numbers) {
    return;
  }

  // The record is rewritten from here on: nothing reads it until the run
  // has completed.
  designComplete_ = false;
  // The flag outlives a cancelled run: the window stays hidden then, and the next completed run
  // shows it again unless ShowDescent() has cleared the flag in between.
  if (FrmDescent* descent = frmDescent_.Existing(); descent != nullptr && descent->isVisible()) {
    descent->hide();
    descentHiddenForRun_ = true;
  }
  // The Canopy Family window needs no design, but stays out of a run's way
  // as every window of the chain does, and comes back after it.
  FrmCanopy* canopy = frmCanopy_.Existing();
  const bool canopyShown = canopy != nullptr && canopy->isVisible();
  if (canopyShown) {
    canopy->hide();
  }
  const auto showCanopy = [&] {
    if (canopyShown) {
      canopy->show();
    }
  };
  // Read before the run, since the choice could change while events are let through; ShowDesign()
  // keeps this value as the design's algorithm.
  const int algorithm = AlgorithmIndex();
  running_ = true;
  generator_.GenerateParachute(numbers->diameter, numbers->height, numbers->overhang,
                               numbers->panels, numbers->points);
  running_ = false;

  if (record_.bCancel) {
    progress_.Hide();
    if (FrmDescent* descent = frmDescent_.Existing()) {
      descent->Refresh();
    }
    showCanopy();
    return;
  }
  showCanopy();
  ShowDesign(algorithm);
}

// Both members are set before the refresh below, because the Descent window asks for them through
// its host.
void FrmMain::ShowDesign(int algorithm) {
  designComplete_ = true;
  designAlgorithm_ = algorithm;
  frmResults_.Show();
  frmResults_.Get().Redraw();
  if (FrmDescent* descent = frmDescent_.Existing()) {
    descent->Refresh();
    if (descentHiddenForRun_) {
      descentHiddenForRun_ = false;
      ShowModeless(descent);
    }
  }
}

std::pair<std::string, std::string> FrmMain::CalculatorTexts() {
  if (const FrmResults* results = frmResults_.Existing()) {
    return {results->ThicknessText(), results->DensityText()};
  }
  // A results window closed through its frame starts again from these.
  return {DefaultThicknessText(Locale()), DefaultDensityText(Locale())};
}

void FrmMain::ShowDescent() {
  // Sized from the fields as they stand, without a Generate of the user's.
  if (!designComplete_ && !running_ && DesignRefusal().empty()) {
    // Reached only when the checks pass, so that opening the window brings up no refusal;
    // otherwise it opens without a design and can get the reason from DesignRefusal().
    Generate();
  }
  descentHiddenForRun_ = false;
  frmDescent_.Show();
  frmDescent_.Get().Refresh();
}

void FrmMain::UseSize(const Sizing& sizing) {
  if (running_ || !designComplete_) {
    return;
  }
  const NumberLocale locale = Locale();
  // The design is generated from these texts, so its lengths are the sized ones as written with
  // two decimals.
  txtDiameter_->setText(QString::fromStdString(FixedText(sizing.diameterCm, 2, locale)));
  txtHeight_->setText(QString::fromStdString(FixedText(sizing.heightCm, 2, locale)));
  txtOverhang_->setText(QString::fromStdString(FixedText(sizing.overhangCm, 2, locale)));
  // The size is for the last run's panels, points, precision and algorithm:
  // what has been typed since would generate another canopy.
  txtPanels_->setText(QString::number(record_.nPanels));
  txtPoints_->setText(QString::number(record_.nPoints));
  txtPrecision_->setText(QString::fromStdString(NumberText(record_.dPrecisionFactor, locale)));
  cboAlgorithm_->setCurrentIndex(designAlgorithm_);
  // Comes last, because the run rewrites the record whose panels, points and precision are read
  // above.
  Generate();
}

void FrmMain::ShowAbout() {
  frmAbout_.Show();
}

// Ignoring the event keeps the window open when the changes may not be dropped. endProgram_ is
// called last, as it need not return.
void FrmMain::closeEvent(QCloseEvent* event) {
  // Without a file, or with its values as saved, nothing asks: the program
  // ends at once.
  if (!MayDropChanges()) {
    event->ignore();
    return;
  }
  event->accept();
  endProgram_();
}

std::string FrmMain::PrecisionText() {
  return txtPrecision_->text().toStdString();
}

int FrmMain::AlgorithmIndex() {
  return cboAlgorithm_->currentIndex();
}

// Made anew at each call from the default locale, for example with a comma for German; the other
// windows are handed one when they are made.
NumberLocale FrmMain::Locale() {
  return {QLocale().decimalPoint().toStdString()};
}
