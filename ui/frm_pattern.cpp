#include "ui/frm_pattern.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <utility>

#include "design/number_reading.h"
#include "design/number_text.h"
#include "design_file/design_file.h"
#include "entries/entry_table.h"
#include "pattern_files/layout_files.h"
#include "pattern_files/pattern_texts.h"
#include "ui/fabric_layout_view.h"
#include "ui/pattern_preview.h"
#include "ui/printing.h"
#include "ui/program_settings.h"
#include "ui/tooltips.h"
#include "ui/unit_field.h"

namespace {

// The window's settings, by the design file's members whose keys the
// entries table gives. The allowances are kept as the numbers they were read
// as, so that another locale reads them back.
struct KeptAllowance {
  const char* member;  // in the file's pattern group
  std::string PatternTexts::*text;
  double PatternOptions::*value;
};
constexpr KeptAllowance kKeptAllowances[] = {
    {"seam_allowance", &PatternTexts::seamAllowance, &PatternOptions::dSeamAllowance},
    {"hem_allowance", &PatternTexts::hemAllowance, &PatternOptions::dHemAllowance},
    {"vent_diameter", &PatternTexts::ventDiameter, &PatternOptions::dVentDiameter},
    {"vent_allowance", &PatternTexts::ventAllowance, &PatternOptions::dVentAllowance}};
struct PatternKeys {
  QString paper = ProgramSettings::KeyOf(kPatternGroup, "paper");
  QString units = ProgramSettings::KeyOf(kPatternGroup, "units");
  QString rollWidthCm = ProgramSettings::KeyOf(kFabricGroup, "roll_width");
  // The roll width in millimetres, which an older profile keeps alone.
  QString rollWidthMm = QStringLiteral("pattern/rollWidthMm");
  QString gap = ProgramSettings::KeyOf(kFabricGroup, "gap");
  QString grain = ProgramSettings::KeyOf(kFabricGroup, "grain");
};

const PatternKeys& Keys() {
  static const PatternKeys keys;
  return keys;
}

QString AllowanceKey(const KeptAllowance& kept) {
  return ProgramSettings::KeyOf(kPatternGroup, kept.member);
}

// The locale that decides the paper, as the command line reads it from the
// environment; where none is named there (Windows), the user's.
std::string PaperLocaleName() {
  return PaperLocaleFromEnvironment().value_or(QLocale::system().name().toStdString());
}

// QString::number writes a point whatever the system locale is, so replacing the point is enough
// to localize the text: 30.5 with one decimal becomes "30,5" where the separator is a comma. No
// thousands separators are written, so nothing else in the text can be mistaken for the decimal
// point.
QString Decimal(double value, int decimals, const NumberLocale& locale) {
  QString text = QString::number(value, 'f', decimals);
  text.replace(QLatin1Char('.'), QString::fromStdString(locale.decimalSeparator));
  return text;
}

// The printer's page size for a paper kind (not Single).
QPageSize PageSizeOf(PaperKind kind) {
  const PaperSize size = PaperSizeOf(kind);
  // Goes from millimetres to one of Qt's standard sizes, so that the printer is asked for a paper
  // it knows by name rather than a custom one. The fuzzy match tolerates small rounding
  // differences; 210 by 297 gives A4.
  return QPageSize(QPageSize::id(QSizeF(size.widthMm, size.heightMm), QPageSize::Millimeter,
                                 QPageSize::FuzzyMatch));
}

// With no printer installed the answer comes back before any dialog is made, so the caller can
// explain it instead of treating it as a cancel. On acceptance the choices (paper, range, file
// output) are left in the printer object, which the caller reads afterwards.
PrintAnswer AskPrinterWithDialog(QWidget* parent, QPrinter& printer, int lastPage) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    return PrintAnswer::kNoPrinter;
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  // Page numbers in the dialog start at 1, while the tiles are counted from 0; Print makes the
  // conversion.
  dialog.setMinMax(1, lastPage);
  return dialog.exec() == QDialog::Accepted ? PrintAnswer::kPrint : PrintAnswer::kCancel;
}

const char* const kSaveFilters = "PDF (*.pdf);;SVG (*.svg);;DXF (*.dxf)";
// The pattern's filters also offer the files for a cutter.
const char* const kCutterFilters = QT_TRANSLATE_NOOP(
    "FrmPattern",
    ";;SVG for a laser or vinyl cutter (*.svg);;DXF for a laser or vinyl cutter (*.dxf)");

QString AskPathWithDialog(QWidget* parent, const QString& suggested, const QString& title,
                          const QString& filterList, QString* chosen = nullptr) {
  const QStringList filters = filterList.split(QStringLiteral(";;"));
  QString filter = filters.front();
  for (const QString& f : filters) {
    // The first filter of the suggested name's extension.
    if (filter == filters.front() &&
        f.contains(QLatin1Char('.') + QFileInfo(suggested).suffix().toLower())) {
      filter = f;
    }
  }
  QString path = AskSaveFileName(parent, title, suggested, filterList, &filter);
  // A name typed without an extension takes the chosen filter's.
  if (!path.isEmpty() && !PatternFormatFor(path.toStdString())) {
    const int star = filter.indexOf(QStringLiteral("*."));
    path += filter.mid(star + 1, 4);
  }
  if (chosen != nullptr) {
    *chosen = filter;
  }
  return path;
}

QString AskSavePathWithDialog(QWidget* parent, const QString& suggested) {
  return AskPathWithDialog(parent, suggested,
                           QCoreApplication::translate("FrmPattern", "Save Cutting Pattern"),
                           QString::fromLatin1(kSaveFilters));
}

PatternDialogs::SaveChoice AskPatternSaveWithDialog(QWidget* parent, const QString& suggested) {
  QString filter;
  PatternDialogs::SaveChoice choice;
  const QString cutterFilters = QCoreApplication::translate("FrmPattern", kCutterFilters);
  choice.path = AskPathWithDialog(parent, suggested,
                                  QCoreApplication::translate("FrmPattern", "Save Cutting Pattern"),
                                  QString::fromLatin1(kSaveFilters) + cutterFilters, &filter);
  if (cutterFilters.contains(filter)) {
    choice.profile = PatternProfile::Cutter;
  }
  return choice;
}

QString AskLayoutPathWithDialog(QWidget* parent, const QString& suggested) {
  return AskPathWithDialog(parent, suggested,
                           QCoreApplication::translate("FrmPattern", "Save Fabric Layout"),
                           QString::fromLatin1(kSaveFilters));
}

// The grains in the order the window lists them.
constexpr std::array<FabricGrain, 3> kGrains = {FabricGrain::Along, FabricGrain::Across,
                                                FabricGrain::Bias};

// The grain the list shows.
FabricGrain GrainOf(const QComboBox& list) {
  return kGrains[static_cast<std::size_t>(std::clamp(list.currentIndex(), 0, 2))];
}

}  // namespace

PatternDialogs StandardPatternDialogs() {
  return {AskPrinterWithDialog, AskSavePathWithDialog, AskLayoutPathWithDialog,
          AskPatternSaveWithDialog};
}

// A layout made on a thread of its own; the window reads its result once the
// thread has finished.
struct FrmPattern::LayoutJob {
  std::atomic<bool> cancel = false;
  std::atomic<int> permille = 0;
  std::optional<FabricLayout> result;  // nothing when cancelled
  QThread* thread = nullptr;
  bool shown = false;  // the window's thread only
};

