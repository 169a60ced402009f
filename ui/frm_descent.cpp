/*
 * Turns the payload, air, wind and limits typed into one window into a descent, its plot, a canopy
 * size for a wanted rate or time, and a drag coefficient from a drop test. Nearly any change leads
 * to Refresh, which drops the old results, reads the entries as text and, unless something
 * prevents the calculation, fills descent_ before the Show methods use it. The subject is the
 * family canopy while canopy_ holds one, otherwise the generated design in record_. loading_ holds
 * Refresh back while several fields are filled. A completed Refresh ends by storing the entries,
 * which the constructor loads again.
 */
#include "ui/frm_descent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "entries/entry_table.h"
#include "reports/fabrics.h"
#include "reports/material_calculator.h"
#include "ui/descent_plot.h"
#include "ui/program_settings.h"
#include "ui/tooltips.h"
#include "ui/unit_field.h"
#include "ui/window_system.h"

namespace {

// Sizing runs the engine a few times at every keystroke: for designs whose
// runs take longer than about a millisecond it scales the design instead.
constexpr double kLiveSizingSteps = 1e6;

// Marked here for translation and looked up by tr() where it is shown. The context must stay the
// class name, since tr() searches under it.
const char* const kNoDesign = QT_TRANSLATE_NOOP(
    "FrmDescent", "A design must be generated first: press Generate in the main window.");

QString FromStd(const std::string& text) {
  return QString::fromStdString(text);
}

// The object name is more than a label for the field: AddEntryRow derives the unit label's name
// from it, so it has to start with a three-letter prefix.
QLineEdit* Entry(QWidget* parent, const char* name) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString::fromLatin1(name));
  return field;
}

// A captioned entry on the next row of `grid`, with its unit beside it
// (none where `unit` is empty), named after the field: txtDropHeight's is
// lblDropHeightUnit.
QLabel* AddEntryRow(QGridLayout& grid, int& row, const QString& caption, QLineEdit* field,
                    const QString& unit) {
  // The grid must already be installed on its group box, for the caption and unit labels take
  // their parent from it.
  QWidget* parent = grid.parentWidget();
  auto* label = new QLabel(caption, parent);
  // The buddy makes the caption's & letter move the focus to the field.
  label->setBuddy(field);
  grid.addWidget(label, row, 0);
  grid.addWidget(field, row, 1);
  // Stays null for a field without a unit. Callers that make a UnitField need the label, so they
  // pass a unit text; the one for the opening-shock factor passes an empty string and ignores the
  // result.
  QLabel* unitLabel = nullptr;
  if (!unit.isEmpty()) {
    unitLabel = new QLabel(unit, parent);
    unitLabel->setObjectName(field->objectName().replace(0, 3, QStringLiteral("lbl")) +
                             QStringLiteral("Unit"));
    grid.addWidget(unitLabel, row, 2);
  }
  // row is the caller's own counter, so rows added by hand between two calls must advance it as
  // well.
  ++row;
  return unitLabel;
}

// Plain text keeps a < or & in a result from being taken as markup, which a label would otherwise
// guess at. The mouse can select the text so that a figure can be copied.
QLabel* ResultLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

// "lblDescentRate" from "Descent rate".
QString ResultName(const std::string& caption) {
  // Only spaces are dropped and only the letter after one is raised; any other character of the
  // caption goes into the name unchanged.
  QString name = QStringLiteral("lbl");
  bool upper = true;
  for (const char c : caption) {
    if (c == ' ') {
      upper = true;
      continue;
    }
    name += upper ? QChar(c).toUpper() : QChar(c);
    upper = false;
  }
  return name;
}

}  // namespace

// The controls must exist before ConnectControls and SetTabOrder take their pointers. The stored
// entries are then loaded with Refresh held back, so that the single Refresh after them makes the
// first calculation on a complete set of entries instead of one for each field filled.
FrmDescent::FrmDescent(const DesignRecord& record, DescentHost host, NumberLocale locale,
                       QWidget* parent)
    : QWidget(parent, Qt::Window),
      record_(record),
      host_(std::move(host)),
      locale_(std::move(locale)) {
  setObjectName(QStringLiteral("frmDescent"));
  setWindowTitle(tr("Descent and Size"));
  PlaceBesideTheOthers(this);
  BuildControls();
  ConnectControls();
  SetTabOrder(
      {txtPayloadMass_,  chkCanopyMass_,   cboFabric_,      txtFabricWeight_, txtCd_,
       cboCdArea_,       txtAltitude_,     txtTemperature_, txtAirDensity_,   txtDropHeight_,
       txtDeploySpeed_,  txtCx_,           txtLineFactor_,  txtLineWeight_,   txtWindSpeed_,
       cboWindProfile_,  txtWindHeight_,   txtMaxEnergy_,   txtMaxDrift_,     txtMinTimeAloft_,
       txtMaxTimeAloft_, txtMeasuredRate_, cmdUseCd_,       cboUnits_,        cboSizeFor_,
       txtTarget_,       cmdUseSize_,      cmdPattern_,     cmdClose_});
  txtPayloadMass_->setFocus();

  LoadSettings();
  Refresh();
  KeepFieldsWhole(this);
  AddTooltips(this, locale_);
}

