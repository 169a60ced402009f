// frmPattern, the "Cutting Pattern" window: the true-scale pattern of the
// design that its owner, the results window, shows.
//
//   texts of the four allowances -> ReadPatternOptions -> BuildPattern
//     -> TilePattern(paper) -> the preview, the printer and the files,
//   all three drawn by PaintPatternPage; Save writes what the command line's
//   `pattern` command writes for the same inputs (WritePatternFile).
//   the Fabric entries -> ReadFabricOptions -> LayOutFabric -> the Fabric
//   Layout view (PaintFabricMap) and Save Layout (FabricLayoutBytes), as
//   `velgora-cli layout` makes them.
// The pattern, its tiling and the layout are made off the window's thread,
// each newer entry dropping the work begun for the one before.
//
// The window reads the design record whenever it opens; it changes nothing
// in it. Its last allowances, paper, units and Fabric entries are kept in
// the settings.
#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "design_file/design_file.h"
#include "pattern/fabric_layout.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "ui/unit_field.h"
#include "ui/window_system.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTimer;
class QTabWidget;
class FabricLayoutView;
class PatternPreview;

inline constexpr const char* kActualSizeMessage = QT_TRANSLATE_NOOP(
    "FrmPattern", "Print at actual size (100 %). Check the 100 mm square on page 1.");
// The print failures are translated where the message is made.
inline constexpr const char* kPatternNoPrinterMessage = QT_TRANSLATE_NOOP(
    "Printing", "The pattern could not be printed because no printer is available.");
inline constexpr const char* kPatternPrintFailedMessage =
    QT_TRANSLATE_NOOP("Printing", "The pattern could not be printed.");
inline constexpr const char* kPatternDocumentName = "Velgora Cutting Pattern";

enum class PrintAnswer { kPrint, kCancel, kNoPrinter };

// The dialogs the window opens; tests put in their own answers.
struct PatternDialogs {
  // The print dialog for printer, pages 1 to lastPage; kNoPrinter, without
  // a dialog, when the system has no printer.
  using AskPrinter = std::function<PrintAnswer(QWidget* parent, QPrinter& printer, int lastPage)>;
  // The save dialog; the chosen path, or empty when cancelled.
  using AskSavePath = std::function<QString(QWidget* parent, const QString& suggested)>;

  // The pattern's save dialog, whose filters also choose the profile: the
  // path (empty when cancelled) and whether a cutter's SVG or DXF was asked for.
  struct SaveChoice {
    QString path;
    PatternProfile profile = PatternProfile::Print;
  };
  using AskPatternSave = std::function<SaveChoice(QWidget* parent, const QString& suggested)>;

  AskPrinter askPrinter;
  AskSavePath askSavePath;
  // The save dialog for the fabric layout; askSavePath when not given.
  AskSavePath askLayoutPath = {};
  // The pattern's save dialog with its profiles; askSavePath, for print, when
  // not given.
  AskPatternSave askPatternSave = {};
};
// QPrintDialog and QFileDialog.
PatternDialogs StandardPatternDialogs();

// The window's entries, as a design file keeps them.
struct PatternEntries {
  PatternTexts texts;
  std::optional<PaperKind> paper;  // nothing: the locale's
  PatternUnits units = PatternUnits::Metric;
  FabricEntries fabric;  // the roll width in centimetres; no pieces of its own
};

class FrmPattern : public QWidget {
  Q_OBJECT

 public:
  using AlgorithmCaption = std::function<std::string()>;

  FrmPattern(const DesignRecord& record, AlgorithmCaption algorithmCaption, NumberLocale locale,
             ShowMessage showMessage, PatternDialogs dialogs, QWidget* owner);
  ~FrmPattern() override;

  // Builds the pattern of the record's design afresh and shows the window
  // in front; activate: it also takes the keyboard. A design that cannot be
  // cut gets its message instead, and the window stays hidden.
  void Open(bool activate = true);
  // Hides it for its owner; the next Open of the owner's shows it again.
  void HideWithOwner();
  // The canopy the window cuts: a family's (the caption names it), or the
  // record's dome with nothing. The family's own vent stands for the vent
  // diameter field, which is then disabled. Rebuilds an open window.
  void SetCanopy(const std::optional<CanopyParameters>& canopy);
  const std::optional<CanopyParameters>& Canopy() const { return canopy_; }
  // Shown by the user and not closed by the user since.
  bool IsOpen() const { return open_; }