// The pattern built, or only tiled, on a thread of its own, read as the layout's is.
struct FrmPattern::PatternJob {
  std::atomic<bool> cancel = false;
  QThread* thread = nullptr;
  bool shown = false;
  bool build = false;  // built afresh, not only tiled for another paper
  bool storeGrain = false;
  std::shared_ptr<const GorePattern> pattern;  // the one built, or the one tiled
  std::optional<PatternTiling> tiling;         // nothing when the paper is refused
  PaperKind paper = PaperKind::A4;             // the paper tiled for last
  std::vector<std::string> messages;           // the refusals, shown on the window's thread
};

namespace {

// Takes a finished job off the running ones, its thread to be deleted; true
// when it is the one whose result is wanted, which is then forgotten.
template <typename Job>
bool TakeFinished(const std::shared_ptr<Job>& job, std::shared_ptr<Job>& wanted,
                  std::vector<std::shared_ptr<Job>>& running) {
  if (job->shown) {
    return false;
  }
  job->shown = true;
  job->thread->wait();
  job->thread->deleteLater();
  std::erase(running, job);
  if (job != wanted) {
    return false;  // stopped for newer entries
  }
  wanted.reset();
  return true;
}

// Patterns of this many points are built and tiled in a few milliseconds
// (the default design's in about 1 ms, 32767 points in about half a
// second, in a Release build): they are waited for, as the small layouts are.
constexpr int kSmallPatternPoints = 400;

// A layout (or a pattern) done within this of the entries' reading is shown
// at once, as if made on the window's thread; a longer one shows its progress
// and a Cancel button meanwhile (the pattern, that it is being made). Well under the 50 ms in which
// the window answers a key.
constexpr int kQuickLayoutMs = 5;
// Layouts this small take well under 50 ms (the default design's 8 gores of
// 20 vertices about 20 ms in a Release build).
constexpr int kSmallLayoutPieces = 12;
constexpr std::size_t kSmallLayoutVertices = 400;

}  // namespace

FrmPattern::FrmPattern(const DesignRecord& record, AlgorithmCaption algorithmCaption,
                       NumberLocale locale, ShowMessage showMessage, PatternDialogs dialogs,
                       QWidget* owner)
    : QWidget(owner, Qt::Window),
      record_(record),
      algorithmCaption_(std::move(algorithmCaption)),
      locale_(std::move(locale)),
      showMessage_(std::move(showMessage)),
      dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("frmPattern"));
  setWindowTitle(tr("Cutting Pattern"));
  PlaceBesideTheOthers(this);
  QGroupBox* allowances = MakeAllowances();
  QGroupBox* paper = MakePaperGroup();
  QGroupBox* fabric = MakeFabricGroup();
  MakeButtonsAndPreview();
  LayOutControls(allowances, paper, fabric);
  // Lengths in cm or in (fractions of an inch too), the gap in mm or in.
  const auto unitField = [&](QLineEdit* edit, const char* unit, FieldKind kind) {
    auto field = std::make_unique<UnitField>(edit, findChild<QLabel*>(QString::fromLatin1(unit)),
                                             kind, locale_, 3, true);
    unitFields_.push_back(field.get());
    return field;
  };
  seamAllowance_ = unitField(txtSeamAllowance_, "lblSeamAllowance2", FieldKind::kCanopyLength);
  hemAllowance_ = unitField(txtHemAllowance_, "lblHemAllowance2", FieldKind::kCanopyLength);
  ventDiameter_ = unitField(txtVentDiameter_, "lblVentDiameter2", FieldKind::kCanopyLength);
  ventAllowance_ = unitField(txtVentAllowance_, "lblVentAllowance2", FieldKind::kCanopyLength);
  rollWidth_ = unitField(txtRollWidth_, "lblRollWidth2", FieldKind::kCanopyLength);
  gap_ = unitField(txtGap_, "lblGap2", FieldKind::kGap);
  Connect();
  txtSeamAllowance_->setFocus();
  LoadSettings();
  KeepFieldsWhole(this);
  AddTooltips(this, locale_);
  resize(980, 640);
}

FrmPattern::~FrmPattern() {
  for (const std::shared_ptr<LayoutJob>& job : runningJobs_) {
    job->cancel = true;
  }
  for (const std::shared_ptr<PatternJob>& job : runningPatternJobs_) {
    job->cancel = true;
  }
  // Their finished signals no longer reach this window: the threads go here.
  for (const std::shared_ptr<LayoutJob>& job : runningJobs_) {
    job->thread->wait();
    delete job->thread;
  }
  for (const std::shared_ptr<PatternJob>& job : runningPatternJobs_) {
    job->thread->wait();
    delete job->thread;
  }
}

QGroupBox* FrmPattern::MakeAllowances() {
  auto* allowances = new QGroupBox(tr("Allowances"), this);
  allowances->setObjectName(QStringLiteral("fraAllowances"));
  auto* grid = new QGridLayout(allowances);
  const auto entry = [&](int row, const char* name, const QString& caption) {
    auto* field = new QLineEdit(allowances);
    field->setObjectName(QString::fromLatin1("txt") + QString::fromLatin1(name));
    auto* label = new QLabel(caption, allowances);
    label->setObjectName(QString::fromLatin1("lbl") + QString::fromLatin1(name) + QLatin1Char('1'));
    label->setBuddy(field);
    auto* unit = new QLabel(tr("cm"), allowances);
    unit->setObjectName(QString::fromLatin1("lbl") + QString::fromLatin1(name) + QLatin1Char('2'));
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(unit, row, 2);
    field->installEventFilter(this);
    return field;
  };
  txtSeamAllowance_ = entry(0, "SeamAllowance", tr("S&eam allowance (sides):"));
  txtHemAllowance_ = entry(1, "HemAllowance", tr("&Hem allowance (bottom):"));
  txtVentDiameter_ = entry(2, "VentDiameter", tr("&Vent diameter (0 = none):"));
  txtVentAllowance_ = entry(3, "VentAllowance", tr("Ven&t allowance (top):"));
  grid->setColumnStretch(1, 1);
  return allowances;
}

QGroupBox* FrmPattern::MakePaperGroup() {
  auto* paper = new QGroupBox(tr("Paper"), this);
  paper->setObjectName(QStringLiteral("fraPaper"));
  auto* form = new QFormLayout(paper);
  cboPaper_ = new QComboBox(paper);
  cboPaper_->setObjectName(QStringLiteral("cboPaper"));
  for (const PaperSpec& item : kPapers) {
    cboPaper_->addItem(QString::fromLatin1(item.caption));
  }
  cboUnits_ = new QComboBox(paper);
  cboUnits_->setObjectName(QStringLiteral("cboUnits"));
  for (const PatternUnitsSpec& units : kPatternUnits) {
    cboUnits_->addItem(QString::fromLatin1(units.labelUnit));
  }
  auto* lblPaper = new QLabel(tr("Pape&r:"), paper);
  lblPaper->setObjectName(QStringLiteral("lblPaper"));
  lblPaper->setBuddy(cboPaper_);
  auto* lblUnits = new QLabel(tr("&Units:"), paper);
  lblUnits->setObjectName(QStringLiteral("lblUnits"));
  lblUnits->setBuddy(cboUnits_);
  form->addRow(lblPaper, cboPaper_);
  form->addRow(lblUnits, cboUnits_);
  return paper;
}