// Each Make method returns a finished group box, already a child of the window, and sets the
// members for the controls in it. The layouts made here have no parent at first; they get one when
// they are added to the outer layout, which is installed on the window itself.
void FrmDescent::BuildControls() {
  QGroupBox* inputs = MakeInputs();
  QGroupBox* windLimits = MakeWindAndLimits();
  QGroupBox* results = MakeResults();
  QGroupBox* size = MakeSizing();
  QGroupBox* drop = MakeDropTest();
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->setWordWrap(true);
  cmdClose_ = new QPushButton(tr("&Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  QGroupBox* trajectory = MakeTrajectory();

  auto* left = new QVBoxLayout;
  left->addWidget(inputs);
  left->addWidget(drop);
  left->addStretch(1);
  auto* right = new QVBoxLayout;
  right->addWidget(results);
  right->addWidget(size);
  right->addStretch(1);
  auto* columns = new QHBoxLayout;
  // The results' lines with their ranges are the longest.
  columns->addLayout(left, 2);
  // With stretches of 2 and 3 the left column gets two fifths of the spare width and the right one
  // three fifths.
  columns->addLayout(right, 3);
  // The wind and the limits beside the plot they draw on, below the rest.
  auto* lower = new QHBoxLayout;
  lower->addWidget(windLimits, 2);
  lower->addWidget(trajectory, 3);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblStatus_, 1);
  bottom->addWidget(cmdClose_);
  auto* whole = new QVBoxLayout(this);
  whole->addLayout(columns);
  // The only row with a stretch, so height gained by enlarging the window goes to the plot and the
  // limits rather than to the entries above.
  whole->addLayout(lower, 1);
  whole->addLayout(bottom);
}

// Ownership goes to the caller, while unitFields_ keeps a bare pointer for the loops over all
// fields. The returned object must therefore live as long as the list is used: replacing one later
// would leave a dangling pointer behind in it.
std::unique_ptr<UnitField> FrmDescent::MakeUnitField(QLineEdit* edit, QLabel* unit, FieldKind kind,
                                                     int decimals) {
  auto field = std::make_unique<UnitField>(edit, unit, kind, locale_, decimals);
  unitFields_.push_back(field.get());
  return field;
}

QGroupBox* FrmDescent::MakeInputs() {
  // The inputs, each with its label and unit.
  auto* inputs = new QGroupBox(tr("Payload and Air"), this);
  inputs->setObjectName(QStringLiteral("fraInputs"));
  auto* grid = new QGridLayout(inputs);
  int row = 0;
  // The unit beside a field is named after it: lblPayloadMassUnit.
  const auto add = [&](const QString& caption, QLineEdit* field, const QString& unit) {
    return AddEntryRow(*grid, row, caption, field, unit);
  };
  txtPayloadMass_ = Entry(inputs, "txtPayloadMass");
  QLabel* payloadUnit = add(tr("Pay&load mass:"), txtPayloadMass_, tr("g"));
  // Made without a caption: Refresh writes it, because it names the fabric's mass when that is
  // known.
  chkCanopyMass_ = new QCheckBox(inputs);
  chkCanopyMass_->setObjectName(QStringLiteral("chkCanopyMass"));
  grid->addWidget(chkCanopyMass_, row++, 1, 1, 2);
  // The fabric as it is sold, by its weight per area, or the results
  // window's thickness and density.
  cboFabric_ = new QComboBox(inputs);
  // The order of the items is relied on by Entries and ShowEntries: 0 is thickness times density,
  // 1 the typed weight, and the named fabrics follow from 2 in the order of NamedFabrics. A new
  // fixed choice here shifts that offset in both methods.
  cboFabric_->setObjectName(QStringLiteral("cboFabric"));
  cboFabric_->addItem(tr("Thickness \u00D7 density (results window)"));
  cboFabric_->addItem(tr("Weight per area"));
  for (const NamedFabric& fabric : NamedFabrics()) {
    cboFabric_->addItem(QString::fromUtf8(fabric.caption));
  }
  auto* fabricLabel = new QLabel(tr("Fa&bric:"), inputs);
  fabricLabel->setBuddy(cboFabric_);
  grid->addWidget(fabricLabel, row, 0);
  grid->addWidget(cboFabric_, row++, 1, 1, 2);
  txtFabricWeight_ = Entry(inputs, "txtFabricWeight");
  QLabel* fabricWeightUnit = add(tr("Fabric weight:"), txtFabricWeight_, tr("g/m\u00B2"));
  lblFabric_ = ResultLabel(inputs, QStringLiteral("lblFabric"));
  grid->addWidget(lblFabric_, row++, 0, 1, 3);
  txtCd_ = Entry(inputs, "txtCd");
  txtCd_->setPlaceholderText(tr("0.75 on the fabric area"));
  cboCdArea_ = new QComboBox(inputs);
  // Index 0 is the fabric area and 1 the opening area; Entries and ShowEntries translate by these
  // positions, not by the captions.
  cboCdArea_->setObjectName(QStringLiteral("cboCdArea"));
  cboCdArea_->addItem(tr("on the fabric area"));
  cboCdArea_->addItem(tr("on the opening area"));
  auto* cd = new QHBoxLayout;
  cd->addWidget(txtCd_);
  cd->addWidget(cboCdArea_);
  auto* cdLabel = new QLabel(tr("&Drag coefficient Cd:"), inputs);
  cdLabel->setBuddy(txtCd_);
  grid->addWidget(cdLabel, row, 0);
  grid->addLayout(cd, row++, 1, 1, 2);
  txtAltitude_ = Entry(inputs, "txtAltitude");
  QLabel* altitudeUnit = add(tr("Al&titude:"), txtAltitude_, tr("m"));
  txtTemperature_ = Entry(inputs, "txtTemperature");
  txtTemperature_->setPlaceholderText(tr("ISA"));
  QLabel* temperatureUnit = add(tr("T&emperature:"), txtTemperature_, tr("\u00B0C"));
  txtAirDensity_ = Entry(inputs, "txtAirDensity");
  txtAirDensity_->setPlaceholderText(tr("from the altitude"));
  QLabel* airDensityUnit = add(tr("Air de&nsity:"), txtAirDensity_, tr("kg/m\u00B3"));
  txtDropHeight_ = Entry(inputs, "txtDropHeight");
  QLabel* dropHeightUnit = add(tr("D&rop height:"), txtDropHeight_, tr("m"));
  txtDeploySpeed_ = Entry(inputs, "txtDeploySpeed");
  txtDeploySpeed_->setPlaceholderText(tr("from rest"));
  QLabel* deploySpeedUnit = add(tr("Deplo&yment speed:"), txtDeploySpeed_, tr("m/s"));
  txtCx_ = Entry(inputs, "txtCx");
  add(tr("Opening-shock factor C&x:"), txtCx_, QString());
  txtLineFactor_ = Entry(inputs, "txtLineFactor");
  add(tr("Line length &factor:"), txtLineFactor_, tr("\u00D7 D0"));
  txtLineWeight_ = Entry(inputs, "txtLineWeight");
  txtLineWeight_->setPlaceholderText(tr("not weighed"));
  QLabel* lineWeightUnit = add(tr("Line weight:"), txtLineWeight_, tr("g/m"));
  grid->setColumnStretch(1, 1);
  // Each of these ties a field to its unit label so that both follow the Units list. The drag
  // coefficient, the shock factor and the line length factor are left out, having no unit to
  // convert; UnitFieldOf gives null for them and their text is used as it stands.
  payloadMass_ = MakeUnitField(txtPayloadMass_, payloadUnit, FieldKind::kPayloadMass, 3);
  fabricWeight_ = MakeUnitField(txtFabricWeight_, fabricWeightUnit, FieldKind::kFabricWeight, 2);
  altitude_ = MakeUnitField(txtAltitude_, altitudeUnit, FieldKind::kHeight, 1);
  temperature_ = MakeUnitField(txtTemperature_, temperatureUnit, FieldKind::kTemperature, 1);
  airDensity_ = MakeUnitField(txtAirDensity_, airDensityUnit, FieldKind::kAirDensity, 6);
  dropHeight_ = MakeUnitField(txtDropHeight_, dropHeightUnit, FieldKind::kHeight, 2);
  deploySpeed_ = MakeUnitField(txtDeploySpeed_, deploySpeedUnit, FieldKind::kSpeed, 2);
  lineWeight_ = MakeUnitField(txtLineWeight_, lineWeightUnit, FieldKind::kLineWeight, 3);
  return inputs;
}

QGroupBox* FrmDescent::MakeWindAndLimits() {
  // The wind and the limits a team must meet, each with its unit.
  auto* windLimits = new QGroupBox(tr("Wind and Limits"), this);
  windLimits->setObjectName(QStringLiteral("fraWindLimits"));
  auto* windGrid = new QGridLayout(windLimits);
  int windRow = 0;
  const auto addTo = [&](const QString& caption, QLineEdit* field, const QString& unit) {
    return AddEntryRow(*windGrid, windRow, caption, field, unit);
  };
  txtWindSpeed_ = Entry(windLimits, "txtWindSpeed");
  QLabel* windSpeedUnit = addTo(tr("&Wind:"), txtWindSpeed_, tr("m/s"));
  cboWindProfile_ = new QComboBox(windLimits);
  // Index 0 is the uniform wind, 1 the power law. Refresh enables the measuring height by this
  // position.
  cboWindProfile_->setObjectName(QStringLiteral("cboWindProfile"));
  cboWindProfile_->addItem(tr("the same at every height"));
  cboWindProfile_->addItem(tr("measured at a height, stronger above"));
  windGrid->addWidget(cboWindProfile_, windRow++, 1, 1, 2);
  txtWindHeight_ = Entry(windLimits, "txtWindHeight");
  QLabel* windHeightUnit = addTo(tr("Measured at &height:"), txtWindHeight_, tr("m"));
  txtMaxEnergy_ = Entry(windLimits, "txtMaxEnergy");
  txtMaxEnergy_->setPlaceholderText(tr("no limit"));
  QLabel* maxEnergyUnit = addTo(tr("Landing energy at m&ost:"), txtMaxEnergy_, tr("J"));
  txtMaxDrift_ = Entry(windLimits, "txtMaxDrift");
  txtMaxDrift_->setPlaceholderText(tr("no limit"));
  QLabel* maxDriftUnit = addTo(tr("Drift at most:"), txtMaxDrift_, tr("m"));
  // The time window on one row: between [min] and [max] s. The letters the
  // other fields leave are in none of these captions: Tab from the energy
  // reaches the drift and the times.
  txtMinTimeAloft_ = Entry(windLimits, "txtMinTimeAloft");
  txtMinTimeAloft_->setPlaceholderText(tr("no limit"));
  txtMaxTimeAloft_ = Entry(windLimits, "txtMaxTimeAloft");
  txtMaxTimeAloft_->setPlaceholderText(tr("no limit"));
  auto* timeLabel = new QLabel(tr("Time aloft between:"), windLimits);
  timeLabel->setBuddy(txtMinTimeAloft_);
  auto* window = new QHBoxLayout;
  window->addWidget(txtMinTimeAloft_, 1);
  window->addWidget(new QLabel(tr("and"), windLimits));
  window->addWidget(txtMaxTimeAloft_, 1);
  // Caption, layout and unit share one row, so the counter moves on only with the last of the
  // three.
  windGrid->addWidget(timeLabel, windRow, 0);
  windGrid->addLayout(window, windRow, 1);
  windGrid->addWidget(new QLabel(tr("s"), windLimits), windRow++, 2);
  windGrid->setColumnStretch(1, 1);
  // The counter now stands one past the last row: wind, profile, height, energy, drift and times
  // fill rows 0 to 5, and the stretch goes to the empty row 6. Spare height collects there instead
  // of spreading the entries apart.
  windGrid->setRowStretch(windRow, 1);
  // The two times get no UnitField, since seconds are the same in both systems.
  windSpeed_ = MakeUnitField(txtWindSpeed_, windSpeedUnit, FieldKind::kSpeed, 2);
  windHeight_ = MakeUnitField(txtWindHeight_, windHeightUnit, FieldKind::kHeight, 2);
  maxEnergy_ = MakeUnitField(txtMaxEnergy_, maxEnergyUnit, FieldKind::kEnergy, 3);
  maxDrift_ = MakeUnitField(txtMaxDrift_, maxDriftUnit, FieldKind::kHeight, 2);
  return windLimits;
}

QGroupBox* FrmDescent::MakeResults() {
  auto* results = new QGroupBox(tr("Descent"), this);
  results->setObjectName(QStringLiteral("fraResults"));
  auto* form = new QFormLayout(results);
  // The label at index i belongs to the DescentLine of value i, and ShowDescent writes by the same
  // index. The object name is built from the caption, so rewording a caption renames its label
  // too.
  for (int i = 0; i < kDescentLineCount; ++i) {
    const std::string caption = DescentLineLabel(static_cast<DescentLine>(i));
    lblResults_[static_cast<std::size_t>(i)] = ResultLabel(results, ResultName(caption));
    form->addRow(FromStd(caption + ":"), lblResults_[static_cast<std::size_t>(i)]);
  }
  cboUnits_ = new QComboBox(results);
  cboUnits_->setObjectName(QStringLiteral("cboUnits"));
  // Units and Entries take index 1 for imperial; the order of the two items is fixed by that.
  cboUnits_->addItem(tr("Metric"));
  cboUnits_->addItem(tr("Imperial"));
  auto* unitsLabel = new QLabel(tr("Unit&s:"), results);
  unitsLabel->setBuddy(cboUnits_);
  form->addRow(unitsLabel, cboUnits_);
  return results;
}

QGroupBox* FrmDescent::MakeSizing() {
  auto* size = new QGroupBox(tr("Size for"), this);
  size->setObjectName(QStringLiteral("fraSize"));
  auto* sizeForm = new QFormLayout(size);
  cboSizeFor_ = new QComboBox(size);
  cboSizeFor_->setObjectName(QStringLiteral("cboSizeFor"));
  // Index 0 sizes for a rate and 1 for a time. Refresh, ShowSizing, SizeForChanged, Entries and
  // ShowEntries all go by these positions.
  cboSizeFor_->addItem(tr("Descent rate"));
  cboSizeFor_->addItem(tr("Descent time from the drop height"));
  txtTarget_ = Entry(size, "txtTarget");
  // Wide enough for eight characters, four digits before the point and three after it, which
  // matches the three decimals given to the target's UnitField.
  txtTarget_->setMinimumWidth(
      txtTarget_->fontMetrics().horizontalAdvance(QStringLiteral("0000.000")));
  lblTargetUnit_ = new QLabel(size);
  lblTargetUnit_->setObjectName(QStringLiteral("lblTargetUnit"));
  auto* target = new QHBoxLayout;
  target->addWidget(cboSizeFor_);
  target->addWidget(txtTarget_, 1);
  target->addWidget(lblTargetUnit_);
  auto* targetLabel = new QLabel(tr("T&arget:"), size);
  targetLabel->setBuddy(cboSizeFor_);
  sizeForm->addRow(targetLabel, target);
  lblSizedDiameter_ = ResultLabel(size, QStringLiteral("lblSizedDiameter"));
  lblSizedHeight_ = ResultLabel(size, QStringLiteral("lblSizedHeight"));
  lblSizedOverhang_ = ResultLabel(size, QStringLiteral("lblSizedOverhang"));
  sizeForm->addRow(tr("Diameter:"), lblSizedDiameter_);
  sizeForm->addRow(tr("Height:"), lblSizedHeight_);
  sizeForm->addRow(tr("Bottom overhang:"), lblSizedOverhang_);
  cmdUseSize_ = new QPushButton(tr("&Use This Size"), size);
  cmdUseSize_->setObjectName(QStringLiteral("cmdUseSize"));
  sizeForm->addRow(QString(), cmdUseSize_);
  // The next window of the chain, once the size is used.
  cmdPattern_ = new QPushButton(tr("Cutting &Pattern..."), size);
  cmdPattern_->setObjectName(QStringLiteral("cmdPattern"));
  sizeForm->addRow(QString(), cmdPattern_);
  // Starts as a speed to match item 0 of the list; SizeForChanged and ShowEntries switch it to a
  // time and back.
  target_ = MakeUnitField(txtTarget_, lblTargetUnit_, FieldKind::kSpeed, 3);
  return size;
}

QGroupBox* FrmDescent::MakeDropTest() {
  auto* drop = new QGroupBox(tr("Drag coefficient from a drop test"), this);
  drop->setObjectName(QStringLiteral("fraDropTest"));
  auto* dropRow = new QHBoxLayout(drop);
  txtMeasuredRate_ = Entry(drop, "txtMeasuredRate");
  auto* measuredLabel = new QLabel(tr("&Measured rate:"), drop);
  measuredLabel->setBuddy(txtMeasuredRate_);
  lblMeasuredCd_ = ResultLabel(drop, QStringLiteral("lblMeasuredCd"));
  cmdUseCd_ = new QPushButton(tr("Use &it"), drop);
  cmdUseCd_->setObjectName(QStringLiteral("cmdUseCd"));
  dropRow->addWidget(measuredLabel);
  dropRow->addWidget(txtMeasuredRate_);
  auto* measuredUnit = new QLabel(tr("m/s"), drop);
  measuredUnit->setObjectName(QStringLiteral("lblMeasuredRateUnit"));
  dropRow->addWidget(measuredUnit);
  dropRow->addWidget(lblMeasuredCd_, 1);
  dropRow->addWidget(cmdUseCd_);
  // Unlike the other groups, the unit label is made by hand here, since this row is not laid out
  // by AddEntryRow; it still has to exist before the UnitField is made.
  measuredRate_ = MakeUnitField(txtMeasuredRate_, measuredUnit, FieldKind::kSpeed, 3);
  return drop;
}

QGroupBox* FrmDescent::MakeTrajectory() {
  // The plot, and beside it whether each limit is met. The lines wrap in a
  // height kept for them from the start, so that the window, sized when it
  // is first shown, never squeezes its rows when they appear.
  auto* trajectory = new QGroupBox(tr("From deployment to the ground"), this);
  trajectory->setObjectName(QStringLiteral("fraTrajectory"));
  auto* trajectoryRow = new QHBoxLayout(trajectory);
  plot_ = new DescentPlot(trajectory);
  lblLimits_ = ResultLabel(trajectory, QStringLiteral("lblLimits"));
  lblLimits_->setWordWrap(true);
  lblLimits_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Room for 28 digits across, so that wrapped lines keep a readable length in a narrow window.
  lblLimits_->setMinimumWidth(lblLimits_->fontMetrics().horizontalAdvance(QString(28, u'0')));
  // Taken from the plot, which must therefore be made before this label.
  lblLimits_->setMinimumHeight(plot_->minimumHeight());
  trajectoryRow->addWidget(plot_, 3);
  trajectoryRow->addWidget(lblLimits_, 2);
  return trajectory;
}

// Two kinds of signal are kept apart. textChanged, currentIndexChanged and toggled also come when
// code sets a control, and lead to a new calculation. textEdited, activated and clicked come from
// the user alone, and lead to EntriesEdited, so loading entries into the window is not reported as
// an edit.
void FrmDescent::ConnectControls() {
  // Connected on its own because KeptFields does not contain the fabric weight.
  connect(txtFabricWeight_, &QLineEdit::textChanged, this, &FrmDescent::Refresh);
  connect(txtFabricWeight_, &QLineEdit::textEdited, this, &FrmDescent::EntriesEdited);

  for (QLineEdit* field : KeptFields()) {
    connect(field, &QLineEdit::textChanged, this, &FrmDescent::Refresh);
    connect(field, &QLineEdit::textEdited, this, &FrmDescent::EntriesEdited);
  }
  connect(chkCanopyMass_, &QCheckBox::clicked, this, &FrmDescent::EntriesEdited);
  for (QComboBox* list : {cboCdArea_, cboWindProfile_, cboUnits_, cboSizeFor_, cboFabric_}) {
    connect(list, &QComboBox::activated, this, &FrmDescent::EntriesEdited);
  }
  connect(cboWindProfile_, &QComboBox::currentIndexChanged, this, &FrmDescent::Refresh);
  connect(cboFabric_, &QComboBox::currentIndexChanged, this, &FrmDescent::Refresh);
  connect(chkCanopyMass_, &QCheckBox::toggled, this, &FrmDescent::Refresh);
  // The default Cd is the default canopy's on the fabric area: asked for on
  // another area it becomes the empty field, the same drag converted.
  connect(cboCdArea_, &QComboBox::activated, this, [this] {
    // Compared as a number, so that 0.75 written another way, such as 0.750, counts as well; a
    // text that is no number equals nothing and stays. Clearing the field sends textChanged, and
    // so Refresh runs again with the empty entry.
    if (ReadNumber(txtCd_->text().toStdString(), locale_) == kDefaultCd) {
      txtCd_->clear();
    }
  });
  connect(cboCdArea_, &QComboBox::currentIndexChanged, this, &FrmDescent::Refresh);
  connect(cboUnits_, &QComboBox::currentIndexChanged, this, &FrmDescent::UnitsChanged);
  connect(cboSizeFor_, &QComboBox::currentIndexChanged, this, &FrmDescent::SizeForChanged);
  connect(cmdUseSize_, &QPushButton::clicked, this, &FrmDescent::UseSize);
  connect(cmdPattern_, &QPushButton::clicked, this, [this] {
    // The host may leave this callback empty, and calling an empty one would throw.
    if (host_.showPattern) {
      host_.showPattern();
    }
  });
  // The label's key reaches the list; a choice made there goes on to its number.
  connect(cboSizeFor_, &QComboBox::activated, this, [this] {
    txtTarget_->setFocus(Qt::OtherFocusReason);
    txtTarget_->selectAll();
  });
  connect(cmdUseCd_, &QPushButton::clicked, this, &FrmDescent::UseCd);
  connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
  for (QPushButton* button : {cmdUseSize_, cmdPattern_, cmdUseCd_, cmdClose_}) {
    button->setAutoDefault(false);
  }
  SetCancelButton(this, cmdClose_);
}

// Maps a refused entry to the field to be marked. The rate and the time to size for share one
// field. There is no default case, so a compiler can warn when a new FlightField is not handled; a
// value outside the list gives null, which matches no field in Mark.
QLineEdit* FrmDescent::FieldOf(FlightField field) const {
  switch (field) {
    case FlightField::kFabricWeight:
      return txtFabricWeight_;
    case FlightField::kLineWeight:
      return txtLineWeight_;
    case FlightField::kPayloadMass:
      return txtPayloadMass_;
    case FlightField::kCd:
      return txtCd_;
    case FlightField::kAltitude:
      return txtAltitude_;
    case FlightField::kTemperature:
      return txtTemperature_;
    case FlightField::kAirDensity:
      return txtAirDensity_;
    case FlightField::kDropHeight:
      return txtDropHeight_;
    case FlightField::kDeploySpeed:
      return txtDeploySpeed_;
    case FlightField::kCx:
      return txtCx_;
    case FlightField::kLineFactor:
      return txtLineFactor_;
    case FlightField::kDescentRate:
    case FlightField::kDescentTime:
      return txtTarget_;
    case FlightField::kMeasuredRate:
      return txtMeasuredRate_;
    case FlightField::kWindSpeed:
      return txtWindSpeed_;
    case FlightField::kWindHeight:
      return txtWindHeight_;
    case FlightField::kMaxLandingEnergy:
      return txtMaxEnergy_;
    case FlightField::kMaxDrift:
      return txtMaxDrift_;
    case FlightField::kMinTimeAloft:
      return txtMinTimeAloft_;
    case FlightField::kMaxTimeAloft:
      return txtMaxTimeAloft_;
  }
  return nullptr;
}

FlightTexts FrmDescent::Texts() const {
  return Entries().texts;
}

// The previous loading_ is restored rather than set to false, because ShowEntries changes the
// Units list while it is loading. Clearing the flag here would let Refresh run, and store, with
// the entries half filled.
void FrmDescent::UnitsChanged() {
  // Every field converted first, then one refresh on them all.
  const bool wasLoading = loading_;
  loading_ = true;
  for (UnitField* field : unitFields_) {
    field->SetSystem(Units());
  }
  loading_ = wasLoading;
  Refresh();
}

// Changing the kind may alter the field's text or its unit, so Refresh is held back until it is
// done. As in UnitsChanged, the old flag is put back because ShowEntries can cause this call.
void FrmDescent::SizeForChanged() {
  const bool wasLoading = loading_;
  loading_ = true;
  if (cboSizeFor_->currentIndex() == 0) {
    target_->SetKind(FieldKind::kSpeed, 3);
  } else {
    target_->SetKind(FieldKind::kTime, 3);
  }
  loading_ = wasLoading;
  Refresh();
}

// Any index but 1, even -1 for no choice, gives metric.
FlightUnits FrmDescent::Units() const {
  return cboUnits_->currentIndex() == 1 ? FlightUnits::kImperial : FlightUnits::kMetric;
}

QString FrmDescent::Status() const {
  return lblStatus_->text();
}

// Takes the full list of refused fields each time: a field marked earlier and not in it now gets
// its normal colour back. It searches all the line edits of the window, so a new one is covered
// without being registered here.
void FrmDescent::Mark(const std::vector<FlightField>& refused, const std::string& status) {
  std::vector<const QLineEdit*> marked;
  for (const FlightField field : refused) {
    marked.push_back(FieldOf(field));
  }
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    const bool isRefused = std::find(marked.begin(), marked.end(), edit) != marked.end();
    // The mark is remembered as a property of the field, so that a palette is set only when the
    // state changes and not at every keystroke.
    if (edit->property("refused").toBool() != isRefused) {
      edit->setProperty("refused", isRefused);
      // A default palette carries no colours of its own, so setting it gives the field back what
      // it inherits from the window and the style.
      QPalette palette;
      if (isRefused) {
        palette = edit->palette();
        palette.setColor(QPalette::Base, QColor(255, 214, 214));
      }
      edit->setPalette(palette);
    }
  }
  lblStatus_->setText(FromStd(status));
}

