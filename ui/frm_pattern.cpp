#include "ui/frm_pattern.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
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
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "design/number_text.h"
#include "ui/pattern_preview.h"
#include "ui/printing.h"

namespace {

struct PaperItem {
  PaperKind kind;
  const char* name;  // as the command line names it
  const char* caption;
  QPageSize::PageSizeId pageSize;
};

const std::array<PaperItem, 5> kPapers = {{
    {PaperKind::A4, "a4", "A4", QPageSize::A4},
    {PaperKind::Letter, "letter", "Letter", QPageSize::Letter},
    {PaperKind::A3, "a3", "A3", QPageSize::A3},
    {PaperKind::Legal, "legal", "Legal", QPageSize::Legal},
    {PaperKind::Single, "single", "One sheet (true size)", QPageSize::Custom},
}};

int PaperIndex(PaperKind kind) {
  for (int i = 0; i < static_cast<int>(kPapers.size()); ++i) {
    if (kPapers[i].kind == kind) {
      return i;
    }
  }
  return 0;
}

// The units' captions, by PatternUnits.
const std::array<const char*, 2> kUnitCaptions = {"cm", "in"};

const char* const kSettingsGroup = "pattern";

// An INI file in the user's settings folder on every system, so that tests
// can move it with QSettings::setPath.
class PatternSettings : public QSettings {
 public:
  PatternSettings()
      : QSettings(QSettings::IniFormat, QSettings::UserScope,
                  QString::fromLatin1(kApplicationTitle), QString::fromLatin1(kApplicationTitle)) {
    beginGroup(QString::fromLatin1(kSettingsGroup));
  }
};

// The locale that decides the paper, as the command line reads it from the
// environment; where none is named there (Windows), the user's.
std::string PaperLocaleName() {
  return PaperLocaleFromEnvironment().value_or(QLocale::system().name().toStdString());
}

QString Decimal(double value, int decimals, const NumberLocale& locale) {
  QString text = QString::number(value, 'f', decimals);
  text.replace(QLatin1Char('.'), QString::fromStdString(locale.decimalSeparator));
  return text;
}

// Ignores orientation: the tiling turns the sheet as it needs.
bool SamePaper(const QSizeF& sizeMm, const PaperSize& paper) {
  const double shortSide = std::min(sizeMm.width(), sizeMm.height());
  const double longSide = std::max(sizeMm.width(), sizeMm.height());
  constexpr double kToleranceMm = 0.5;
  return std::abs(shortSide - paper.widthMm) < kToleranceMm &&
         std::abs(longSide - paper.heightMm) < kToleranceMm;
}

PrintAnswer AskPrinterWithDialog(QWidget* parent, QPrinter& printer, int lastPage) {
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    return PrintAnswer::kNoPrinter;
  }
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintPageRange);
  dialog.setOption(QAbstractPrintDialog::PrintToFile);
  dialog.setMinMax(1, lastPage);
  return dialog.exec() == QDialog::Accepted ? PrintAnswer::kPrint : PrintAnswer::kCancel;
}

const char* const kSaveFilters = "PDF (*.pdf);;SVG (*.svg);;DXF (*.dxf)";

QString AskSavePathWithDialog(QWidget* parent, const QString& suggested) {
  const QStringList filters = QString::fromLatin1(kSaveFilters).split(QStringLiteral(";;"));
  QString filter = filters.front();
  for (const QString& f : filters) {
    if (f.contains(QLatin1Char('.') + QFileInfo(suggested).suffix().toLower())) {
      filter = f;
    }
  }
  QString path =
      QFileDialog::getSaveFileName(parent, QStringLiteral("Save Cutting Pattern"), suggested,
                                   QString::fromLatin1(kSaveFilters), &filter);
  // A name typed without an extension takes the chosen filter's.
  if (!path.isEmpty() && !PatternFormatFor(path.toStdString())) {
    const int star = filter.indexOf(QStringLiteral("*."));
    path += filter.mid(star + 1, 4);
  }
  return path;
}

}  // namespace