QGroupBox* FrmPattern::MakeFabricGroup() {
  auto* fabric = new QGroupBox(tr("Fabric"), this);
  fabric->setObjectName(QStringLiteral("fraFabric"));
  auto* grid = new QGridLayout(fabric);
  const auto label = [&](const char* name, const QString& caption, QWidget* buddy) {
    auto* l = new QLabel(caption, fabric);
    l->setObjectName(QString::fromLatin1(name));
    l->setBuddy(buddy);
    return l;
  };
  txtRollWidth_ = new QLineEdit(fabric);
  txtRollWidth_->setObjectName(QStringLiteral("txtRollWidth"));
  lblRollWidthUnit_ = new QLabel(tr("cm"), fabric);
  lblRollWidthUnit_->setObjectName(QStringLiteral("lblRollWidth2"));
  cboGrain_ = new QComboBox(fabric);
  cboGrain_->setObjectName(QStringLiteral("cboGrain"));
  cboGrain_->addItems({tr("Along the roll"), tr("Across the roll"), tr("On the bias")});
  txtGap_ = new QLineEdit(fabric);
  txtGap_->setObjectName(QStringLiteral("txtGap"));
  auto* gapUnit = new QLabel(tr("mm"), fabric);
  gapUnit->setObjectName(QStringLiteral("lblGap2"));
  grid->addWidget(label("lblRollWidth1", tr("Roll &width:"), txtRollWidth_), 0, 0);
  grid->addWidget(txtRollWidth_, 0, 1);
  grid->addWidget(lblRollWidthUnit_, 0, 2);
  grid->addWidget(label("lblGrain", tr("Gra&in:"), cboGrain_), 1, 0);
  grid->addWidget(cboGrain_, 1, 1, 1, 2);
  grid->addWidget(label("lblGap1", tr("&Gap:"), txtGap_), 2, 0);
  grid->addWidget(txtGap_, 2, 1);
  grid->addWidget(gapUnit, 2, 2);
  // The length to buy where the roll width is typed, not only on its tab.
  lblFabricBuy_ = new QLabel(fabric);
  lblFabricBuy_->setObjectName(QStringLiteral("lblFabricBuy"));
  lblFabricBuy_->setTextFormat(Qt::PlainText);
  lblFabricBuy_->setWordWrap(true);
  // Reached with Tab and copied with Ctrl+C, for a shopping list.
  lblFabricBuy_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  lblFabricBuy_->setFocusPolicy(Qt::StrongFocus);
  grid->addWidget(lblFabricBuy_, 3, 0, 1, 3);
  grid->setColumnStretch(1, 1);
  txtRollWidth_->installEventFilter(this);
  txtGap_->installEventFilter(this);
  return fabric;
}

void FrmPattern::MakeButtonsAndPreview() {
  const auto button = [this](const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
  };
  cmdPrint_ = button("cmdPrint", tr("&Print..."));
  cmdSave_ = button("cmdSave", tr("&Save..."));
  cmdSaveLayout_ = button("cmdSaveLayout", tr("Save &Layout..."));
  cmdDescent_ = button("cmdDescent", tr("&Descent and Size..."));
  cmdClose_ = button("cmdClose", tr("&Close"));
  lblStatus_ = new QLabel(tr(kActualSizeMessage), this);
  lblStatus_->setObjectName(QStringLiteral("lblStatus"));
  lblStatus_->setTextFormat(Qt::PlainText);
  lblStatus_->setWordWrap(true);
  picPreview_ = new PatternPreview(this);
  lblSummary_ = new QLabel(this);
  lblSummary_->setObjectName(QStringLiteral("lblSummary"));
  lblSummary_->setTextFormat(Qt::PlainText);
  // A long line wraps rather than squeezing the entries beside the view.
  lblSummary_->setWordWrap(true);
  lblZoomHint_ =
      new QLabel(tr("The sheets are too small here to show their lines: zoom in with the mouse "
                    "wheel."),
                 this);
  lblZoomHint_->setObjectName(QStringLiteral("lblZoomHint"));
  lblZoomHint_->setWordWrap(true);
  lblZoomHint_->hide();
  lblSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cmdFit_ = button("cmdFit", tr("&Fit to Window"));
  picFabricLayout_ = new FabricLayoutView(this);
  prgLayout_ = new QProgressBar(this);
  prgLayout_->setObjectName(QStringLiteral("prgLayout"));
  prgLayout_->setRange(0, 1000);
  prgLayout_->setTextVisible(false);
  prgLayout_->hide();
  cmdCancelLayout_ = button("cmdCancelLayout", tr("Cancel"));
  cmdCancelLayout_->hide();
  layoutTicker_ = new QTimer(this);
  layoutTicker_->setInterval(100);
  lblFabricSummary_ = new QLabel(this);
  lblFabricSummary_->setObjectName(QStringLiteral("lblFabricSummary"));
  lblFabricSummary_->setTextFormat(Qt::PlainText);
  lblFabricSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  tabViews_ = new QTabWidget(this);
  tabViews_->setObjectName(QStringLiteral("tabViews"));
}

void FrmPattern::LayOutControls(QGroupBox* allowances, QGroupBox* paper, QGroupBox* fabric) {
  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdPrint_);
  buttons->addWidget(cmdSave_);
  buttons->addWidget(cmdSaveLayout_);
  buttons->addWidget(lblStatus_);
  buttons->addWidget(cmdDescent_);
  buttons->addStretch(1);
  buttons->addWidget(cmdClose_);
  auto* side = new QVBoxLayout;
  side->addWidget(allowances);
  side->addWidget(paper);
  side->addWidget(fabric);
  side->addLayout(buttons, 1);
  auto* under = new QHBoxLayout;
  under->addWidget(lblSummary_, 1);
  under->addWidget(cmdFit_);
  // The pages and the fabric layout, one view each.
  auto* pages = new QWidget(tabViews_);
  auto* view = new QVBoxLayout(pages);
  view->addWidget(picPreview_, 1);
  view->addWidget(lblZoomHint_);
  view->addLayout(under);
  auto* onRoll = new QWidget(tabViews_);
  auto* layoutView = new QVBoxLayout(onRoll);
  layoutView->addWidget(picFabricLayout_, 1);
  auto* working = new QHBoxLayout;
  working->addWidget(prgLayout_, 1);
  working->addWidget(cmdCancelLayout_);
  layoutView->addLayout(working);
  layoutView->addWidget(lblFabricSummary_);
  tabViews_->addTab(pages, tr("P&ages"));
  tabViews_->addTab(onRoll, tr("Fa&bric Layout"));
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(side);
  whole->addWidget(tabViews_, 1);
}