// Switches between a family canopy and, when empty, the generated design. The Refresh at the end
// is needed because everything on show belongs to the canopy used before.
void FrmDescent::SetCanopy(const std::optional<CanopyParameters>& canopy) {
  canopy_ = canopy;
  setWindowTitle(canopy ? tr("Descent and Size - %1")
                              .arg(QString::fromStdString(std::string(FamilyTitle(canopy->family))))
                        : tr("Descent and Size"));
  Refresh();
}

// Runs the whole window again from the entries. Every result is dropped first, then rebuilt in
// dependency order: fabric, inputs, descent, target and drop test, then the display. Nothing is
// carried over from an earlier run that a later refusal could leave on show.
void FrmDescent::Refresh() {
  if (loading_) {
    return;
  }
  // UseSize and UseCd act on whatever these hold. Emptying them before anything can be refused
  // keeps a press of a button from using the size or coefficient of earlier entries.
  descent_.reset();
  sizing_.reset();
  canopySizing_.reset();
  measuredCd_.reset();
  fabricMassG_.reset();
  const bool byRate = cboSizeFor_->currentIndex() == 0;
  // A family's canopy needs no generated design.
  const bool design = canopy_ || (host_.designComplete && host_.designComplete());
  const FlightTexts texts = Texts();
  FlightRefusal fabricRefusal;
  std::optional<double> chosenGPerM2;
  // A refusal here is only noted. It reaches the status further down, and only if the fabric's
  // mass is to be counted, so an unusable fabric weight does not stop a descent that leaves the
  // fabric out.
  const bool fabricRead = ReadFabricChoice(texts, locale_, fabricRefusal, Units(), chosenGPerM2);
  txtFabricWeight_->setEnabled(texts.fabric == kTypedFabricWeight);
  lblFabric_->clear();
  // Without the host's callback both texts are empty.
  const auto [thickness, density] =
      host_.materialTexts ? host_.materialTexts() : std::pair<std::string, std::string>();
  // A weight from the list or the typed field is shown directly. The thickness and density are
  // used only for the first choice, whose name is empty; a typed weight that was refused matches
  // neither branch and leaves the line blank.
  if (chosenGPerM2) {
    lblFabric_->setText(FromStd(FabricWeightLine(*chosenGPerM2, FabricNamed(texts.fabric),
                                                 tr("as typed").toStdString(), locale_)));
  } else if (texts.fabric.empty()) {
    const std::optional<double> t = ReadNumber(thickness, locale_);
    const std::optional<double> d = ReadNumber(density, locale_);
    // Both must read as numbers, or there is no weight to state.
    if (t && d) {
      lblFabric_->setText(FromStd(FabricWeightLine(GPerM2OfThicknessDensity(*t, *d), nullptr,
                                                   tr("from %1 cm \u00D7 %2 g/cm\u00B3")
                                                       .arg(FromStd(thickness), FromStd(density))
                                                       .toStdString(),
                                                   locale_)));
    }
  }
  if (canopy_) {
    const std::optional<double> cloth = chosenGPerM2 ? std::optional<double>(*chosenGPerM2 / 1e4)
                                        : fabricRead
                                            ? FabricMassOfArea(1, thickness, density, locale_)
                                            : std::nullopt;
    // The 0 stands for an unknown weight. It cannot pass for a real one in the calculation, since
    // counting the fabric without a known mass is refused below before descent_ is filled.
    clothGPerCm2_ = cloth.value_or(0);
    if (cloth) {
      fabricMassG_ = *cloth * BuildCanopy(*canopy_).dClothArea;
    }
  } else if (design && !DesignAreaRefusal(record_)) {
    // A design of no positive area has no fabric to weigh.
    if (chosenGPerM2) {
      // The same change of unit as for a family canopy, here on the design's own fabric area.
      fabricMassG_ = *chosenGPerM2 / 1e4 * FabricAreaCm2(record_);
    } else if (fabricRead) {
      fabricMassG_ = FabricMass(record_, thickness, density, locale_);
    }
  }
  // Written whether or not the box is checked, so the mass can be seen before deciding to count
  // it.
  chkCanopyMass_->setText(fabricMassG_
                              ? tr("Count the canopy's fabric, %1")
                                    .arg(FromStd(MassText(*fabricMassG_, Units(), locale_)))
                              : tr("Count the canopy's fabric"));

  // Every field that cannot be used is marked; the status names the first.
  std::vector<FlightField> refused;
  std::string status;
  // Only the first message is kept, so the order of the calls decides what the status says, while
  // each field named is still marked.
  const auto refuse = [&](FlightField field, const std::string& message) {
    refused.push_back(field);
    if (status.empty()) {
      status = message;
    }
  };
  // Filled by ReadFlightTexts and used again by readOptional. It is separate from fabricRefusal,
  // whose message must survive until the fabric's turn comes in the checks below.
  FlightRefusal refusal;
  const std::optional<FlightInputs> inputs = ReadFlightTexts(texts, locale_, refusal, Units());
  // The target and the drop test's rate each depend on the inputs only, not
  // on each other.
  const auto readOptional = [&](FlightField field, const UnitField& edit) {
    // An empty field is no error: it gives nothing and marks nothing. A field with text that
    // cannot be used also gives nothing, but is marked with its message.
    std::optional<double> value;
    if (!edit.Edit()->text().trimmed().isEmpty()) {
      value = ReadFlightNumber(field, edit.KeptText(), locale_, refusal, Units());
      if (!value) {
        refuse(field, refusal.message);
      }
    }
    return value;
  };
  const FlightField targetField = byRate ? FlightField::kDescentRate : FlightField::kDescentTime;
  std::optional<double> target;
  std::optional<double> measured;
  if (!design) {
    // The host's own reason, when it has one, is more exact than the general request to generate a
    // design. This text is local to the branch and hides the FlightRefusal of the same name.
    const std::string refusal = host_.designRefusal ? host_.designRefusal() : std::string();
    status = refusal.empty() ? tr(kNoDesign).toStdString() : refusal;
  } else if (txtPayloadMass_->text().trimmed().isEmpty()) {
    // An empty payload is a request and not a refusal, so the field is not coloured; a window
    // opened for the first time would otherwise start with an error.
    status = (Units() == UnitSystem::kImperial ? tr("Type the payload's mass in ounces.")
                                               : tr("Type the payload's mass in grams."))
                 .toStdString();
  } else if (!inputs) {
    refuse(refusal.field, refusal.message);
  } else if (const std::optional<std::string> flat =
                 canopy_ ? CanopyCdAreaRefusal(*canopy_, inputs->cdArea)
                         : DesignAreaRefusal(record_)) {
    // Set directly, without marking a field, as is done for the other messages here that do not go
    // through refuse.
    status = *flat;
  } else if (inputs->includeCanopyMass && !fabricRead) {
    // Checked before the missing mass below, because an unreadable choice of fabric also leaves no
    // mass, and this message names the field to correct.
    refuse(fabricRefusal.field, fabricRefusal.message);
  } else if (inputs->includeCanopyMass && !fabricMassG_) {
    status = tr("The canopy's fabric mass cannot be calculated from the results window's "
                "thickness and density: correct them there, or do not count the fabric.")
                 .toStdString();
  } else if (const std::optional<std::string> heavy =
                 inputs->includeCanopyMass ? FabricMassRefusal(*fabricMassG_, locale_)
                                           : std::nullopt) {
    status = *heavy;
  } else {
    // Kept for ShowSizing, which reads it only while descent_ is filled; after a refusal it still
    // holds the inputs of an earlier run.
    inputs_ = *inputs;
    // The mass falls back to 0 only when the fabric is not counted, since the checks above have
    // already turned away a counted fabric of unknown mass.
    descent_ = canopy_ ? CalcCanopyDescent(*canopy_, *inputs, clothGPerCm2_)
                       : CalcDescent(record_, *inputs, fabricMassG_.value_or(0));
    // Read only once the inputs are good, so a faulty target is not marked while something more
    // basic is wrong. The target comes before the measured rate, and its message is the one shown
    // if both are refused.
    target = readOptional(targetField, *target_);
    measured = readOptional(FlightField::kMeasuredRate, *measuredRate_);
  }
  // The Show methods run after a refusal too: with descent_ empty they clear their part of the
  // window.
  ShowDescent();
  const SizingNote sizing = ShowSizing(target);
  // A target that reads well can still have no solution. It is marked like a misread one, but a
  // message already in the status stays.
  if (sizing.refused) {
    refuse(targetField, sizing.text);
  }
  // Must come before the check of plausibility below, for it fills measuredCd_.
  ShowDragCoefficient(measured);
  ShowTrajectory();
  // The height a wind is measured at counts only for the power law.
  txtWindHeight_->setEnabled(cboWindProfile_->currentIndex() == 1);
  // A drop test's Cd no canopy of this kind gives.
  if (status.empty() && sizing.text.empty() && measuredCd_ && descent_) {
    // A warning alone, which marks no field. It gives way to any refusal and to any note from the
    // sizing.
    status = ImplausibleCdWarning(*measuredCd_, descent_->cdArea, descent_->areas,
                                  descent_->cdRange, locale_)
                 .value_or("");
  }
  // A note from the sizing appears when nothing else needs saying.
  Mark(refused, status.empty() ? sizing.text : status);
  // Runs even when entries were refused: StoreEntries skips the numbers it cannot use, so the last
  // good ones stay stored.
  SaveSettings();
}