PatternDialogs StandardPatternDialogs() {
  return {AskPrinterWithDialog, AskSavePathWithDialog};
}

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
  setWindowTitle(QStringLiteral("Cutting Pattern"));

  auto* allowances = new QGroupBox(QStringLiteral("Allowances"), this);
  allowances->setObjectName(QStringLiteral("fraAllowances"));
  auto* grid = new QGridLayout(allowances);
  const auto entry = [&](int row, const char* name, const char* caption) {
    auto* field = new QLineEdit(allowances);
    field->setObjectName(QString::fromLatin1("txt") + QString::fromLatin1(name));
    auto* label = new QLabel(QString::fromLatin1(caption), allowances);
    label->setObjectName(QString::fromLatin1("lbl") + QString::fromLatin1(name) + QLatin1Char('1'));
    label->setBuddy(field);
    auto* unit = new QLabel(QStringLiteral("cm"), allowances);
    unit->setObjectName(QString::fromLatin1("lbl") + QString::fromLatin1(name) + QLatin1Char('2'));
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    grid->addWidget(unit, row, 2);
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this, &FrmPattern::ApplyEntries);
    return field;
  };
  txtSeamAllowance_ = entry(0, "SeamAllowance", "S&eam allowance (sides):");
  txtHemAllowance_ = entry(1, "HemAllowance", "&Hem allowance (bottom):");
  txtVentDiameter_ = entry(2, "VentDiameter", "&Vent diameter (0 = none):");
  txtVentAllowance_ = entry(3, "VentAllowance", "Vent &allowance (top):");
  grid->setColumnStretch(1, 1);

  auto* paper = new QGroupBox(QStringLiteral("Paper"), this);
  paper->setObjectName(QStringLiteral("fraPaper"));
  auto* form = new QFormLayout(paper);
  cboPaper_ = new QComboBox(paper);
  cboPaper_->setObjectName(QStringLiteral("cboPaper"));
  for (const PaperItem& item : kPapers) {
    cboPaper_->addItem(QString::fromLatin1(item.caption));
  }
  cboUnits_ = new QComboBox(paper);
  cboUnits_->setObjectName(QStringLiteral("cboUnits"));
  for (const char* caption : kUnitCaptions) {
    cboUnits_->addItem(QString::fromLatin1(caption));
  }
  auto* lblPaper = new QLabel(QStringLiteral("Pape&r:"), paper);
  lblPaper->setObjectName(QStringLiteral("lblPaper"));
  lblPaper->setBuddy(cboPaper_);
  auto* lblUnits = new QLabel(QStringLiteral("&Units:"), paper);
  lblUnits->setObjectName(QStringLiteral("lblUnits"));
  lblUnits->setBuddy(cboUnits_);
  form->addRow(lblPaper, cboPaper_);
  form->addRow(lblUnits, cboUnits_);

  cmdPrint_ = new QPushButton(QStringLiteral("&Print..."), this);
  cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
  cmdSave_ = new QPushButton(QStringLiteral("&Save..."), this);
  cmdSave_->setObjectName(QStringLiteral("cmdSave"));
  cmdClose_ = new QPushButton(QStringLiteral("&Close"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  for (QPushButton* button : {cmdPrint_, cmdSave_, cmdClose_}) {
    button->setAutoDefault(false);
  }

  picPreview_ = new PatternPreview(this);
  lblSummary_ = new QLabel(this);
  lblSummary_->setObjectName(QStringLiteral("lblSummary"));
  lblSummary_->setTextFormat(Qt::PlainText);
  lblSummary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  cmdFit_ = new QPushButton(QStringLiteral("&Fit to Window"), this);
  cmdFit_->setObjectName(QStringLiteral("cmdFit"));
  cmdFit_->setAutoDefault(false);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(cmdPrint_);
  buttons->addWidget(cmdSave_);
  buttons->addStretch(1);
  buttons->addWidget(cmdClose_);
  auto* side = new QVBoxLayout;
  side->addWidget(allowances);
  side->addWidget(paper);
  side->addLayout(buttons, 1);
  auto* under = new QHBoxLayout;
  under->addWidget(lblSummary_, 1);
  under->addWidget(cmdFit_);
  auto* view = new QVBoxLayout;
  view->addWidget(picPreview_, 1);
  view->addLayout(under);
  auto* whole = new QHBoxLayout(this);
  whole->addLayout(side);
  whole->addLayout(view, 1);

  connect(cboPaper_, &QComboBox::activated, this, &FrmPattern::PaperChosen);
  connect(cboUnits_, &QComboBox::activated, this, &FrmPattern::UnitsChosen);
  connect(cmdPrint_, &QPushButton::clicked, this, &FrmPattern::Print);
  connect(cmdSave_, &QPushButton::clicked, this, &FrmPattern::Save);
  connect(cmdClose_, &QPushButton::clicked, this, &FrmPattern::Dismiss);
  connect(cmdFit_, &QPushButton::clicked, picPreview_, &PatternPreview::FitToWindow);
  SetCancelButton(this, cmdClose_);
  SetTabOrder({txtSeamAllowance_, txtHemAllowance_, txtVentDiameter_, txtVentAllowance_, cboPaper_,
               cboUnits_, cmdPrint_, cmdSave_, cmdClose_, picPreview_, cmdFit_});

  txtSeamAllowance_->setFocus();
  LoadSettings();
  resize(980, 640);
}

void FrmPattern::LoadSettings() {
  PatternSettings settings;
  const PatternOptions defaults;
  const auto text = [&](const char* key, double fallback) {
    bool ok = false;
    const double value = settings.value(QString::fromLatin1(key)).toDouble(&ok);
    return QString::fromStdString(NumberText(ok ? value : fallback, locale_));
  };
  txtSeamAllowance_->setText(text("seamAllowance", defaults.dSeamAllowance));
  txtHemAllowance_->setText(text("hemAllowance", defaults.dHemAllowance));
  txtVentDiameter_->setText(text("ventDiameter", defaults.dVentDiameter));
  txtVentAllowance_->setText(text("ventAllowance", defaults.dVentAllowance));

  const std::optional<PaperKind> paper =
      PaperKindNamed(settings.value(QStringLiteral("paper")).toString().toStdString());
  paperIndex_ = PaperIndex(paper ? *paper : DefaultPaperFor(PaperLocaleName()));
  cboPaper_->setCurrentIndex(paperIndex_);
  cboUnits_->setCurrentIndex(settings.value(QStringLiteral("units")).toString() ==
                                     QString::fromLatin1(kUnitCaptions[1])
                                 ? 1
                                 : 0);
}

void FrmPattern::SaveSettings() const {
  PatternSettings settings;
  settings.setValue(QStringLiteral("seamAllowance"), options_.dSeamAllowance);
  settings.setValue(QStringLiteral("hemAllowance"), options_.dHemAllowance);
  settings.setValue(QStringLiteral("ventDiameter"), options_.dVentDiameter);
  settings.setValue(QStringLiteral("ventAllowance"), options_.dVentAllowance);
  settings.setValue(QStringLiteral("paper"), QString::fromLatin1(kPapers[paperIndex_].name));
  settings.setValue(QStringLiteral("units"),
                    QString::fromLatin1(kUnitCaptions[cboUnits_->currentIndex()]));
}

PatternTexts FrmPattern::Texts() const {
  return {txtSeamAllowance_->text().toStdString(), txtHemAllowance_->text().toStdString(),
          txtVentDiameter_->text().toStdString(), txtVentAllowance_->text().toStdString()};
}

PaperKind FrmPattern::Paper() const {
  return kPapers[paperIndex_].kind;
}

PatternUnits FrmPattern::Units() const {
  return cboUnits_->currentIndex() == 1 ? PatternUnits::Inches : PatternUnits::Metric;
}

PatternInfo FrmPattern::Info() const {
  PatternInfo info;
  info.algorithmCaption = algorithmCaption_();
  // The command line takes the same date, so that the same inputs give the
  // same bytes.
  info.date = PatternDate();
  info.units = Units();
  info.locale = locale_;
  return info;
}

void FrmPattern::Open(bool activate) {
  // A design that no fabric can follow has no pattern to show.
  if (!CheckPatternDesign(record_, showMessage_)) {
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
        ApplyEntries();
        break;
      default:
        break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

std::optional<PatternOptions> FrmPattern::ReadEntries() {
  // The message box takes the focus from the field, which would read it again.
  if (reading_) {
    return std::nullopt;
  }
  const PatternTexts texts = Texts();
  std::string message;
  const ShowMessage keep = [&message](const std::string& m) { message = m; };
  const std::optional<PatternOptions> options = ReadPatternOptions(texts, record_, locale_, keep);
  if (!options) {
    // The fields are read in order: the first whose text, after the others
    // taken as their defaults, is refused is the one the message is about.
    const std::array<QLineEdit*, 4> fields = {txtSeamAllowance_, txtHemAllowance_, txtVentDiameter_,
                                              txtVentAllowance_};
    QLineEdit* refused = fields.back();
    for (int i = 0; i < static_cast<int>(fields.size()); ++i) {
      PatternTexts probe;
      std::string* const probeTexts[] = {&probe.seamAllowance, &probe.hemAllowance,
                                         &probe.ventDiameter, &probe.ventAllowance};
      const std::string* const typed[] = {&texts.seamAllowance, &texts.hemAllowance,
                                          &texts.ventDiameter, &texts.ventAllowance};
      for (int j = 0; j <= i; ++j) {
        *probeTexts[j] = *typed[j];
      }
      if (!ReadPatternOptions(probe, record_, locale_, [](const std::string&) {})) {
        refused = fields[i];
        break;
      }
    }
    reading_ = true;
    showMessage_(message);
    reading_ = false;
    refused->setFocus(Qt::OtherFocusReason);
    refused->selectAll();
    return std::nullopt;
  }
  return options;
}

bool FrmPattern::ApplyEntries() {
  const std::optional<PatternOptions> options = ReadEntries();
  if (!options) {
    return false;
  }
  const bool changed = options->dSeamAllowance != options_.dSeamAllowance ||
                       options->dHemAllowance != options_.dHemAllowance ||
                       options->dVentDiameter != options_.dVentDiameter ||
                       options->dVentAllowance != options_.dVentAllowance;
  options_ = *options;
  if (changed) {
    Rebuild();
    SaveSettings();
  }
  return true;
}

void FrmPattern::Rebuild() {
  pattern_ = BuildPattern(record_, options_);
  std::optional<PatternTiling> tiling = TilePattern(pattern_, Paper(), showMessage_);
  if (!tiling) {
    // Only one sheet of the pattern's size can be refused (a new design too
    // large for it): the locale's paper takes its place.
    paperIndex_ = PaperIndex(DefaultPaperFor(PaperLocaleName()));
    cboPaper_->setCurrentIndex(paperIndex_);
    tiling = TilePattern(pattern_, Paper(), showMessage_);
  }
  tiling_ = tiling ? *tiling : PatternTiling();
  picPreview_->SetPages(tiling_, [this](QPainter& painter, int page) {
    PaintPatternPage(painter, record_, pattern_, tiling_, page, Info());
  });
  lblSummary_->setText(Summary());
}

void FrmPattern::PaperChosen() {
  const int before = paperIndex_;
  paperIndex_ = cboPaper_->currentIndex();
  if (before == paperIndex_) {
    return;
  }
  std::optional<PatternTiling> tiling = TilePattern(pattern_, Paper(), showMessage_);
  if (!tiling) {
    paperIndex_ = before;
    cboPaper_->setCurrentIndex(before);
    return;
  }
  tiling_ = *tiling;
  picPreview_->SetPages(tiling_, [this](QPainter& painter, int page) {
    PaintPatternPage(painter, record_, pattern_, tiling_, page, Info());
  });
  lblSummary_->setText(Summary());
  SaveSettings();
}

void FrmPattern::UnitsChosen() {
  picPreview_->widget()->update();
  lblSummary_->setText(Summary());
  SaveSettings();
}

QString FrmPattern::Summary() const {
  const int pages = static_cast<int>(tiling_.tiles.size());
  const QString times = QString(QChar(0x00D7));
  QString sheets = QStringLiteral("%1 %2 (%3 %4 %5), ")
                       .arg(pages)
                       .arg(pages == 1 ? QStringLiteral("page") : QStringLiteral("pages"))
                       .arg(tiling_.columns)
                       .arg(times)
                       .arg(tiling_.rows);
  if (tiling_.paper == PaperKind::Single) {
    sheets += QStringLiteral("one sheet %1 %2 %3 mm")
                  .arg(Decimal(tiling_.pageWidthMm, 0, locale_), times,
                       Decimal(tiling_.pageHeightMm, 0, locale_));
  } else {
    sheets += QString::fromLatin1(kPapers[PaperIndex(tiling_.paper)].caption) +
              (tiling_.landscape ? QStringLiteral(" landscape") : QStringLiteral(" portrait"));
  }
  const bool inches = Units() == PatternUnits::Inches;
  const double perUnit = inches ? kMmPerInch : kMmPerCm;
  const int decimals = inches ? 2 : 1;
  const QString unit = QString::fromLatin1(kUnitCaptions[inches ? 1 : 0]);
  return sheets + QStringLiteral("; pattern %1 %2 wide, %3 %2 long")
                      .arg(Decimal((pattern_.maxX - pattern_.minX) / perUnit, decimals, locale_),
                           unit,
                           Decimal((pattern_.maxY - pattern_.minY) / perUnit, decimals, locale_));
}

void FrmPattern::Print() {
  if (!ApplyEntries()) {
    return;
  }
  showMessage_(kActualSizeMessage);

  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromLatin1(kPatternDocumentName));
  printer.setFullPage(true);
  if (Paper() != PaperKind::Single) {
    printer.setPageSize(QPageSize(kPapers[paperIndex_].pageSize));
  }
  printer.setPageOrientation(tiling_.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  // The sheets the other papers would need, so that the dialog's page range
  // reaches the last page whatever paper is chosen there.
  int lastPage = static_cast<int>(tiling_.tiles.size());
  for (const PaperItem& item : kPapers) {
    if (item.kind != PaperKind::Single) {
      lastPage = std::max(
          lastPage,
          static_cast<int>(TilePatternOnPaper(pattern_, PaperSizeOf(item.kind)).tiles.size()));
    }
  }
  switch (dialogs_.askPrinter(this, printer, lastPage)) {
    case PrintAnswer::kPrint:
      break;
    case PrintAnswer::kCancel:
      return;
    case PrintAnswer::kNoPrinter:
      showMessage_(kPatternNoPrinterMessage);
      return;
  }

  // Never scaled: a printer whose paper differs gets the pattern tiled for
  // its paper.
  const QSizeF printerPaper = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
  const PatternTiling tiling =
      Paper() != PaperKind::Single && SamePaper(printerPaper, PaperSizeOf(Paper()))
          ? tiling_
          : TilePatternOnPaper(pattern_,
                               PaperSize{std::min(printerPaper.width(), printerPaper.height()),
                                         std::max(printerPaper.width(), printerPaper.height())});
  const QPageRanges ranges =
      printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
  const PatternInfo info = Info();
  const auto paint = [&](QPagedPaintDevice& device) {
    // The whole sheet: the painter's origin is its corner, not the printable
    // area's, and nothing moves the pattern by the printer's margins.
    QPageLayout layout = device.pageLayout();
    layout.setOrientation(tiling.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    layout.setMode(QPageLayout::FullPageMode);
    device.setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(&device)) {
      return false;
    }
    const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
    bool first = true;
    for (int page = 0; page < static_cast<int>(tiling.tiles.size()); ++page) {
      if (!ranges.isEmpty() && !ranges.contains(page + 1)) {
        continue;
      }
      if (!first && !device.newPage()) {
        return false;
      }
      first = false;
      painter.save();
      painter.scale(dotsPerMm, dotsPerMm);
      PaintPatternPage(painter, record_, pattern_, tiling, page, info);
      painter.restore();
    }
    return painter.end();
  };
  switch (PrintPages(printer, QString::fromLatin1(kPatternDocumentName), paint)) {
    case PrintOutcome::kPrinted:
      break;
    case PrintOutcome::kNoPrinter:
      showMessage_(kPatternNoPrinterMessage);
      break;
    case PrintOutcome::kFailed:
      showMessage_(kPatternPrintFailedMessage);
      break;
  }
}

void FrmPattern::Save() {
  if (!ApplyEntries()) {
    return;
  }
  const QString suggested =
      lastSavePath_.isEmpty() ? QDir::home().filePath(QStringLiteral("gore.pdf")) : lastSavePath_;
  const QString path = dialogs_.askSavePath(this, suggested);
  if (path.isEmpty()) {
    return;
  }
  const std::optional<PatternFormat> format = PatternFormatFor(path.toStdString());
  if (!format) {
    showMessage_("The pattern can be saved as .pdf, .svg or .dxf.");
    return;
  }
  std::string error;
  if (!WritePatternFile(path.toStdString(), *format, record_, pattern_, tiling_, Info(), error)) {
    showMessage_("The pattern could not be saved: " + error);
    return;
  }
  lastSavePath_ = path;
}