void FrmPattern::Connect() {
  for (QLineEdit* field :
       {txtSeamAllowance_, txtHemAllowance_, txtVentDiameter_, txtVentAllowance_}) {
    connect(field, &QLineEdit::returnPressed, this, &FrmPattern::ApplyEntries);
    connect(field, &QLineEdit::textEdited, this, &FrmPattern::EntriesEdited);
  }
  connect(cboPaper_, &QComboBox::activated, this, &FrmPattern::PaperChosen);
  connect(cboUnits_, &QComboBox::activated, this, &FrmPattern::UnitsChosen);
  for (QComboBox* choice : {cboPaper_, cboUnits_}) {
    connect(choice, &QComboBox::activated, this, &FrmPattern::EntriesEdited);
  }
  for (QLineEdit* field : {txtRollWidth_, txtGap_}) {
    connect(field, &QLineEdit::returnPressed, this, &FrmPattern::ApplyFabricEntries);
  }
  connect(cboGrain_, &QComboBox::activated, this, &FrmPattern::GrainChosen);
  for (QLineEdit* field : {txtRollWidth_, txtGap_}) {
    connect(field, &QLineEdit::textEdited, this, &FrmPattern::EntriesEdited);
  }
  connect(cboGrain_, &QComboBox::activated, this, &FrmPattern::EntriesEdited);
  connect(cmdSaveLayout_, &QPushButton::clicked, this, &FrmPattern::SaveLayout);
  connect(cmdCancelLayout_, &QPushButton::clicked, this, &FrmPattern::CancelLayout);
  connect(layoutTicker_, &QTimer::timeout, this, [this] {
    if (layoutJob_) {
      prgLayout_->setValue(layoutJob_->permille.load());
    }
  });
  connect(cmdPrint_, &QPushButton::clicked, this, &FrmPattern::Print);
  connect(cmdSave_, &QPushButton::clicked, this, &FrmPattern::Save);
  connect(cmdClose_, &QPushButton::clicked, this, &FrmPattern::Dismiss);
  connect(cmdFit_, &QPushButton::clicked, picPreview_, &PatternPreview::FitToWindow);
  connect(cmdDescent_, &QPushButton::clicked, this, &FrmPattern::DescentAsked);
  connect(picPreview_, &PatternPreview::ZoomChanged, this, &FrmPattern::ShowZoomHint);
  // As the tab bar does with the focus on it, but from any control.
  const std::pair<QKeySequence, int> steps[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
      {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
      {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1}};
  for (const auto& [key, step] : steps) {
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this, step = step] { StepTab(step); });
  }
  SetCancelButton(this, cmdClose_);
  SetTabOrder({txtSeamAllowance_, txtHemAllowance_, txtVentDiameter_, txtVentAllowance_, cboPaper_,
               cboUnits_, txtRollWidth_, cboGrain_, txtGap_, lblFabricBuy_, cmdPrint_, cmdSave_,
               cmdSaveLayout_, cmdDescent_, cmdClose_, tabViews_, picPreview_, cmdFit_});
}

void FrmPattern::StepTab(int step) {
  const int count = tabViews_->count();
  tabViews_->setCurrentIndex((tabViews_->currentIndex() + step + count) % count);
}

void FrmPattern::ShowZoomHint() {
  lblZoomHint_->setVisible(picPreview_->SheetsPlain());
}

void FrmPattern::LoadSettings() {
  ShowEntries(StoredEntries(locale_));
}

PatternEntries FrmPattern::StoredEntries(const NumberLocale& locale) {
  ProgramSettings settings;
  const PatternOptions defaults;
  PatternEntries entries;
  for (const KeptAllowance& kept : kKeptAllowances) {
    bool ok = false;
    const double value = settings.value(AllowanceKey(kept)).toDouble(&ok);
    entries.texts.*kept.text = ShortestNumberText(ok ? value : defaults.*kept.value, locale);
  }
  entries.paper = PaperKindNamed(settings.value(Keys().paper).toString().toStdString());
  // Inches only by name; an older profile's "cm" is metric too.
  const std::optional<PatternUnits> units =
      PatternUnitsNamed(settings.value(Keys().units).toString().toStdString());
  entries.units = units == PatternUnits::Inches ? PatternUnits::Inches : PatternUnits::Metric;

  const FabricOptions fabricDefaults;
  bool ok = false;
  // The centimetres as given; an older profile keeps only millimetres, which
  // do not always divide back to the same double.
  const double widthCm = settings.value(Keys().rollWidthCm).toDouble(&ok);
  const double width = settings.value(Keys().rollWidthMm).toDouble(&ok);
  entries.fabric.texts.rollWidth = ShortestNumberText(
      widthCm > 0 ? widthCm : (ok && width > 0 ? width : fabricDefaults.rollWidthMm) / kMmPerCm,
      locale);
  const double gap = settings.value(Keys().gap).toDouble(&ok);
  entries.fabric.texts.gap =
      ShortestNumberText(ok && gap >= 0 ? gap : fabricDefaults.gapMm, locale);
  entries.fabric.grain = FabricGrainNamed(settings.value(Keys().grain).toString().toStdString())
                             .value_or(fabricDefaults.grain);
  return entries;
}

void FrmPattern::StoreEntries(const PatternEntries& entries, const NumberLocale& locale) {
  ProgramSettings settings;
  for (const KeptAllowance& kept : kKeptAllowances) {
    if (const std::optional<double> value = ReadNumber(entries.texts.*kept.text, locale)) {
      settings.setValue(AllowanceKey(kept), *value);
    }
  }
  if (entries.paper) {
    settings.setValue(Keys().paper, QString::fromLatin1(PaperOf(*entries.paper).name));
  } else {
    settings.remove(Keys().paper);
  }
  settings.setValue(Keys().units, QString::fromLatin1(PatternUnitsOf(entries.units).name));
  if (const std::optional<double> width = ReadNumber(entries.fabric.texts.rollWidth, locale)) {
    settings.setValue(Keys().rollWidthMm, *width * kMmPerCm);
    settings.setValue(Keys().rollWidthCm, *width);
  }
  if (const std::optional<double> gap = ReadNumber(entries.fabric.texts.gap, locale)) {
    settings.setValue(Keys().gap, *gap);
  }
  settings.setValue(Keys().grain, QString::fromStdString(FabricGrainName(entries.fabric.grain)));
}

void FrmPattern::ShowEntries(const PatternEntries& entries) {
  // The units first, so that every value is shown in the unit it is read in.
  cboUnits_->setCurrentIndex(entries.units == PatternUnits::Inches ? 1 : 0);
  for (UnitField* field : unitFields_) {
    field->SetSystem(System());
  }
  seamAllowance_->SetKeptText(entries.texts.seamAllowance);
  hemAllowance_->SetKeptText(entries.texts.hemAllowance);
  ventDiameter_->SetKeptText(entries.texts.ventDiameter);
  ventAllowance_->SetKeptText(entries.texts.ventAllowance);
  paperIndex_ = PaperIndex(entries.paper ? *entries.paper : DefaultPaperFor(PaperLocaleName()));
  cboPaper_->setCurrentIndex(paperIndex_);
  if (const std::optional<double> width = ReadNumber(entries.fabric.texts.rollWidth, locale_);
      width && *width > 0) {
    fabric_.rollWidthMm = *width * kMmPerCm;
    rollWidth_->SetKeptText(entries.fabric.texts.rollWidth);
  }
  if (const std::optional<double> gap = ReadNumber(entries.fabric.texts.gap, locale_);
      gap && *gap >= 0) {
    fabric_.gapMm = *gap;
  }
  fabric_.grain = entries.fabric.grain;
  cboGrain_->setCurrentIndex(
      static_cast<int>(std::find(kGrains.begin(), kGrains.end(), fabric_.grain) - kGrains.begin()));
  gap_->SetKeptText(entries.fabric.texts.gap);
}