// Clears all labels before the test, so that a refused input leaves them blank rather than showing
// the descent before it.
void FrmDescent::ShowDescent() {
  for (int i = 0; i < kDescentLineCount; ++i) {
    lblResults_[static_cast<std::size_t>(i)]->clear();
  }
  if (!descent_) {
    return;
  }
  // The lines are matched to the labels by position, so DescentLines must give them in the order
  // of DescentLine and no more than there are labels.
  const std::vector<ReportLine> lines = DescentLines(*descent_, Units(), locale_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    lblResults_[i]->setText(FromStd(lines[i].value));
  }
}

// Fills canopySizing_ for a family or sizing_ for a design, and returns what the status should
// say. With refused set the text is an error about the target; without it the text is a remark,
// and an empty note means there is nothing to add.
FrmDescent::SizingNote FrmDescent::ShowSizing(const std::optional<double>& target) {
  lblSizedDiameter_->clear();
  lblSizedHeight_->clear();
  lblSizedOverhang_->clear();
  // Disabled at the start and enabled again only after a size is found, so each early return
  // leaves it off.
  cmdUseSize_->setEnabled(false);
  if (!descent_ || !target) {
    return {};
  }
  const SizingTarget sizingTarget{cboSizeFor_->currentIndex() == 0
                                      ? SizingTarget::Kind::kDescentRate
                                      : SizingTarget::Kind::kDescentTime,
                                  *target};
  if (canopy_) {
    std::string message;
    canopySizing_ =
        SizeCanopyFamily(*canopy_, clothGPerCm2_, inputs_, sizingTarget, locale_, message);
    if (!canopySizing_) {
      return {message, true};
    }
    // A family is described by its nominal diameter alone; the height and overhang labels stay
    // blank as cleared above.
    lblSizedDiameter_->setText(
        FromStd(LengthCmText(canopySizing_->parameters.dNominalDiameter, Units(), locale_)));
    // Found or not, a size can be handed over only if the host has a callback for it.
    cmdUseSize_->setEnabled(static_cast<bool>(host_.useCanopySize));
    return {tr("D0 of the %1 canopy; Use This Size makes it the canopy in use.")
                .arg(QString::fromStdString(std::string(FamilyTitle(canopy_->family))))
                .toStdString(),
            false};
  }
  // A design of exactly 1,000,000 steps is still generated for the sizing; one of 2,000,000 has
  // its proportions scaled instead. The choice is made anew each time, as the record may have
  // changed.
  const bool generated = ProfileSteps(record_) <= kLiveSizingSteps;
  const GenerateSized generate = generated ? EngineGenerator(record_, host_.algorithmIndex())
                                           : ScaledGenerator(record_, host_.algorithmIndex());
  std::string message;
  sizing_ = SizeCanopy(record_, fabricMassG_.value_or(0), inputs_, sizingTarget, generate, locale_,
                       sized_, message);
  if (!sizing_) {
    return {message, true};
  }
  lblSizedDiameter_->setText(FromStd(LengthCmText(sizing_->diameterCm, Units(), locale_)));
  lblSizedHeight_->setText(FromStd(LengthCmText(sizing_->heightCm, Units(), locale_)));
  lblSizedOverhang_->setText(FromStd(LengthCmText(sizing_->overhangCm, Units(), locale_)));
  cmdUseSize_->setEnabled(true);
  // Said only for a scaled size, to explain that the button will take longer than the figures did.
  if (!generated) {
    return {tr("Sized from this design's proportions without generating it, whose runs take "
               "long.  Use This Size generates it.")
                .toStdString(),
            false};
  }
  return {};
}