  // The pattern and its tiling shown; one still being made is waited for.
  const GorePattern& Pattern() const;
  const PatternTiling& Tiling() const;
  // The pattern (or its tiling for another paper) is being made off the
  // window's thread.
  bool MakingPattern() const { return patternJob_ != nullptr; }
  const PatternOptions& Options() const { return options_; }
  PaperKind Paper() const;
  PatternUnits Units() const;
  // The line under the preview.
  QString Summary() const;

  // The gores on the roll the Fabric entries describe; nothing while they
  // are refused (the view then shows why) or after Cancel. A layout still
  // being made is waited for.
  const std::optional<FabricLayout>& Layout() const;
  // A layout is being made off the window's thread.
  bool LayingOut() const { return layoutJob_ != nullptr; }
  // What the layout shown or being made was asked for; nothing while the
  // entries are refused. A pattern still being made is waited for.
  const std::optional<FabricOptions>& LayoutOptions() const;
  // The line under the Fabric Layout view: the command line's sentence.
  QString LayoutSummary() const;
  // What the Fabric group says beside the roll width: the same sentence, or
  // why there is none.
  QString FabricSentence() const;
  // The line beside Print: how to print, then what the last print sent where.
  QString Status() const;
  // Reads the Fabric entries; on a refusal shows its message, puts the focus
  // on the field, changes nothing and returns false.
  bool ApplyFabricEntries();

  // Reads the four entries; on a refusal shows its message, puts the focus
  // on the field, changes nothing and returns false.
  bool ApplyEntries();

  // The entries as the fields hold them, the paper always chosen.
  PatternEntries Entries() const;
  // Puts entries into the fields as if typed and chosen, and keeps them in
  // the settings; the next Open builds the pattern from them.
  void SetEntries(const PatternEntries& entries);
  // What a window made now starts from (the settings), and the way to set
  // it while there is none.
  static PatternEntries StoredEntries(const NumberLocale& locale);
  static void StoreEntries(const PatternEntries& entries, const NumberLocale& locale);

 signals:
  // The user has typed into a field or chosen a paper or units.
  void EntriesEdited();
  // Descent and Size... pressed.
  void DescentAsked();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QGroupBox* MakeAllowances();
  QGroupBox* MakePaperGroup();
  QGroupBox* MakeFabricGroup();
  void MakeButtonsAndPreview();
  void LayOutControls(QGroupBox* allowances, QGroupBox* paper, QGroupBox* fabric);
  void Connect();

  // The four entries read, or nothing after the refusal's message.
  std::optional<PatternOptions> ReadEntries();
  QLineEdit* Field(PatternField field) const;
  void LoadSettings();
  void ShowEntries(const PatternEntries& entries);
  void SaveSettings() const;
  // The pattern for the entries, the grain and the paper as they stand, its
  // layout after it; storeGrain: the grain is kept in the settings once the
  // layout takes it.
  void Rebuild(bool storeGrain = false);
  struct PatternJob;
  // The pattern built afresh (build) or only tiled for the paper chosen: made
  // off the window's thread, any pattern still being made for older entries
  // stopped.
  void StartPattern(bool build, bool storeGrain);
  void PatternDone(const std::shared_ptr<PatternJob>& job);
  // Waits for the pattern being made, if any, and shows it.
  void SettlePattern() const;
  // The line under the preview for pattern_ and tiling_.
  QString SummaryText() const;
  // The preview and the summary for tiling_.
  void ShowTiling();
  void PaperChosen();
  void UnitsChosen();
  void ShowZoomHint();
  // Ctrl+Tab and Ctrl+PgDn from anywhere in the window, by steps of +1 or -1.
  void StepTab(int step);
  void Dismiss();
  std::optional<CanopyParameters> canopy_;
  void Print();
  // The printer as the window's paper and tiling set it up for the dialog.
  void PreparePrinter(QPrinter& printer) const;
  // The most pages any paper would need, for the dialog's page range.
  int MostPages() const;
  // The tiling for the paper left in the printer by the dialog: the window's
  // own for the same paper. Nothing, after its message, for a refusal.
  std::optional<PatternTiling> PrinterTiling(const QPrinter& printer) const;
  void Save();
  // The Fabric entries read for the pattern; the refusal when they cannot be.
  std::optional<FabricOptions> ReadFabricEntries(FabricRefusal& refusal) const;
  // The layout and its view for the entries as they stand: made off the
  // window's thread, any layout still being made for older entries stopped.
  // False when the entries are refused.
  bool RebuildLayout();
  struct LayoutJob;
  // Waits up to waitMs for it to be done.
  void StartLayout(const FabricOptions& options, int waitMs);
  void LayoutDone(const std::shared_ptr<LayoutJob>& job) const;
  // Waits for the layout being made, if any, and shows it.
  void SettleLayout() const;
  void ShowLayout() const;
  void CancelLayout();
  // Stops the layout being made and forgets the one shown.
  void DropLayout();
  void ShowLayoutCancelled() const;
  void GrainChosen();
  void SaveLayout();
  UnitSystem System() const;
  PaperSize MapPaper() const;
  FabricWidthUnit WidthUnit() const;
  PatternTexts Texts() const;
  PatternInfo Info() const;