PatternEntries FrmPattern::Entries() const {
  PatternEntries entries{Texts(), Paper(), Units(), {}};
  // The roll width in centimetres and the gap in millimetres, whatever the
  // window shows them in.
  entries.fabric.texts = {rollWidth_->KeptText(), gap_->KeptText(), ""};
  entries.fabric.grain =
      kGrains[static_cast<std::size_t>(std::clamp(cboGrain_->currentIndex(), 0, 2))];
  return entries;
}

// Shows and stores the entries but rebuilds nothing. pattern_ and options_ keep their old values
// until Open or an apply reads the fields.
void FrmPattern::SetEntries(const PatternEntries& entries) {
  ShowEntries(entries);
  StoreEntries(entries, locale_);
}

UnitSystem FrmPattern::System() const {
  return Units() == PatternUnits::Inches ? UnitSystem::kImperial : UnitSystem::kMetric;
}

void FrmPattern::SaveSettings() const {
  ProgramSettings settings;
  for (const KeptAllowance& kept : kKeptAllowances) {
    settings.setValue(AllowanceKey(kept), options_.*kept.value);
  }
  settings.setValue(Keys().paper, QString::fromLatin1(kPapers[paperIndex_].name));
  settings.setValue(Keys().units, QString::fromLatin1(PatternUnitsOf(Units()).name));
  settings.setValue(Keys().rollWidthMm, fabric_.rollWidthMm);
  settings.setValue(Keys().rollWidthCm, fabric_.rollWidthMm / kMmPerCm);
  if (const std::optional<double> width = rollWidth_->KeptValue();
      width && *width * kMmPerCm == fabric_.rollWidthMm) {
    // The centimetres as given, which the millimetres do not always give back.
    settings.setValue(Keys().rollWidthCm, *width);
  }
  settings.setValue(Keys().grain, QString::fromStdString(FabricGrainName(fabric_.grain)));
  settings.setValue(Keys().gap, fabric_.gapMm);
}

PatternTexts FrmPattern::Texts() const {
  return {seamAllowance_->KeptText(), hemAllowance_->KeptText(), ventDiameter_->KeptText(),
          ventAllowance_->KeptText()};
}

PaperKind FrmPattern::Paper() const {
  return kPapers[paperIndex_].kind;
}

PatternUnits FrmPattern::Units() const {
  return kPatternUnits[static_cast<std::size_t>(std::max(0, cboUnits_->currentIndex()))].units;
}

PatternInfo FrmPattern::Info() const {
  PatternInfo info;
  // The caption is fetched on each call. The preview calls Info() whenever it paints, so it
  // follows a change of caption or units without new pages being set.
  info.algorithmCaption = algorithmCaption_();
  // The command line takes the same date, so that the same inputs give the
  // same bytes.
  info.date = PatternDate();
  info.units = Units();
  info.locale = locale_;
  return info;
}

void FrmPattern::SetCanopy(const std::optional<CanopyParameters>& canopy) {
  canopy_ = canopy;
  setWindowTitle(canopy ? tr("Cutting Pattern - %1")
                              .arg(QString::fromStdString(std::string(FamilyTitle(canopy->family))))
                        : tr("Cutting Pattern"));
  txtVentDiameter_->setEnabled(!canopy);
  if (open_ && isVisible()) {
    options_ = ReadEntries().value_or(PatternOptions());
    Rebuild();
  }
}

void FrmPattern::Open(bool activate) {
  // A design that no fabric can follow has no pattern to show; a family's
  // canopy needs none.
  if (!canopy_ && !CheckPatternDesign(record_, showMessage_)) {
    hide();
    return;
  }
  // A new design may refuse what the last one took (a vent as wide as the
  // canopy); the pattern then falls back to the defaults until corrected.
  options_ = ReadEntries().value_or(PatternOptions());
  // The record may hold a new run's design.
  Rebuild();
  open_ = true;
  if (activate) {
    ShowModeless(this);
  } else {
    show();
  }
}

void FrmPattern::HideWithOwner() {
  // Leaves open_ as it is, unlike Dismiss and closeEvent, so a window hidden along with its owner
  // can be told from one the user closed.
  hide();
}

void FrmPattern::Dismiss() {
  open_ = false;
  hide();
}

void FrmPattern::closeEvent(QCloseEvent* event) {
  open_ = false;
  event->accept();
}

bool FrmPattern::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    // Leaving a field for another control of the window reads it; leaving
    // the window (for a message box, say) does not.
    switch (static_cast<QFocusEvent*>(event)->reason()) {
      case Qt::MouseFocusReason:
      case Qt::TabFocusReason:
      case Qt::BacktabFocusReason:
      case Qt::ShortcutFocusReason:
        // The allowances and the fabric fields are read separately, so leaving one group does not
        // report an error in the other.
        if (watched == txtRollWidth_ || watched == txtGap_) {
          ApplyFabricEntries();
        } else {
          ApplyEntries();
        }
        break;
      default:
        break;
    }
  }
  // The event is passed on rather than consumed, so the field still does its own work on losing
  // the focus.
  return QWidget::eventFilter(watched, event);
}

std::optional<PatternOptions> FrmPattern::ReadEntries() {
  // The message box takes the focus from the field, which would read it again.
  if (reading_) {
    return std::nullopt;
  }
  PatternRefusal refusal;
  const std::optional<PatternOptions> options =
      canopy_ ? ReadCanopyPatternOptions(Texts(), *canopy_, locale_, refusal)
              : ReadPatternOptions(Texts(), record_, locale_, refusal);
  if (!options) {
    reading_ = true;
    showMessage_(refusal.message);
    reading_ = false;
    // A design that cannot be cut has no field to blame: the last one keeps it.
    QLineEdit* field = Field(refusal.field.value_or(PatternField::VentAllowance));
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  }
  return options;
}

QLineEdit* FrmPattern::Field(PatternField field) const {
  switch (field) {
    case PatternField::SeamAllowance:
      return txtSeamAllowance_;
    case PatternField::HemAllowance:
      return txtHemAllowance_;
    case PatternField::VentDiameter:
      return txtVentDiameter_;
    case PatternField::VentAllowance:
      break;
  }
  return txtVentAllowance_;
}

bool FrmPattern::ApplyEntries() {
  const std::optional<PatternOptions> options = ReadEntries();
  if (!options) {
    return false;
  }
  const bool changed = !(*options == options_);
  options_ = *options;
  // What was accepted, shown as the unit shows it: "3/8" for 0.375 in typed.
  for (UnitField* field :
       {seamAllowance_.get(), hemAllowance_.get(), ventDiameter_.get(), ventAllowance_.get()}) {
    field->SetKeptText(field->KeptText());
  }
  if (changed) {
    Rebuild();
    SaveSettings();
  }
  return true;
}

void FrmPattern::Rebuild(bool storeGrain) {
  StartPattern(true, storeGrain);
}