// Works the drag coefficient back from the measured rate. It is taken on the same area as the
// descent, so UseCd can put it into the Cd field without touching the list beside it.
void FrmDescent::ShowDragCoefficient(const std::optional<double>& measured) {
  lblMeasuredCd_->clear();
  cmdUseCd_->setEnabled(false);
  if (!descent_ || !measured) {
    return;
  }
  measuredCd_ = MeasuredCd(*descent_, descent_->cdArea, *measured);
  lblMeasuredCd_->setText(FromStd(CdText(*measuredCd_, descent_->cdArea, locale_)));
  const FlightRange& cdRange = RangeOf(FlightField::kCd);
  // The limits are those of the Cd field, both ends included. A coefficient outside them is still
  // shown, but cannot be carried over into a field that would refuse it.
  cmdUseCd_->setEnabled(*measuredCd_ >= cdRange.min && *measuredCd_ <= cdRange.max);
}

void FrmDescent::ShowTrajectory() {
  if (!descent_) {
    plot_->Clear();
    lblLimits_->clear();
    return;
  }
  plot_->ShowDescent(*descent_, Units(), locale_);
  std::string limits;
  for (const ReportLine& line : LimitLines(*descent_, Units(), locale_)) {
    // The line break goes before each line but the first, so the text neither starts nor ends with
    // an empty line.
    limits += (limits.empty() ? "" : "\n") + line.label + ": " + line.value;
  }
  lblLimits_->setText(limits.empty() ? tr("No limits given.") : FromStd(limits));
}

