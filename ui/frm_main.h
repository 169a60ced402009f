// The main window and the road of one Generate.
//
// FrmMain owns the one DesignRecord of the program, the progress sink that
// stands for the progress window, the Generator that writes the record, and
// the results window that reads it; it also opens the About window and the
// Descent and Size window, from the menu bar above its client area. Generate
// runs the input checks (design/input_checks.h), converts the texts, runs the
// Generator with this window as its RunSettings and then shows the results.
// Closing this window ends the program at once; with a design file open
// whose values have changed it first asks whether to save them
// (DesignDocument, design_document.h).
#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <utility>

#include "design/design_record.h"
#include "design/input_checks.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"
#include "sysinfo/process.h"
#include "sysinfo/registry.h"
#include "ui/design_document.h"
#include "ui/frm_about.h"
#include "ui/frm_canopy.h"
#include "ui/frm_descent.h"
#include "ui/frm_getting_started.h"
#include "ui/frm_progress.h"
#include "ui/frm_results.h"
#include "ui/window_system.h"

class QAction;
class QComboBox;
class QMenu;
class QMenuBar;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

class FrmMain : public QWidget, private RunSettings {
  Q_OBJECT

 public:
  using EndProgram = std::function<void()>;

  // endProgram is called when the window closes; the program's one ends the
  // process on the spot (EndProgramAtOnce). showMessage shows the input
  // checks' and the About window's messages.
  FrmMain(Registry& registry, ProcessLauncher& launcher, ShowMessage showMessage = ShowMessageBox,
          EndProgram endProgram = EndProgramAtOnce,
          DesignFileDialogs fileDialogs = StandardDesignFileDialogs(), QWidget* parent = nullptr);

  // No handler of any window runs after it, no step of a run, no destructor:
  // the program keeps nothing that would need saving or closing.
  // In a sanitizer build it first checks for leaks and ends with
  // kLeaksFoundStatus when it finds one.
  [[noreturn]] static void EndProgramAtOnce();
  // LeakSanitizer's own exit status.
  static constexpr int kLeaksFoundStatus = 23;

  DesignRecord& Record() { return record_; }
  // The results window, or null when it does not exist.
  FrmResults* Results() { return frmResults_.Existing(); }
  // The About window, or null when it is not open.
  FrmAbout* About() { return frmAbout_.Existing(); }
  // The Descent and Size window, or null when it is not open.
  FrmDescent* Descent() { return frmDescent_.Existing(); }
  // The Getting Started window, or null when it is not open.
  FrmGettingStarted* GettingStarted() { return frmGettingStarted_.Existing(); }
  // What the window's size is given for: everything below the menu bar.
  QWidget* ClientArea() { return client_; }