  const DesignRecord& record_;
  AlgorithmCaption algorithmCaption_;
  NumberLocale locale_;
  ShowMessage showMessage_;
  PatternDialogs dialogs_;

  PatternOptions options_;
  // Shared with the layouts made from it and the thread that tiles it anew.
  std::shared_ptr<const GorePattern> pattern_ = std::make_shared<const GorePattern>();
  PatternTiling tiling_;
  int paperIndex_ = 0;                      // the paper chosen
  int tiledPaperIndex_ = 0;                 // the paper the tiling is for
  std::shared_ptr<PatternJob> patternJob_;  // the one whose result is wanted
  std::vector<std::shared_ptr<PatternJob>> runningPatternJobs_;
  // The names last saved as; the folder is SaveFolder's.
  QString lastSaveName_;
  QString lastLayoutName_;
  // Mutable: a layout still being made is waited for and shown by the
  // accessors too.
  mutable std::optional<FabricLayout> layout_;
  mutable std::shared_ptr<LayoutJob> layoutJob_;  // the one whose result is wanted
  mutable std::vector<std::shared_ptr<LayoutJob>> runningJobs_;
  mutable bool saveWhenLaidOut_ = false;
  // The Fabric entries were applied while the pattern was being made.
  bool applyFabricWhenMade_ = false;
  // What the last layout was asked for, so that the same entries read again
  // start nothing.
  std::optional<FabricOptions> laidOutFor_;
  int patternVersion_ = 0;
  int laidOutVersion_ = -1;
  std::string layoutRefusal_;
  // The last Fabric entries accepted, as the settings keep them.
  FabricOptions fabric_;
  // The lengths in the window's unit: an unedited field gives back the very
  // number it was given, of which it shows a rounding (in inches too).
  std::unique_ptr<UnitField> seamAllowance_;
  std::unique_ptr<UnitField> hemAllowance_;
  std::unique_ptr<UnitField> ventDiameter_;
  std::unique_ptr<UnitField> ventAllowance_;
  std::unique_ptr<UnitField> rollWidth_;
  std::unique_ptr<UnitField> gap_;
  std::vector<UnitField*> unitFields_;
  bool open_ = false;
  bool reading_ = false;

  QLineEdit* txtSeamAllowance_;
  QLineEdit* txtHemAllowance_;
  QLineEdit* txtVentDiameter_;
  QLineEdit* txtVentAllowance_;
  QComboBox* cboPaper_;
  QComboBox* cboUnits_;
  QLineEdit* txtRollWidth_;
  QLabel* lblRollWidthUnit_;
  QComboBox* cboGrain_;
  QLineEdit* txtGap_;
  QTabWidget* tabViews_;
  FabricLayoutView* picFabricLayout_;
  QProgressBar* prgLayout_;
  QPushButton* cmdCancelLayout_;
  QTimer* layoutTicker_;
  QLabel* lblFabricSummary_;
  QLabel* lblFabricBuy_;
  QLabel* lblStatus_;
  QLabel* lblZoomHint_;
  QPushButton* cmdDescent_;
  QPushButton* cmdSaveLayout_;
  PatternPreview* picPreview_;
  QLabel* lblSummary_;
  QPushButton* cmdFit_;
  QPushButton* cmdPrint_;
  QPushButton* cmdSave_;
  QPushButton* cmdClose_;
};