// Hands the size found by the last Refresh to the host, by the path that fits the canopy in use.
// The size is copied first in both branches: a Refresh caused by the host's callback empties the
// optional it came from while the callback may still be reading it.
void FrmDescent::UseSize() {
  if (canopy_) {
    if (canopySizing_ && host_.useCanopySize) {
      const CanopyParameters sized = canopySizing_->parameters;
      host_.useCanopySize(sized);
    }
    return;
  }
  if (sizing_ && host_.useSize) {
    // The host's Generate hides this window and refreshes it afterwards.
    const Sizing sizing = *sizing_;
    host_.useSize(sizing);
  }
}

void FrmDescent::UseCd() {
  if (measuredCd_) {
    // The text is complete before setText is called. That call sends textChanged, so Refresh runs
    // inside it and works out measuredCd_ again; the old value must not be relied on after this
    // line.
    txtCd_->setText(FromStd(NumberText(CdFigure(*measuredCd_), locale_)));
    // Not typed, but an entry changed all the same.
    emit EntriesEdited();
  }
}

// The event comes both when the window gains and when it loses the focus, and only the gain needs
// new results. The Refresh also picks up a design generated or changed while another window was in
// front.
void FrmDescent::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The results window's thickness and density may have changed meanwhile.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    Refresh();
  }
}

