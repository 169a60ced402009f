// The main window's design files: New, Open, Save and Save As, the caption
// that names the open file, the question before changed values are dropped,
// and a file dropped onto the window.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <tuple>
#include <utility>

#include "engine/progress_sink.h"
#include "pattern_files/pattern_files.h"
#include "ui/frm_main.h"

namespace {

// The one local .velgora file that a drag carries, or empty.
QString DroppedDesign(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls() || data->urls().size() != 1) {
    return {};
  }
  const QUrl url = data->urls().front();
  const QString path = url.toLocalFile();
  if (!url.isLocalFile() || !IsDesignFileName(QFile::encodeName(path).toStdString())) {
    return {};
  }
  return path;
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

void FrmMain::AddFileMenu(QMenuBar* bar) {
  QMenu* file = bar->addMenu(tr("&File"));
  file->setObjectName(QStringLiteral("mnuFile"));
  const auto add = [this, file](const char* name, const QString& caption, const QKeySequence& key,
                                auto run) {
    QAction* action = file->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(key);
    connect(action, &QAction::triggered, this, run);
    return action;
  };
  add("actNew", tr("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewDesign(); });
  chainActions_.append(add("actOpen", tr("&Open..."), QKeySequence(Qt::CTRL | Qt::Key_O),
                           [this] { AskOpenDesign(); }));
  mnuRecent_ = file->addMenu(tr("Open &Recent"));
  mnuRecent_->setObjectName(QStringLiteral("mnuRecent"));
  FillRecentMenu();
  file->addSeparator();
  chainActions_.append(
      add("actSave", tr("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveDesign(); }));
  chainActions_.append(add("actSaveAs", tr("Save &As..."),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
                           [this] { SaveDesignAs(); }));
  file->addSeparator();
  add("actExit", tr("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
}

void FrmMain::FillRecentMenu() {
  if (mnuRecent_ == nullptr) {
    return;
  }
  mnuRecent_->clear();
  const QStringList paths = recent_.Paths();
  for (qsizetype i = 0; i < paths.size(); ++i) {
    const QString path = paths.at(i);
    QAction* action =
        mnuRecent_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()));
    action->setStatusTip(path);
    action->setToolTip(path);
    connect(action, &QAction::triggered, this, [this, path] { OpenRecentDesign(path); });
  }
  mnuRecent_->setEnabled(!paths.isEmpty());
}

void FrmMain::WatchEntries() {
  setAcceptDrops(true);
  for (QLineEdit* field :
       {txtDiameter_, txtHeight_, txtOverhang_, txtPanels_, txtPoints_, txtPrecision_}) {
    connect(field, &QLineEdit::textChanged, this, &FrmMain::UpdateCaption);
  }
  connect(cboAlgorithm_, &QComboBox::currentIndexChanged, this, &FrmMain::UpdateCaption);
}

void FrmMain::WatchResults(FrmResults& results) {
  connect(&results, &FrmResults::MaterialTextsChanged, this, &FrmMain::UpdateCaption);
  // The Cutting Pattern window is made when first asked for.
  connect(&results, &FrmResults::PatternWindowMade, this, [this](FrmPattern* pattern) {
    pattern->SetCanopy(canopy_);
    connect(pattern, &FrmPattern::EntriesEdited, this, &FrmMain::UpdateCaption);
    connect(pattern, &FrmPattern::DescentAsked, this, &FrmMain::ShowDescent);
    ShareChainActions(pattern);
  });
}

DesignEntries FrmMain::Entries() {
  const NumberLocale locale = Locale();
  // The file's own object and the groups no window here shows yet travel on.
  DesignEntries entries = document_.HasFile() ? document_.Saved() : DefaultDesignEntries(locale);
  entries.design = Texts();
  entries.algorithm = AlgorithmAtIndex(AlgorithmIndex());
  std::tie(entries.thickness, entries.density) = CalculatorTexts();
  const FrmPattern* pattern = PatternWindow();
  const PatternEntries cutting =
      pattern != nullptr ? pattern->Entries() : FrmPattern::StoredEntries(locale);
  entries.pattern = cutting.texts;
  entries.paper = cutting.paper;
  entries.units = PatternUnitsOf(cutting.units).name;
  // The window takes no pieces: the file's stay.
  entries.fabric.texts.rollWidth = cutting.fabric.texts.rollWidth;
  entries.fabric.texts.gap = cutting.fabric.texts.gap;
  entries.fabric.grain = cutting.fabric.grain;
  const FrmDescent* descent = frmDescent_.Existing();
  entries.flight = descent != nullptr ? descent->Entries() : FrmDescent::StoredEntries(locale);
  entries.canopy = canopyTexts_;
  return entries;
}

FrmPattern* FrmMain::PatternWindow() {
  FrmResults* results = frmResults_.Existing();
  return results != nullptr ? results->Pattern() : nullptr;
}

void FrmMain::SetEntries(const DesignEntries& entries) {
  const InputTexts& texts = entries.design;
  txtDiameter_->setText(Text(texts.diameter));
  txtHeight_->setText(Text(texts.height));
  txtOverhang_->setText(Text(texts.overhang));
  txtPanels_->setText(Text(texts.panels));
  txtPoints_->setText(Text(texts.points));
  txtPrecision_->setText(Text(texts.precision));
  cboAlgorithm_->setCurrentIndex(ListIndex(entries.algorithm));
  // The calculator is filled in the window Generate shows next.
  FrmResults& results = frmResults_.Get();
  results.SetMaterialTexts(entries.thickness, entries.density);
  const PatternEntries cutting{entries.pattern, entries.paper,
                               PatternUnitsNamed(entries.units).value_or(PatternUnits::Metric),
                               entries.fabric};
  if (FrmPattern* pattern = PatternWindow()) {
    pattern->SetEntries(cutting);
  } else {
    FrmPattern::StoreEntries(cutting, Locale());
  }
  if (FrmDescent* descent = frmDescent_.Existing()) {
    descent->SetEntries(entries.flight);
  } else {
    FrmDescent::StoreEntries(entries.flight, Locale());
  }
  // A family's file puts its canopy in the Canopy Family window and uses it;
  // a dome's file gives the windows the dome back.
  std::string refusal;
  const std::optional<CanopyParameters> canopy = ReadCanopyTexts(entries.canopy, Locale(), refusal);
  if (canopy && canopy->family != CanopyFamily::Dome) {
    frmCanopy_.Get().SetEntries(entries.canopy);
    UseCanopy(canopy, entries.canopy);
  } else if (canopy_) {
    UseCanopy(std::nullopt, CanopyTexts{});
  }
}

void FrmMain::UpdateCaption() {
  setWindowTitle(document_.Caption());
  setWindowModified(document_.Modified(Entries(), Locale()));
}

bool FrmMain::MayDropChanges() {
  if (!document_.Modified(Entries(), Locale())) {
    return true;
  }
  switch (fileDialogs_.askSaveChanges(document_.ShownFileName())) {
    case SaveChangesAnswer::kSave:
      return SaveDesign();
    case SaveChangesAnswer::kDiscard:
      return true;
    case SaveChangesAnswer::kCancel:
      break;
  }
  return false;
}

bool FrmMain::NewDesign() {
  if (!MayDropChanges()) {
    return false;
  }
  // The main window's and the calculator's starting texts; the other windows
  // keep their entries, as at start-up.
  const DesignEntries defaults = DefaultDesignEntries(Locale());
  DesignEntries entries = Entries();
  entries.design = defaults.design;
  entries.algorithm = defaults.algorithm;
  entries.thickness = defaults.thickness;
  entries.density = defaults.density;
  document_.Clear();
  SetDesignFolder(QString());
  SetEntries(entries);
  UpdateCaption();
  return true;
}

bool FrmMain::AskOpenDesign() {
  const QString folder =
      document_.HasFile() ? QFileInfo(document_.Path()).absolutePath() : QString();
  const QString path = fileDialogs_.askOpenPath(DialogParent(), folder);
  return !path.isEmpty() && OpenDesign(path);
}

bool FrmMain::OpenRecentDesign(const QString& path) {
  if (!QFileInfo::exists(path)) {
    recent_.Remove(path);
    FillRecentMenu();
    showMessage_(tr("%1 is no longer there.  It has been taken off the recent files.")
                     .arg(QFileInfo(path).fileName())
                     .toStdString());
    return false;
  }
  return OpenDesign(path);
}

bool FrmMain::OpenDesign(const QString& path) {
  return OpenDesignBytes(FileNameBytes(path));
}

bool FrmMain::OpenDesignBytes(const std::string& pathBytes) {
  const QString path = FileNameOf(pathBytes);
  // A run lets events through; its design is not to change under it.
  if (running_ || !MayDropChanges()) {
    return false;
  }
  // The pattern's checks need the file's design generated; that generation,
  // once the file is taken, is the design the windows show.
  DesignRecord checked;
  DesignFileOutcome opened = RunFileCheck(checked, [&](ProgressWindowSink& progress) {
    return OpenDesignFile(pathBytes, Locale(), checked, progress);
  });
  if (!opened.Succeeded()) {
    if (!opened.cancelled) {
      showMessage_(opened.message);
    }
    return false;
  }
  SetEntries(*opened.entries);
  // What the windows now show is what the file holds: a text the windows
  // write otherwise, or a paper chosen for the locale, is no change.
  document_.SetFile(pathBytes, *opened.entries);
  document_.SetFile(pathBytes, Entries());
  SetDesignFolder(QFileInfo(path).absolutePath());
  // A name whose bytes no QString holds cannot be found again from the list.
  if (FileNameBytes(path) == pathBytes) {
    recent_.Add(path);
  }
  FillRecentMenu();
  UpdateCaption();
  record_ = std::move(checked);
  ShowDesign(ListIndex(opened.entries->algorithm));
  return true;
}

bool FrmMain::SaveDesign() {
  return document_.HasFile() ? SaveToBytes(document_.PathBytes()) : SaveDesignAs();
}

bool FrmMain::SaveDesignAs() {
  const QString name = document_.HasFile()
                           ? QFileInfo(document_.Path()).fileName()
                           : QStringLiteral("design") + QString::fromLatin1(kDesignFileSuffix);
  QString path = fileDialogs_.askSavePath(DialogParent(), QDir(SaveFolder()).filePath(name));
  if (path.isEmpty()) {
    return false;
  }
  if (!IsDesignFileName(QFile::encodeName(path).toStdString())) {
    path += QString::fromLatin1(kDesignFileSuffix);
  }
  return SaveTo(path);
}

bool FrmMain::SaveTo(const QString& path) {
  return SaveToBytes(FileNameBytes(path));
}

bool FrmMain::SaveToBytes(const std::string& pathBytes) {
  const QString path = FileNameOf(pathBytes);
  const DesignEntries entries = Entries();
  DesignRecord checked;
  // The save's check goes without the progress window: a run hides the
  // chain's windows and shows them again, which takes the keyboard and an
  // entry still being typed from the window the user saves from. It also
  // runs while a run lets events through, as a close may ask for a save.
  NullProgressSink sink;
  const DesignFileOutcome saved = SaveDesignFile(pathBytes, entries, Locale(), checked, sink);
  if (!saved.Succeeded()) {
    if (!saved.cancelled) {
      showMessage_(saved.message);
    }
    return false;
  }
  document_.SetFile(pathBytes, entries);
  SetDesignFolder(QFileInfo(path).absolutePath());
  NoteSavedTo(path);
  if (FileNameBytes(path) == pathBytes) {
    recent_.Add(path);
  }
  FillRecentMenu();
  UpdateCaption();
  return true;
}

DesignFileOutcome FrmMain::RunFileCheck(
    DesignRecord& checked, const std::function<DesignFileOutcome(ProgressWindowSink&)>& check) {
  // The progress window takes the keyboard while it stands; the window the
  // user opened or saved from gets it back.
  const QPointer<QWidget> active = QApplication::activeWindow();
  running_ = true;
  progress_.SetRecord(checked);
  DesignFileOutcome outcome = check(progress_);
  progress_.SetRecord(record_);
  running_ = false;
  // A cancelled run leaves the progress window shown.
  if (outcome.cancelled) {
    progress_.Hide();
  }
  if (active != nullptr && active->isVisible()) {
    active->activateWindow();
  }
  return outcome;
}

void FrmMain::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedDesign(event->mimeData()).isEmpty()) {
    event->acceptProposedAction();
  }
}

void FrmMain::dropEvent(QDropEvent* event) {
  const QString path = DroppedDesign(event->mimeData());
  if (path.isEmpty()) {
    return;
  }
  event->acceptProposedAction();
  // Not inside the drop: the source waits for it to return, and opening may
  // ask a question.
  QMetaObject::invokeMethod(
      this, [this, path] { OpenDesign(path); }, Qt::QueuedConnection);
}
