/*
 * Presents a finished design: two drawings, two report texts and a small calculator for the
 * fabric's volume and mass. The constructor only builds and connects the controls; the drawings,
 * the texts and the results stay empty until Redraw fills them from the record. Calculate also
 * runs alone from its button, with whatever thickness and density are typed at that time. The show
 * and hide handlers carry the pattern window along, so that it does not stay behind when this
 * window goes.
 */
#include "ui/frm_results.h"

#include <QHideEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QString>

#include <utility>

#include "reports/material_calculator.h"
#include "reports/report_texts.h"
#include "ui/panel_view.h"
#include "ui/picture_widget.h"
#include "ui/side_view.h"
#include "ui/tooltips.h"

namespace {

// The report texts break lines with CR LF; the text box shows each line once.
QString LinesText(const std::string& text) {
  QString lines = QString::fromStdString(text);
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return lines;
}

QPlainTextEdit* ReadOnlyTextBox(QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setReadOnly(true);
  // Must follow setReadOnly, which chooses interaction flags of its own. The keyboard flag lets
  // the text be selected and copied without a mouse.
  box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  box->setTabChangesFocus(true);
  box->setFocusPolicy(Qt::StrongFocus);
  return box;
}

QLineEdit* TextBox(QWidget* parent, const QString& text) {
  return new QLineEdit(text, parent);
}

}  // namespace

// The record is held by reference and read again on each redraw, so it must outlive this window.
// The other arguments are moved into members, which is why the body uses locale_ and not the
// emptied parameter.
FrmResults::FrmResults(const DesignRecord& record, AlgorithmCaption algorithmCaption,
                       NumberLocale locale, ShowMessage showMessage, PrintJob printJob,
                       PatternDialogs patternDialogs, QWidget* parent)
    : QWidget(parent),
      record_(record),
      algorithmCaption_(std::move(algorithmCaption)),
      locale_(std::move(locale)),
      showMessage_(std::move(showMessage)),
      printJob_(std::move(printJob)),
      patternDialogs_(std::move(patternDialogs)) {
  setObjectName(QStringLiteral("frmResults"));
  SetFrame(this, Frame::kResizableToolWindow);
  setWindowTitle(tr("Results"));
  TwipsLayout layout;

  AddLabel(layout, this, "lblPanelView", tr("Panel View"), 120, 120, 855, 255);
  picPanelView_ =
      PlaceControl(layout, new PictureWidget(this), "picPanelView", 120, 360, 1935, 5895);
  AddLabel(layout, this, "lblSideView", tr("Side View"), 2880, 120, 735, 255);
  picSideView_ =
      PlaceControl(layout, new PictureWidget(this), "picSideView", 2880, 360, 3495, 1815);
  auto* cmdPrint =
      PlaceControl(layout, new QPushButton(tr("&Print"), this), "cmdPrint", 7200, 360, 1455, 375);
  auto* cmdClose =
      PlaceControl(layout, new QPushButton(tr("&Close"), this), "cmdClose", 7200, 960, 1455, 375);
  auto* cmdPattern = PlaceControl(layout, new QPushButton(tr("Pa&ttern..."), this), "cmdPattern",
                                  7200, 1560, 1455, 375);
  AddLabel(layout, this, "lblPanelCoordinates", tr("Panel Coordinates"), 2160, 2280, 1335, 255);
  txtPoints_ = PlaceControl(layout, ReadOnlyTextBox(this), "txtPoints", 2160, 2520, 3495, 1695);
  AddLabel(layout, this, "lblAnalysis", tr("Parachute Analysis"), 5760, 2280, 1455, 255);
  txtAnalysis_ = PlaceControl(layout, ReadOnlyTextBox(this), "txtAnalysis", 5760, 2520, 3495, 1695);
  AddLabel(layout, this, "lblCalculator", tr("Volume / Density Calculator"), 3000, 4560, 2055, 255);
  AddLabel(layout, this, "lblMaterial", tr("Parachute Material:"), 3000, 4920, 1815, 255);
  AddLabel(layout, this, "lblThickness1", tr("Thickness:"), 3000, 5400, 855, 255);
  txtThickness_ =
      PlaceControl(layout, TextBox(this, QString::fromStdString(DefaultThicknessText(locale_))),
                   "txtThickness", 3840, 5280, 735, 375);
  AddLabel(layout, this, "lblThickness2", tr("cm"), 4680, 5400, 375, 255);
  AddLabel(layout, this, "lblDensity1", tr("Density:"), 3000, 5880, 855, 255);
  txtDensity_ =
      PlaceControl(layout, TextBox(this, QString::fromStdString(DefaultDensityText(locale_))),
                   "txtDensity", 3840, 5760, 735, 375);
  AddLabel(layout, this, "lblDensity2", tr("g/cu. cm"), 4680, 5880, 735, 255);
  // The style's smallest button is wider than this one: its short caption
  // fits, so it does not scale the window.
  auto* cmdCalculate = PlaceControl(layout, new QPushButton(tr("-->"), this), "cmdCalculate", 5640,
                                    5520, 495, 375, Fit::kNo);
  AddLabel(layout, this, "lblVolume1", tr("Volume:"), 6480, 5400, 615, 255);
  txtVolume_ = PlaceControl(layout, TextBox(this, QString()), "txtVolume", 7200, 5280, 735, 375);
  txtVolume_->setReadOnly(true);
  AddLabel(layout, this, "lblVolume2", tr("cu. cm"), 8040, 5400, 495, 255);
  AddLabel(layout, this, "lblMass1", tr("Mass:"), 6480, 5880, 615, 255);
  txtMass_ = PlaceControl(layout, TextBox(this, QString()), "txtMass", 7200, 5760, 735, 375);
  txtMass_->setReadOnly(true);
  AddLabel(layout, this, "lblMass2", tr("grams"), 8040, 5880, 495, 255);
  layout.Apply(this, QSize(9375, 6375));
  // The layout fixes the size it gives; this window may be resized, and then
  // shows empty space or cuts controls off.
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

  connect(cmdPrint, &QPushButton::clicked, this, &FrmResults::Print);
  // Hiding, unlike closing, keeps the window and its typed entries for the next showing, and takes
  // the pattern window along through hideEvent.
  connect(cmdClose, &QPushButton::clicked, this, &QWidget::hide);
  connect(cmdCalculate, &QPushButton::clicked, this, &FrmResults::Calculate);
  connect(cmdPattern, &QPushButton::clicked, this, &FrmResults::ShowPattern);
  // Connected after the default texts are in place, so building the window signals nothing.
  // textChanged also fires for changes made by setText, so SetMaterialTexts can emit the signal
  // twice, once for each field.
  for (QLineEdit* field : {txtThickness_, txtDensity_}) {
    connect(field, &QLineEdit::textChanged, this, &FrmResults::MaterialTextsChanged);
  }
  SetCancelButton(this, cmdClose);

  // Tab follows this list instead of the order in which the controls were created, which would
  // begin with the panel view.
  SetTabOrder({picSideView_, txtPoints_, txtAnalysis_, picPanelView_, txtThickness_, txtDensity_,
               cmdCalculate, txtVolume_, txtMass_, cmdPrint, cmdClose, cmdPattern});
  picSideView_->setFocus();
  AddTooltips(this, locale_);
}