  // Design files. New puts back the main window's and the calculator's
  // starting texts and closes the file. OpenDesign checks the file by a
  // generation of its design through the progress window, then puts the
  // file's values into every window and shows that generation; a refused
  // file shows its message and changes nothing, and neither does one whose
  // check is cancelled. Each asks first when the open file's values have
  // changed, and does nothing on Cancel; each returns whether it went ahead.
  bool NewDesign();
  bool OpenDesign(const QString& path);
  // The same for a name given as the system's bytes (the command line's),
  // which a QString cannot hold where they are not UTF-8.
  bool OpenDesignBytes(const std::string& path);
  bool AskOpenDesign();
  // One of the recent files; one that is no longer there is taken off the
  // list with a message.
  bool OpenRecentDesign(const QString& path);
  // The last files opened or saved, newest first.
  QStringList RecentDesigns() const { return recent_.Paths(); }
  // To the open file, or to one asked for; false when nothing was saved.
  bool SaveDesign();
  bool SaveDesignAs();
  const DesignDocument& Document() const { return document_; }
  // Every window's entries as a design file keeps them.
  DesignEntries Entries();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void Load();
  // The menus, from left to right; a new one is one more call here.
  void BuildMenuBar();
  QMenu* AddMenu(const char* name, const QString& title);
  void AddToolsMenu();
  void AddHelpMenu();
  void Generate();
  // The record as a completed run of the algorithm left it: into the results
  // and the Descent and Size window.
  void ShowDesign(int algorithm);
  void ShowAbout();
  void ShowDescent();
  // Generates from the fields first when there is no design.
  void ShowPattern();
  // Why the fields cannot be generated, naming the field; empty when they can.
  std::string DesignRefusal();
  // The file commands and Help's F1 work from every window of the chain.
  void ShareChainActions(QWidget* window);
  // The window the user is in, for a dialog to stand over.
  QWidget* DialogParent();
  void UseSize(const Sizing& sizing);
  // The canopy the Cutting Pattern and Descent and Size windows work on: a
  // family's (its texts kept for the design file), or with nothing the dome.
  void UseCanopy(const std::optional<CanopyParameters>& canopy, const CanopyTexts& texts);
  void ShowCanopyFamily();
  // A size the Descent and Size window found for the family in use.
  void UseCanopySize(const CanopyParameters& sized);
  // The results window's thickness and density.
  std::pair<std::string, std::string> CalculatorTexts();
  InputTexts Texts() const;
  // The caption follows every edit of an entry; a dropped file opens.
  // "&File", the bar's first menu.
  void AddFileMenu(QMenuBar* bar);
  // The recent files' menu, after every change of the list.
  void FillRecentMenu();
  void WatchEntries();
  void WatchResults(FrmResults& results);
  // The Cutting Pattern window, or null while there is none.
  FrmPattern* PatternWindow();
  // Asks about changed values of the open file; true to go on.
  bool MayDropChanges();
  bool SaveTo(const QString& path);
  bool SaveToBytes(const std::string& path);
  // Opening or saving a file as a run: its check generates on `checked`, a
  // record of its own that leaves the shown design as it is until the file
  // is taken, through the progress window, whose Cancel cancels the check.
  DesignFileOutcome RunFileCheck(
      DesignRecord& checked, const std::function<DesignFileOutcome(ProgressWindowSink&)>& check);
  void SetEntries(const DesignEntries& entries);
  // The caption for the open file, marked while a value differs from it.
  void UpdateCaption();

  std::string PrecisionText() override;
  int AlgorithmIndex() override;
  NumberLocale Locale() override;

  Registry& registry_;
  ProcessLauncher& launcher_;
  ShowMessage showMessage_;
  EndProgram endProgram_;
  DesignFileDialogs fileDialogs_;
  DesignDocument document_;
  RecentDesignFiles recent_;
  QMenu* mnuRecent_ = nullptr;

  DesignRecord record_;
  ProgressWindowSink progress_{record_};
  Generator<ProgressWindowSink> generator_{record_, progress_, *this};
  WindowHolder<FrmResults> frmResults_;
  WindowHolder<FrmAbout> frmAbout_;
  WindowHolder<FrmDescent> frmDescent_;
  WindowHolder<FrmCanopy> frmCanopy_;
  std::optional<CanopyParameters> canopy_;
  CanopyTexts canopyTexts_;
  WindowHolder<FrmGettingStarted> frmGettingStarted_{[] { return new FrmGettingStarted; }};
  bool running_ = false;
  // The record holds a completed design: the last run was not cancelled.
  bool designComplete_ = false;
  int designAlgorithm_ = 0;
  // Hidden while a run went on, to be shown with the next completed design.
  bool descentHiddenForRun_ = false;

  QWidget* client_;
  QMenuBar* menuBar_ = nullptr;
  QAction* actPattern_ = nullptr;
  QList<QAction*> chainActions_;

  QLineEdit* txtDiameter_;
  QLineEdit* txtHeight_;
  QLineEdit* txtOverhang_;
  QLineEdit* txtPanels_;
  QLineEdit* txtPoints_;
  QLineEdit* txtPrecision_;
  QComboBox* cboAlgorithm_;
  QPushButton* cmdGenerate_;
  QPushButton* cmdAbout_;
  QPushButton* cmdClose_;
};