void FrmPattern::StartPattern(bool build, bool storeGrain) {
  auto job = std::make_shared<PatternJob>();
  if (patternJob_) {
    patternJob_->cancel = true;
    // A pattern still being made for older entries is still wanted, on the
    // paper chosen since.
    build = build || patternJob_->build;
    storeGrain = storeGrain || patternJob_->storeGrain;
  }
  job->build = build;
  job->storeGrain = storeGrain;
  job->pattern = pattern_;
  PatternJob* raw = job.get();
  const PaperKind paper = Paper();
  // Only one sheet of the pattern's size can be refused (a new design too
  // large for it): the locale's paper then takes its place.
  const std::optional<PaperKind> fallback =
      build ? std::optional<PaperKind>(DefaultPaperFor(PaperLocaleName())) : std::nullopt;
  // The thread's own copy of the record, which the next generation writes.
  job->thread = QThread::create(
      [raw,
       record = build && !canopy_ ? std::make_shared<DesignRecord>(SnapshotOf(record_))
                                  : std::shared_ptr<DesignRecord>(),
       canopy = canopy_, options = options_, grain = GrainOf(*cboGrain_), paper, fallback] {
        if (raw->build) {
          GorePattern pattern =
              canopy ? BuildCanopyPattern(*canopy, options) : BuildPattern(*record, options);
          // The grain line the way the fabric layout lays the pieces.
          OrientGrainLine(pattern, GrainAngleOnPattern(grain));
          raw->pattern = std::make_shared<const GorePattern>(std::move(pattern));
        }
        if (raw->cancel) {
          return;
        }
        const ShowMessage keep = [raw](const std::string& message) {
          raw->messages.push_back(message);
        };
        raw->paper = paper;
        raw->tiling = TilePattern(*raw->pattern, paper, keep);
        if (!raw->tiling && fallback && !raw->cancel) {
          raw->paper = *fallback;
          raw->tiling = TilePattern(*raw->pattern, *fallback, keep);
        }
      });
  connect(job->thread, &QThread::finished, this, [this, job] { PatternDone(job); });
  patternJob_ = job;
  runningPatternJobs_.push_back(job);
  job->thread->start();
  const bool small = canopy_ || record_.nPoints <= kSmallPatternPoints;
  if (small ? job->thread->wait() : job->thread->wait(QDeadlineTimer(kQuickLayoutMs))) {
    PatternDone(job);
    return;
  }
  const QString working = tr("Making the cutting pattern...");
  lblSummary_->setText(working);
  if (build) {
    // Nothing of the pattern shown stands for the new one; the layout waits for it.
    picPreview_->ShowRefusal(working);
    DropLayout();
    picFabricLayout_->ShowRefusal(working);
    lblFabricSummary_->setText(working);
    lblFabricBuy_->setText(working);
  }
}

void FrmPattern::PatternDone(const std::shared_ptr<PatternJob>& job) {
  if (!TakeFinished(job, patternJob_, runningPatternJobs_)) {
    return;
  }
  if (job->build) {
    pattern_ = job->pattern;
    ++patternVersion_;
  }
  if (job->tiling || job->build) {
    tiling_ = job->tiling.value_or(PatternTiling());
    paperIndex_ = PaperIndex(job->paper);
    tiledPaperIndex_ = paperIndex_;
  } else {
    paperIndex_ = tiledPaperIndex_;  // the paper refused: the last one stays
  }
  cboPaper_->setCurrentIndex(paperIndex_);
  ShowTiling();
  if (job->build) {
    if (applyFabricWhenMade_) {
      applyFabricWhenMade_ = false;
      ApplyFabricEntries();
    } else {
      RebuildLayout();
    }
    if (job->storeGrain && layoutRefusal_.empty()) {
      fabric_.grain = GrainOf(*cboGrain_);
      SaveSettings();
    }
  } else if (job->tiling) {
    SaveSettings();
  }
  // Last: a message box answers other events meanwhile.
  for (const std::string& message : job->messages) {
    showMessage_(message);
  }
}

void FrmPattern::SettlePattern() const {
  if (patternJob_) {
    const std::shared_ptr<PatternJob> job = patternJob_;
    // The accessors show what they wait for, as the window would once it is made.
    const_cast<FrmPattern*>(this)->PatternDone(job);
  }
}

const GorePattern& FrmPattern::Pattern() const {
  SettlePattern();
  return *pattern_;
}

const PatternTiling& FrmPattern::Tiling() const {
  SettlePattern();
  return tiling_;
}

void FrmPattern::ShowTiling() {
  if (const std::optional<std::string> refusal = TiledPageRefusal(tiling_)) {
    picPreview_->ShowRefusal(QString::fromStdString(*refusal));
  } else {
    picPreview_->SetPages(tiling_, [this](QPainter& painter, int page) {
      PaintPatternPage(painter, record_, *pattern_, tiling_, page, Info());
    });
  }
  lblSummary_->setText(SummaryText());
}

void FrmPattern::PaperChosen() {
  const int before = paperIndex_;
  paperIndex_ = cboPaper_->currentIndex();
  if (before == paperIndex_) {
    return;
  }
  StartPattern(false, false);
}

void FrmPattern::UnitsChosen() {
  picPreview_->widget()->update();
  if (!patternJob_) {
    lblSummary_->setText(SummaryText());
  }
  for (UnitField* field : unitFields_) {
    field->SetSystem(System());
  }
  RebuildLayout();
  SaveSettings();
}

FabricWidthUnit FrmPattern::WidthUnit() const {
  return Units() == PatternUnits::Inches ? FabricWidthUnit::Inches : FabricWidthUnit::Centimetres;
}

std::optional<FabricOptions> FrmPattern::ReadFabricEntries(FabricRefusal& refusal) const {
  const FabricGrain grain =
      kGrains[static_cast<std::size_t>(std::clamp(cboGrain_->currentIndex(), 0, 2))];
  // Unedited, the roll is the width given, of which the field shows a rounding.
  return ReadFabricOptions({rollWidth_->KeptText(), gap_->KeptText(), ""}, grain,
                           FabricWidthUnit::Centimetres, *pattern_, locale_, refusal);
}

bool FrmPattern::ApplyFabricEntries() {
  if (reading_) {
    return false;
  }
  if (patternJob_ && patternJob_->build) {
    // Read against the pattern being made, which decides the narrowest roll.
    applyFabricWhenMade_ = true;
    return true;
  }
  FabricRefusal refusal;
  const std::optional<FabricOptions> options = ReadFabricEntries(refusal);
  if (!options) {
    saveWhenLaidOut_ = false;
    reading_ = true;
    showMessage_(refusal.message);
    reading_ = false;
    QLineEdit* field = refusal.field == FabricField::Gap ? txtGap_ : txtRollWidth_;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return false;
  }
  fabric_ = *options;
  rollWidth_->SetKeptText(rollWidth_->KeptText());
  gap_->SetKeptText(gap_->KeptText());
  RebuildLayout();
  SaveSettings();
  return true;
}

void FrmPattern::GrainChosen() {
  // The pattern's grain line turns with the grain, and the layout follows.
  Rebuild(true);
}

// The map's page: the window's paper, or the locale's beside one true-size sheet.
PaperSize FrmPattern::MapPaper() const {
  return PaperSizeOf(Paper() != PaperKind::Single ? Paper() : DefaultPaperFor(PaperLocaleName()));
}