namespace {

// The window's settings, by the design file's members (in its flight group)
// whose keys the entries table gives: the entries kept in the order of
// KeptFields, with the range each must be in to be kept (a number is kept as
// a number, so that it reads back in another locale), then the choices.
struct KeptEntry {
  // member gives the settings key and field the range. With mayBeEmpty an emptied field is stored
  // as empty; without it the number stored before is kept.
  const char* member;
  FlightField field;
  bool mayBeEmpty;
};
// Rows are matched by index with KeptFields and KeptTexts: at index 9, descent_rate, txtTarget_
// and entries.target belong together. A new entry must go in at the same place in all three, with
// their size of 18 raised; a row too few here would be read past the end of this table.
const KeptEntry kKept[] = {
    {"payload_mass", FlightField::kPayloadMass, true},
    {"cd", FlightField::kCd, true},
    {"altitude", FlightField::kAltitude, false},
    {"temperature", FlightField::kTemperature, true},
    {"air_density", FlightField::kAirDensity, true},
    {"drop_height", FlightField::kDropHeight, false},
    {"deploy_speed", FlightField::kDeploySpeed, true},
    {"cx", FlightField::kCx, false},
    {"line_factor", FlightField::kLineFactor, false},
    // The rate or the time to size for, under one key.
    {"descent_rate", FlightField::kDescentRate, true},
    {"measured_rate", FlightField::kMeasuredRate, true},
    {"wind_speed", FlightField::kWindSpeed, false},
    {"wind_height", FlightField::kWindHeight, false},
    {"max_energy", FlightField::kMaxLandingEnergy, true},
    {"max_drift", FlightField::kMaxDrift, true},
    {"min_time_aloft", FlightField::kMinTimeAloft, true},
    {"max_time_aloft", FlightField::kMaxTimeAloft, true},
    {"line_weight", FlightField::kLineWeight, true},
};

QString KeyOf(const char* member) {
  return ProgramSettings::KeyOf(kFlightGroup, member);
}

struct DescentKeys {
  QString countCanopyMass = KeyOf("canopy_mass");
  QString fabric = KeyOf("fabric");
  QString fabricWeight = KeyOf("fabric_weight");
  QString cdArea = KeyOf("cd_area");
  QString windProfile = KeyOf("wind_profile");
  QString units = KeyOf("units");
  QString sizeFor = KeyOf("size_for");
};

// Built at the first call and kept for the life of the program. Waiting until then avoids asking
// for keys while other files' static data may not be initialised yet.
const DescentKeys& Keys() {
  static const DescentKeys keys;
  return keys;
}

}  // namespace

// Null is an ordinary answer, for a field that has no unit; Entries and ShowEntries then use the
// text directly.
UnitField* FrmDescent::UnitFieldOf(const QLineEdit* edit) const {
  for (UnitField* field : unitFields_) {
    if (field->Edit() == edit) {
      return field;
    }
  }
  return nullptr;
}

// The order is that of kKept and KeptTexts. The fabric weight is not among them and is connected,
// read and stored separately.
std::array<QLineEdit*, 18> FrmDescent::KeptFields() const {
  return {txtPayloadMass_,  txtCd_,           txtAltitude_,   txtTemperature_, txtAirDensity_,
          txtDropHeight_,   txtDeploySpeed_,  txtCx_,         txtLineFactor_,  txtTarget_,
          txtMeasuredRate_, txtWindSpeed_,    txtWindHeight_, txtMaxEnergy_,   txtMaxDrift_,
          txtMinTimeAloft_, txtMaxTimeAloft_, txtLineWeight_};
}

namespace {

// The entries' texts in the order of KeptFields.
std::array<std::string*, 18> KeptTexts(FlightEntries& entries) {
  // The pointers reach into the caller's object and are valid only while it exists. Writing
  // through one changes that object, which is how Entries and StoredEntries fill it.
  FlightTexts& t = entries.texts;
  return {
      &t.payloadMass,        &t.cd,           &t.altitude,   &t.temperature,      &t.airDensity,
      &t.dropHeight,         &t.deploySpeed,  &t.cx,         &t.lineFactor,       &entries.target,
      &entries.measuredRate, &t.windSpeed,    &t.windHeight, &t.maxLandingEnergy, &t.maxDrift,
      &t.minTimeAloft,       &t.maxTimeAloft, &t.lineWeight};
}

}  // namespace

// Collects the window's state without judging it: texts that cannot be read are included as they
// are, and the refusing is left to Refresh.
FlightEntries FrmDescent::Entries() const {
  FlightEntries entries;
  const std::array<QLineEdit*, 18> fields = KeptFields();
  const std::array<std::string*, 18> texts = KeptTexts(entries);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const UnitField* unit = UnitFieldOf(fields[i]);
    *texts[i] = unit != nullptr ? unit->KeptText() : fields[i]->text().toStdString();
  }
  entries.texts.includeCanopyMass = chkCanopyMass_->isChecked();
  // Undoes the numbering of the list: 0 or no choice gives an empty name, 1 the typed weight, and
  // index 4 the named fabric at 4 - 2 = 2.
  const int fabric = cboFabric_->currentIndex();
  entries.texts.fabric = fabric <= 0   ? ""
                         : fabric == 1 ? kTypedFabricWeight
                                       : NamedFabrics()[static_cast<std::size_t>(fabric - 2)].name;
  entries.texts.fabricWeight = fabricWeight_->KeptText();
  entries.texts.cdArea = cboCdArea_->currentIndex() == 1 ? CdArea::kOpening : CdArea::kFabric;
  entries.texts.windProfile =
      cboWindProfile_->currentIndex() == 1 ? WindProfile::kPowerLaw : WindProfile::kUniform;
  // These words are also the ones stored in the settings, and StoredEntries and ShowEntries
  // compare with them.
  entries.units = cboUnits_->currentIndex() == 1 ? "imperial" : "metric";
  entries.sizeFor = cboSizeFor_->currentIndex() == 1 ? "time" : "rate";
  return entries;
}

