#include "ui/frm_main.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>

#include "design/number_reading.h"
#include "reports/algorithm_names.h"
#include "ui/program_icon.h"
#include "ui/twips_layout.h"
#include "ui/window_system.h"

namespace {

QLabel* Label(const char* name, const char* caption, QRect twips, TwipsLayout& layout,
              QWidget* parent) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  layout.Add(label, twips);
  return label;
}

QLineEdit* TextBox(const char* name, const char* text, QRect twips, TwipsLayout& layout,
                   QWidget* parent) {
  auto* box = new QLineEdit(QString::fromLatin1(text), parent);
  box->setObjectName(QString::fromLatin1(name));
  layout.Add(box, twips, false);
  return box;
}

QPushButton* Button(const char* name, const char* caption, QRect twips, TwipsLayout& layout,
                    QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  layout.Add(button, twips);
  // No default button: Enter never clicks one.
  button->setAutoDefault(false);
  return button;
}

// The whole-number part of a count the checks have accepted.
std::optional<int16_t> RoundedDown(const std::string& text, const NumberLocale& locale) {
  const std::optional<double> number = ReadNumber(text, locale);
  if (!number) {
    return std::nullopt;
  }
  const double floor = std::floor(*number);
  if (floor < std::numeric_limits<int16_t>::min() || floor > std::numeric_limits<int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int16_t>(floor);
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

  Label("lblDiameter1", "Diameter:", QRect(120, 240, 735, 255), layout, this);
  txtDiameter_ = TextBox("txtDiameter", "100", QRect(1560, 120, 735, 375), layout, this);
  Label("lblDiameter2", "cm", QRect(2400, 240, 375, 255), layout, this);
  Label("lblHeight1", "Height:", QRect(120, 720, 615, 255), layout, this);
  txtHeight_ = TextBox("txtHeight", "50", QRect(1560, 600, 735, 375), layout, this);
  Label("lblHeight2", "cm", QRect(2400, 720, 375, 255), layout, this);
  Label("lblOverhang1", "Bottom Overhang:", QRect(120, 1200, 1335, 255), layout, this);
  txtOverhang_ = TextBox("txtOverhang", "10", QRect(1560, 1080, 735, 375), layout, this);
  Label("lblOverhang2", "cm", QRect(2400, 1200, 375, 255), layout, this);
  Label("lblPanels", "# of Panels:", QRect(120, 1680, 975, 255), layout, this);
  txtPanels_ = TextBox("txtPanels", "8", QRect(1560, 1560, 735, 375), layout, this);
  Label("lblPoints", "Calculated Points:", QRect(120, 2160, 1335, 255), layout, this);
  txtPoints_ = TextBox("txtPoints", "10", QRect(1560, 2040, 735, 375), layout, this);
  Label("lblPrecision", "Precision Factor:", QRect(120, 2640, 1215, 255), layout, this);
  txtPrecision_ = TextBox("txtPrecision", "3", QRect(1560, 2520, 735, 375), layout, this);
  Label("lblAlgorithm", "Algorithm:", QRect(120, 3120, 735, 255), layout, this);

  cboAlgorithm_ = new QComboBox(this);
  cboAlgorithm_->setObjectName(QStringLiteral("cboAlgorithm"));
  cboAlgorithm_->setEditable(false);
  for (int index = 0; index < 2; ++index) {
    cboAlgorithm_->addItem(QString::fromLatin1(kAlgorithmCaptions[index]), index);
  }
  layout.Add(cboAlgorithm_, QRect(960, 3000, 1815, 315));

  cmdGenerate_ = Button("cmdGenerate", "&Generate", QRect(120, 3600, 2655, 375), layout, this);
  cmdAbout_ = Button("cmdAbout", "&About...", QRect(120, 4080, 1215, 375), layout, this);
  cmdClose_ = Button("cmdClose", "&Close", QRect(1560, 4080, 1215, 375), layout, this);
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
  std::_Exit(EXIT_SUCCESS);
}

void FrmMain::Load() {
  cboAlgorithm_->setCurrentIndex(kDefaultAlgorithmIndex);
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

  const InputTexts texts = Texts();
  const std::optional<int16_t> points = RoundedDown(texts.points, locale);
  const std::optional<int16_t> panels = RoundedDown(texts.panels, locale);
  const std::optional<double> overhang = ReadNumber(texts.overhang, locale);
  const std::optional<double> height = ReadNumber(texts.height, locale);
  const std::optional<double> diameter = ReadNumber(texts.diameter, locale);
  if (!points || !panels || !overhang || !height || !diameter) {
    return;
  }

  running_ = true;
  generator_.GenerateParachute(*diameter, *height, *overhang, *panels, *points);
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