bool FrmPattern::RebuildLayout() {
  if (patternJob_ && patternJob_->build) {
    return true;  // laid out once the pattern is made, for the entries as they are then
  }
  QElapsedTimer reading;
  reading.start();
  FabricRefusal refusal;
  const std::optional<FabricOptions> options = ReadFabricEntries(refusal);
  if (!options) {
    if (layoutJob_) {
      layoutJob_->cancel = true;
      layoutJob_.reset();
    }
    laidOutFor_.reset();
    layout_.reset();
    saveWhenLaidOut_ = false;
    layoutRefusal_ = refusal.message;
    prgLayout_->hide();
    cmdCancelLayout_->hide();
    layoutTicker_->stop();
    picFabricLayout_->ShowRefusal(QString::fromStdString(refusal.message));
    lblFabricSummary_->clear();
    lblFabricBuy_->setText(QString::fromStdString(refusal.message));
    return false;
  }
  const auto same = [](const FabricOptions& a, const FabricOptions& b) {
    return a.rollWidthMm == b.rollWidthMm && a.grain == b.grain && a.gapMm == b.gapMm &&
           a.pieces == b.pieces && a.alternate == b.alternate;
  };
  // The same entries read again (leaving a field, Save Layout) keep the
  // layout made or being made for them; the units change only the lines.
  if (laidOutFor_ && same(*laidOutFor_, *options) && laidOutVersion_ == patternVersion_ &&
      (layout_ || layoutJob_)) {
    if (!layoutJob_) {
      ShowLayout();
    }
    return true;
  }
  laidOutFor_ = options;
  laidOutVersion_ = patternVersion_;
  layoutRefusal_.clear();
  StartLayout(*options, kQuickLayoutMs - static_cast<int>(reading.elapsed()));
  return true;
}

void FrmPattern::StartLayout(const FabricOptions& options, int waitMs) {
  if (layoutJob_) {
    layoutJob_->cancel = true;
  }
  auto job = std::make_shared<LayoutJob>();
  LayoutJob* raw = job.get();
  // The thread shares the pattern, which the window replaces but never changes.
  job->thread = QThread::create([raw, pattern = pattern_, options] {
    raw->result = LayOutFabric(*pattern, options, [raw](double done) {
      raw->permille = static_cast<int>(done * 1000);
      return !raw->cancel.load();
    });
  });
  connect(job->thread, &QThread::finished, this, [this, job] { LayoutDone(job); });
  layoutJob_ = job;
  runningJobs_.push_back(job);
  job->thread->start();
  // A small layout is waited for, whatever the machine's speed: the window
  // then never shows the work in progress for a blink.
  const bool small =
      options.pieces <= kSmallLayoutPieces && pattern_->cutLine.size() <= kSmallLayoutVertices;
  if (small ? job->thread->wait() : waitMs > 0 && job->thread->wait(QDeadlineTimer(waitMs))) {
    LayoutDone(job);
    return;
  }
  layout_.reset();
  const QString working = tr("Laying out the gores on the roll...");
  picFabricLayout_->ShowRefusal(working);
  lblFabricSummary_->setText(working);
  lblFabricBuy_->setText(working);
  prgLayout_->setValue(job->permille.load());
  prgLayout_->show();
  cmdCancelLayout_->show();
  layoutTicker_->start();
}

void FrmPattern::LayoutDone(const std::shared_ptr<LayoutJob>& job) const {
  if (!TakeFinished(job, layoutJob_, runningJobs_)) {
    return;
  }
  prgLayout_->hide();
  cmdCancelLayout_->hide();
  layoutTicker_->stop();
  layout_ = std::move(job->result);
  if (!layout_) {
    ShowLayoutCancelled();
    return;
  }
  ShowLayout();
  if (saveWhenLaidOut_) {
    saveWhenLaidOut_ = false;
    QTimer::singleShot(0, const_cast<FrmPattern*>(this), &FrmPattern::SaveLayout);
  }
}

void FrmPattern::SettleLayout() const {
  // The layout starts once the pattern is made.
  SettlePattern();
  if (layoutJob_) {
    const std::shared_ptr<LayoutJob> job = layoutJob_;
    LayoutDone(job);
  }
}

void FrmPattern::DropLayout() {
  // Not waited for: its thread ends on its own, and nothing of it is shown.
  if (layoutJob_) {
    layoutJob_->cancel = true;
    layoutJob_.reset();
  }
  // Asked again, the same entries make the layout afresh.
  laidOutFor_.reset();
  layout_.reset();
  prgLayout_->hide();
  cmdCancelLayout_->hide();
  layoutTicker_->stop();
}

void FrmPattern::CancelLayout() {
  if (layoutJob_) {
    DropLayout();
    ShowLayoutCancelled();
  }
}

void FrmPattern::ShowLayoutCancelled() const {
  const QString cancelled = tr("The fabric layout was cancelled.");
  picFabricLayout_->ShowRefusal(cancelled);
  lblFabricSummary_->setText(cancelled);
  lblFabricBuy_->setText(cancelled);
  saveWhenLaidOut_ = false;
}

const std::optional<FabricLayout>& FrmPattern::Layout() const {
  SettleLayout();
  return layout_;
}

const std::optional<FabricOptions>& FrmPattern::LayoutOptions() const {
  SettlePattern();
  return laidOutFor_;
}

void FrmPattern::ShowLayout() const {
  const PaperSize page = MapPaper();
  picFabricLayout_->SetMap(page, [this, page, pattern = pattern_](QPainter& painter) {
    if (layout_) {
      PaintFabricMap(painter, *pattern, *layout_, Info(), page);
    }
  });
  lblFabricSummary_->setText(LayoutSummary());
  lblFabricBuy_->setText(LayoutSummary());
}

QString FrmPattern::FabricSentence() const {
  SettleLayout();
  return lblFabricBuy_->text();
}

QString FrmPattern::Status() const {
  return lblStatus_->text();
}

QString FrmPattern::LayoutSummary() const {
  SettleLayout();
  return layout_ ? QString::fromStdString(FabricSummary(*layout_, WidthUnit(), locale_))
                 : QString();
}

void FrmPattern::SaveLayout() {
  if (!ApplyEntries() || !ApplyFabricEntries()) {
    return;
  }
  if (layoutJob_ || (patternJob_ && patternJob_->build)) {
    // The dialog opens once the layout is made; Cancel Layout drops it.
    saveWhenLaidOut_ = true;
    return;
  }
  if (!layout_) {
    showMessage_(layoutRefusal_);
    return;
  }
  const QString suggested =
      QDir(SaveFolder())
          .filePath(lastLayoutName_.isEmpty() ? QStringLiteral("layout.svg") : lastLayoutName_);
  const PatternDialogs::AskSavePath& ask =
      dialogs_.askLayoutPath ? dialogs_.askLayoutPath : dialogs_.askSavePath;
  const QString path = ask(this, suggested);
  if (path.isEmpty()) {
    return;
  }
  const std::optional<PatternFormat> format = PatternFormatFor(path.toStdString());
  if (!format) {
    showMessage_(tr("The layout can be saved as .svg, .dxf or .pdf.").toStdString());
    return;
  }
  std::string error;
  const std::optional<QByteArray> bytes =
      FabricLayoutBytes(*format, *pattern_, *layout_, Info(), MapPaper(), error);
  if (!bytes || !WriteFileBytes(FileNameBytes(path), *bytes, error)) {
    showMessage_(
        tr("The layout could not be saved: %1").arg(QString::fromStdString(error)).toStdString());
    return;
  }
  lastLayoutName_ = QFileInfo(path).fileName();
  NoteSavedTo(path);
}

QString FrmPattern::Summary() const {
  SettlePattern();
  return SummaryText();
}