// Fills the controls and calculates nothing: loading_ stops each Refresh their signals ask for,
// and the caller must call Refresh afterwards. The flag ends as false whatever it was before, so
// this must not be called from inside another load.
void FrmDescent::ShowEntries(const FlightEntries& shown) {
  loading_ = true;
  // A copy, because KeptTexts needs an object it may point into for writing.
  FlightEntries entries = shown;
  const std::array<QLineEdit*, 18> fields = KeptFields();
  const std::array<std::string*, 18> texts = KeptTexts(entries);
  // The units and the target's kind first, so that each value is shown in
  // the unit it is read in.
  cboUnits_->setCurrentIndex(entries.units == "imperial" ? 1 : 0);
  cboSizeFor_->setCurrentIndex(entries.sizeFor == "time" ? 1 : 0);
  // Done even though the list's signal does the same, for an index that was already right sends no
  // signal.
  for (UnitField* field : unitFields_) {
    field->SetSystem(Units());
  }
  target_->SetKind(entries.sizeFor == "time" ? FieldKind::kTime : FieldKind::kSpeed, 3);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (UnitField* unit = UnitFieldOf(fields[i])) {
      unit->SetKeptText(*texts[i]);
    } else {
      fields[i]->setText(FromStd(*texts[i]));
    }
  }
  chkCanopyMass_->setChecked(entries.texts.includeCanopyMass);
  // A name found in neither place falls back to 0, thickness times density. A named fabric takes
  // its position plus 2, so the first one is item 2.
  int fabric = entries.texts.fabric == kTypedFabricWeight ? 1 : 0;
  for (std::size_t i = 0; i < NamedFabrics().size(); ++i) {
    if (entries.texts.fabric == NamedFabrics()[i].name) {
      fabric = static_cast<int>(i) + 2;
    }
  }
  cboFabric_->setCurrentIndex(fabric);
  fabricWeight_->SetKeptText(entries.texts.fabricWeight);
  cboCdArea_->setCurrentIndex(entries.texts.cdArea == CdArea::kOpening ? 1 : 0);
  cboWindProfile_->setCurrentIndex(entries.texts.windProfile == WindProfile::kPowerLaw ? 1 : 0);
  loading_ = false;
}

// One Refresh for the whole set. It also stores the entries, so what is set here replaces the
// settings of the last session.
void FrmDescent::SetEntries(const FlightEntries& entries) {
  ShowEntries(entries);
  Refresh();
}

// Uses no member of the window, so the entries can be read without one. It starts from the
// defaults and replaces just what the settings hold in a usable form.
FlightEntries FrmDescent::StoredEntries(const NumberLocale& locale) {
  ProgramSettings settings;
  FlightEntries entries;
  entries.texts = DefaultFlightTexts(locale);
  const std::array<std::string*, 18> texts = KeptTexts(entries);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Three cases follow. A number replaces the default, a stored empty text clears it, and a
    // missing or unreadable value leaves it. isValid tells a missing key from an emptied field, as
    // both give an empty string.
    const QVariant kept = settings.value(KeyOf(kKept[i].member));
    bool ok = false;
    const double value = kept.toDouble(&ok);
    if (ok) {
      *texts[i] = ShortestNumberText(value, locale);
    } else if (kept.isValid() && kept.toString().isEmpty()) {
      texts[i]->clear();
    }
  }
  // Without a stored choice the fabric is counted.
  entries.texts.includeCanopyMass = settings.value(Keys().countCanopyMass, true).toBool();
  entries.texts.fabric = settings.value(Keys().fabric).toString().toStdString();
  // A stored name that is no longer among the fabrics is dropped, which selects thickness times
  // density instead of a choice the list cannot show.
  if (entries.texts.fabric != kTypedFabricWeight && !FabricNamed(entries.texts.fabric)) {
    entries.texts.fabric.clear();
  }
  bool weighed = false;
  // Read whatever fabric is chosen, so the typed weight is there again when the user goes back to
  // it.
  const double weight = settings.value(Keys().fabricWeight).toDouble(&weighed);
  if (weighed) {
    entries.texts.fabricWeight = ShortestNumberText(weight, locale);
  }
  // Any other word, or none, means the fabric area; the wind profile, the units and the sizing
  // choice fall back in the same way.
  entries.texts.cdArea = settings.value(Keys().cdArea).toString() == QLatin1String("opening")
                             ? CdArea::kOpening
                             : CdArea::kFabric;
  entries.texts.windProfile =
      settings.value(Keys().windProfile).toString() == QLatin1String("power")
          ? WindProfile::kPowerLaw
          : WindProfile::kUniform;
  entries.units =
      settings.value(Keys().units).toString() == QLatin1String("imperial") ? "imperial" : "metric";
  entries.sizeFor =
      settings.value(Keys().sizeFor).toString() == QLatin1String("time") ? "time" : "rate";
  return entries;
}

// The counterpart of StoredEntries. Each number is checked by itself, so one bad entry does not
// keep the others from being stored, and for that one the settings keep their last good value.
void FrmDescent::StoreEntries(const FlightEntries& stored, const NumberLocale& locale) {
  ProgramSettings settings;
  FlightEntries entries = stored;
  const std::array<std::string*, 18> texts = KeptTexts(entries);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString key = KeyOf(kKept[i].member);
    // The target has a single key for both its meanings, but each has its own range: while sizing
    // for a time it must be checked as a time, not as the rate named in kKept.
    const FlightField field = texts[i] == &entries.target && entries.sizeFor == "time"
                                  ? FlightField::kDescentTime
                                  : kKept[i].field;
    FlightRefusal refused;
    // Spaces alone count as empty.
    if (QString::fromStdString(*texts[i]).trimmed().isEmpty()) {
      if (kKept[i].mayBeEmpty) {
        // An empty text is written and the key is not removed, so that StoredEntries clears the
        // field rather than giving it the default. For an entry that may not be empty, such as the
        // altitude, nothing is written and the earlier number returns at the next start.
        settings.setValue(key, QString());
      }
    } else if (const std::optional<double> value =
                   ReadFlightNumber(field, *texts[i], locale, refused)) {
      settings.setValue(key, *value);
    }
  }
  settings.setValue(Keys().countCanopyMass, entries.texts.includeCanopyMass);
  settings.setValue(Keys().fabric, QString::fromStdString(entries.texts.fabric));
  FlightRefusal unweighed;
  // An empty or unusable weight leaves the stored one alone. The refusal is not shown here, since
  // Refresh has its own way of reporting it.
  if (const std::optional<double> weight = ReadFlightNumber(
          FlightField::kFabricWeight, entries.texts.fabricWeight, locale, unweighed)) {
    settings.setValue(Keys().fabricWeight, *weight);
  }
  settings.setValue(Keys().cdArea, entries.texts.cdArea == CdArea::kOpening
                                       ? QStringLiteral("opening")
                                       : QStringLiteral("fabric"));
  // StoredEntries looks for the word \"power\", so the name written for the power law has to be
  // that one.
  settings.setValue(Keys().windProfile,
                    QString::fromLatin1(WindProfileName(entries.texts.windProfile)));
  settings.setValue(Keys().units, QString::fromStdString(entries.units));
  settings.setValue(Keys().sizeFor, QString::fromStdString(entries.sizeFor));
}

// Leaves the calculation to the caller, as ShowEntries does.
void FrmDescent::LoadSettings() {
  ShowEntries(StoredEntries(locale_));
}

void FrmDescent::SaveSettings() const {
  StoreEntries(Entries(), locale_);
}
