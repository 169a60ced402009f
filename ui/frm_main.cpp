#include "ui/frm_main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cstdlib>
#include <optional>
#include <utility>

#ifdef VELGORA_SANITIZE
#include <sanitizer/lsan_interface.h>
#endif

#include "design/inputs.h"
#include "ui/program_icon.h"
#include "ui/twips_layout.h"
#include "ui/window_system.h"

namespace {

QLabel* Label(TwipsLayout& layout, QWidget* parent, const char* name, const char* caption, int left,
              int top, int width, int height) {
  return AddLabel(layout, parent, name, QString::fromLatin1(caption), left, top, width, height);
}

QLineEdit* TextBox(TwipsLayout& layout, QWidget* parent, const char* name, const std::string& text,
                   int left, int top, int width, int height) {
  return PlaceControl(layout, new QLineEdit(QString::fromStdString(text), parent), name, left, top,
                      width, height);
}

QPushButton* Button(TwipsLayout& layout, QWidget* parent, const char* name, const char* caption,
                    int left, int top, int width, int height) {
  auto* button = PlaceControl(layout, new QPushButton(QString::fromLatin1(caption), parent), name,
                              left, top, width, height);
  // No default button: Enter never clicks one.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

FrmMain::FrmMain(Registry& registry, ProcessLauncher& launcher, ShowMessage showMessage,
                 EndProgram endProgram, QWidget* parent)
    : QWidget(parent),
      registry_(registry),
      launcher_(launcher),
      showMessage_(std::move(showMessage)),
      endProgram_(std::move(endProgram)),
      frmResults_([this] {
        return new FrmResults(
            record_, [this] { return cboAlgorithm_->currentText().toStdString(); }, Locale(),
            showMessage_);
      }),
      frmAbout_([this] { return new FrmAbout(registry_, launcher_, showMessage_); }) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QString::fromLatin1(kApplicationTitle));
  setWindowIcon(ProgramIcon());
  SetFrame(this, Frame::kFixedSingle);
  TwipsLayout layout;

  const InputTexts start;
  Label(layout, this, "lblDiameter1", "Diameter:", 120, 240, 735, 255);
  txtDiameter_ = TextBox(layout, this, "txtDiameter", start.diameter, 1560, 120, 735, 375);
  Label(layout, this, "lblDiameter2", "cm", 2400, 240, 375, 255);
  Label(layout, this, "lblHeight1", "Height:", 120, 720, 615, 255);
  txtHeight_ = TextBox(layout, this, "txtHeight", start.height, 1560, 600, 735, 375);
  Label(layout, this, "lblHeight2", "cm", 2400, 720, 375, 255);
  Label(layout, this, "lblOverhang1", "Bottom Overhang:", 120, 1200, 1335, 255);
  txtOverhang_ = TextBox(layout, this, "txtOverhang", start.overhang, 1560, 1080, 735, 375);
  Label(layout, this, "lblOverhang2", "cm", 2400, 1200, 375, 255);
  Label(layout, this, "lblPanels", "# of Panels:", 120, 1680, 975, 255);
  txtPanels_ = TextBox(layout, this, "txtPanels", start.panels, 1560, 1560, 735, 375);
  Label(layout, this, "lblPoints", "Calculated Points:", 120, 2160, 1335, 255);
  txtPoints_ = TextBox(layout, this, "txtPoints", start.points, 1560, 2040, 735, 375);
  Label(layout, this, "lblPrecision", "Precision Factor:", 120, 2640, 1215, 255);
  txtPrecision_ = TextBox(layout, this, "txtPrecision", start.precision, 1560, 2520, 735, 375);
  Label(layout, this, "lblAlgorithm", "Algorithm:", 120, 3120, 735, 255);

  cboAlgorithm_ = PlaceControl(layout, new QComboBox(this), "cboAlgorithm", 960, 3000, 1815, 315);
  cboAlgorithm_->setEditable(false);
  for (const ProfileAlgorithm algorithm : kAlgorithms) {
    cboAlgorithm_->addItem(QString::fromLatin1(AlgorithmCaption(algorithm)), ListIndex(algorithm));
  }

  cmdGenerate_ = Button(layout, this, "cmdGenerate", "&Generate", 120, 3600, 2655, 375);
  cmdAbout_ = Button(layout, this, "cmdAbout", "&About...", 120, 4080, 1215, 375);
  cmdClose_ = Button(layout, this, "cmdClose", "&Close", 1560, 4080, 1215, 375);
  connect(cmdGenerate_, &QPushButton::clicked, this, &FrmMain::Generate);
  connect(cmdAbout_, &QPushButton::clicked, this, &FrmMain::ShowAbout);
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
  SetCancelButton(this, cmdClose_);

  SetTabOrder({txtDiameter_, txtHeight_, txtPanels_, cmdGenerate_, txtOverhang_, txtPoints_,
               txtPrecision_, cmdClose_, cmdAbout_, cboAlgorithm_});
  txtDiameter_->setFocus();
  layout.Apply(this, QSize(2910, 4560));

  Load();
}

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

void FrmMain::Load() {
  cboAlgorithm_->setCurrentIndex(ListIndex(kDefaultAlgorithm));
}

InputTexts FrmMain::Texts() const {
  return {txtDiameter_->text().toStdString(), txtHeight_->text().toStdString(),
          txtOverhang_->text().toStdString(), txtPanels_->text().toStdString(),
          txtPoints_->text().toStdString(),   txtPrecision_->text().toStdString()};
}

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

  running_ = true;
  generator_.GenerateParachute(numbers->diameter, numbers->height, numbers->overhang,
                               numbers->panels, numbers->points);
  running_ = false;

  if (record_.bCancel) {
    progress_.Hide();
    return;
  }
  frmResults_.Show();
  frmResults_.Get().Redraw();
}

void FrmMain::ShowAbout() {
  frmAbout_.Show();
}

void FrmMain::closeEvent(QCloseEvent* event) {
  event->accept();
  endProgram_();
}

std::string FrmMain::PrecisionText() {
  return txtPrecision_->text().toStdString();
}

int FrmMain::AlgorithmIndex() {
  return cboAlgorithm_->currentIndex();
}

NumberLocale FrmMain::Locale() {
  return {QLocale().decimalPoint().toStdString()};
}