QString FrmPattern::SummaryText() const {
  const int pages = static_cast<int>(tiling_.tiles.size());
  const QString times = QString(QChar(0x00D7));
  const std::string leftOut = LeftOutText(tiling_);
  QString sheets = tr("%1 %2 (%3 %4 %5%6), ")
                       .arg(pages)
                       .arg(pages == 1 ? tr("page") : tr("pages"))
                       .arg(tiling_.columns)
                       .arg(times)
                       .arg(tiling_.rows)
                       .arg(leftOut.empty() ? QString() : "; " + QString::fromStdString(leftOut));
  if (tiling_.paper == PaperKind::Single) {
    sheets += tr("one sheet %1 %2 %3 mm")
                  .arg(Decimal(tiling_.pageWidthMm, 0, locale_), times,
                       Decimal(tiling_.pageHeightMm, 0, locale_));
  } else {
    sheets += QString::fromLatin1(PaperOf(tiling_.paper.value_or(PaperKind::A4)).caption) +
              (tiling_.landscape ? tr(" landscape") : tr(" portrait"));
  }
  const PatternUnitsSpec& units = PatternUnitsOf(Units());
  const double perUnit = units.mmPerLabelUnit;
  // A millimetre either way.
  const int decimals = Units() == PatternUnits::Inches ? 2 : 1;
  const QString unit = QString::fromLatin1(units.labelUnit);
  return sheets + tr("; pattern %1 %2 wide, %3 %2 long")
                      .arg(Decimal(pattern_->bounds.Width() / perUnit, decimals, locale_), unit,
                           Decimal(pattern_->bounds.Height() / perUnit, decimals, locale_));
}

void FrmPattern::Print() {
  if (!ApplyEntries()) {
    return;
  }
  SettlePattern();
  if (const std::optional<std::string> refusal = TiledPageRefusal(tiling_)) {
    showMessage_(*refusal);
    return;
  }
  // How to print stands beside Print, and on page 1: no box before the dialog.
  lblStatus_->setText(tr(kActualSizeMessage));
  QPrinter printer(QPrinter::HighResolution);
  PreparePrinter(printer);
  switch (dialogs_.askPrinter(this, printer, MostPages())) {
    case PrintAnswer::kPrint:
      break;
    case PrintAnswer::kCancel:
      return;
    case PrintAnswer::kNoPrinter:
      showMessage_(QCoreApplication::translate("Printing", kPatternNoPrinterMessage).toStdString());
      return;
  }
  const std::optional<PatternTiling> tiling = PrinterTiling(printer);
  if (!tiling) {
    return;
  }
  const QPageRanges ranges =
      printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
  const PatternInfo info = Info();
  const auto paint = [&](QPagedPaintDevice& device) {
    // The whole sheet: the painter's origin is its corner, not the printable
    // area's, and nothing moves the pattern by the printer's margins.
    QPageLayout layout = device.pageLayout();
    layout.setOrientation(tiling->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
    PatternPagesOptions pages;
    pages.wanted = [&ranges](int page) { return ranges.isEmpty() || ranges.contains(page + 1); };
    // The outcome says that it failed; the printer has no words for why.
    std::string error;
    return PaintPatternPages(device, record_, *pattern_, *tiling, info, "the printer", error,
                             pages);
  };
  if (const std::optional<std::string> message =
          PrintFailureMessage(PrintPages(printer, QString::fromLatin1(kPatternDocumentName), paint),
                              {kPatternNoPrinterMessage, kPatternPrintFailedMessage})) {
    showMessage_(*message);
    return;
  }
  int sent = 0;
  for (int page = 1; page <= static_cast<int>(tiling->tiles.size()); ++page) {
    sent += ranges.isEmpty() || ranges.contains(page) ? 1 : 0;
  }
  const QString where = printer.outputFileName().isEmpty()
                            ? printer.printerName()
                            : QFileInfo(printer.outputFileName()).fileName();
  lblStatus_->setText(
      tr("%1 %2 sent to %3.  %4")
          .arg(sent)
          .arg(sent == 1 ? tr("page") : tr("pages"), where, tr(kActualSizeMessage)));
}

// Sets what the dialog starts from; the user may still change it. For a single true-size sheet the
// printer's own paper is left alone, since PageSizeOf has no standard size for that kind.
void FrmPattern::PreparePrinter(QPrinter& printer) const {
  printer.setDocName(QString::fromLatin1(kPatternDocumentName));
  printer.setFullPage(true);
  if (Paper() != PaperKind::Single) {
    printer.setPageSize(PageSizeOf(Paper()));
  }
  printer.setPageOrientation(tiling_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int FrmPattern::MostPages() const {
  // The sheets the other papers would need, so that the dialog's page range
  // reaches the last page whatever paper is chosen there.
  int most = static_cast<int>(tiling_.tiles.size());
  const ShowMessage ignore = [](const std::string&) {};
  for (const PaperSpec& paper : kPapers) {
    if (paper.kind != PaperKind::Single) {
      if (const std::optional<PatternTiling> t = TilePattern(*pattern_, paper.kind, ignore)) {
        most = std::max(most, static_cast<int>(t->tiles.size()));
      }
    }
  }
  return most;
}

std::optional<PatternTiling> FrmPattern::PrinterTiling(const QPrinter& printer) const {
  // Never scaled: a printer whose paper differs gets the pattern tiled for
  // its paper.
  const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  std::optional<PatternTiling> tiling;
  if (Paper() != PaperKind::Single && PaperKindOfSize(paper.width(), paper.height()) == Paper()) {
    tiling = tiling_;
  } else {
    tiling = TilePatternOnPaper(
        *pattern_,
        PaperSize{std::min(paper.width(), paper.height()), std::max(paper.width(), paper.height())},
        showMessage_);
  }
  if (tiling) {
    if (const std::optional<std::string> refusal = TiledPageRefusal(*tiling)) {
      showMessage_(*refusal);
      return std::nullopt;
    }
  }
  return tiling;
}

void FrmPattern::Save() {
  if (!ApplyEntries()) {
    return;
  }
  SettlePattern();
  const QString suggested =
      QDir(SaveFolder())
          .filePath(lastSaveName_.isEmpty() ? QStringLiteral("gore.pdf") : lastSaveName_);
  const PatternDialogs::SaveChoice choice =
      dialogs_.askPatternSave ? dialogs_.askPatternSave(this, suggested)
                              : PatternDialogs::SaveChoice{dialogs_.askSavePath(this, suggested)};
  const QString& path = choice.path;
  if (path.isEmpty()) {
    return;
  }
  const std::optional<PatternFormat> format = PatternFormatFor(path.toStdString());
  if (!format) {
    showMessage_(tr("The pattern can be saved as .pdf, .svg or .dxf.").toStdString());
    return;
  }
  PatternInfo info = Info();
  // A cutter's file only where it is an SVG or a DXF.
  if (*format != PatternFormat::Pdf) {
    info.profile = choice.profile;
  }
  if (const std::optional<std::string> refusal = TiledPageRefusal(tiling_);
      refusal && *format == PatternFormat::Pdf) {
    showMessage_(*refusal);
    return;
  }
  std::string error;
  // The file system's bytes for the name, as Qt decoded them, not UTF-8 by assumption.
  if (!WritePatternFile(FileNameBytes(path), *format, record_, *pattern_, tiling_, info, error)) {
    showMessage_(
        tr("The pattern could not be saved: %1").arg(QString::fromStdString(error)).toStdString());
    return;
  }
  lastSaveName_ = QFileInfo(path).fileName();
  NoteSavedTo(path);
}