void FrmResults::Redraw() {
  // The pictures are emptied here because DrawPanelView clears nothing itself; without this, the
  // new panel would be drawn over the previous one.
  picSideView_->Clear();
  picPanelView_->Clear();
  txtPoints_->setPlainText(LinesText(PanelCoordinatesText(record_, locale_)));
  // The texts are built anew each time, and the algorithm's caption is asked for at this moment,
  // so it is the one selected now.
  txtAnalysis_->setPlainText(LinesText(AnalysisText(record_, algorithmCaption_(), locale_)));
  DrawSideView(record_, *picSideView_);
  DrawPanelView(record_, *picPanelView_);
  // Volume and mass depend on the design as well as on the entries, so a new design needs them
  // worked out again from the texts that are still typed.
  Calculate();
}

void FrmResults::Calculate() {
  const MaterialTexts material = CalculateMaterial(record_, txtThickness_->text().toStdString(),
                                                   txtDensity_->text().toStdString(), locale_);
  const auto show = [](QLineEdit* box, const std::string& text, const QString& what) {
    box->setText(QString::fromStdString(text));
    // A result longer than its box shows its beginning, and the whole of it
    // in its tooltip.
    box->setCursorPosition(0);
    // The box is 735 twips wide, about half an inch at 1440 to the inch. A result of "12.5" gives
    // a tooltip that starts "12.5: the volume of", so the number can be read in full there.
    box->setToolTip(what.arg(QString::fromStdString(text)));
  };
  show(txtVolume_, material.volume,
       tr("%1: the volume of the canopy's fabric, in cubic centimetres."));
  show(txtMass_, material.mass, tr("%1: the mass of the canopy's fabric, in grams."));
}

void FrmResults::Print() {
  PrintWindow(*this, printJob_, showMessage_);
}

std::string FrmResults::ThicknessText() const {
  return txtThickness_->text().toStdString();
}

std::string FrmResults::DensityText() const {
  return txtDensity_->text().toStdString();
}

void FrmResults::SetMaterialTexts(const std::string& thickness, const std::string& density) {
  // Only the entries change: volume and mass keep their old results until Calculate or Redraw
  // runs.
  txtThickness_->setText(QString::fromStdString(thickness));
  txtDensity_->setText(QString::fromStdString(density));
}

void FrmResults::ShowPattern() {
  // The QPointer turns null by itself when the pattern window is destroyed, so a later call makes
  // a new one instead of using a dead pointer. This window is passed as parent and deletes it at
  // the latest with itself.
  if (frmPattern_.isNull()) {
    frmPattern_ =
        new FrmPattern(record_, algorithmCaption_, locale_, showMessage_, patternDialogs_, this);
    // Emitted before Open, so that a directly connected receiver can prepare the window before it
    // opens.
    emit PatternWindowMade(frmPattern_.data());
  }
  frmPattern_->Open();
}

void FrmResults::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shown after a completed run: the pattern window left open comes back
  // with the new design.
  if (!event->spontaneous() && frmPattern_ && frmPattern_->IsOpen()) {
    // A spontaneous show event comes from the window system, such as a restore after minimising,
    // and brings no new design, so it does not reopen anything. A pattern window that the user had
    // closed stays closed.
    frmPattern_->Open(false);
  }
}

void FrmResults::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // Minimising sends a spontaneous hide event and is passed over; only a hide made by the program,
  // as from Close, takes the pattern window along.
  if (!event->spontaneous() && frmPattern_) {
    frmPattern_->HideWithOwner();
  }
}
