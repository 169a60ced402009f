// The design file the main window has open, and the files opened lately.
//
// FrmMain keeps one DesignDocument: the open file's path (none at start-up
// and after New) and its entries as last opened or saved. The windows'
// entries are compared with them for the caption's [*] mark and for the
// question before they are dropped. RecentDesignFiles keeps the last eight
// paths in the program's settings.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <string>

#include "design/number_locale.h"
#include "design_file/design_file.h"
#include "entries/entry_table.h"

enum class SaveChangesAnswer { kSave, kDiscard, kCancel };
// Asked with the open file's name when its values would be dropped.
using AskSaveChanges = std::function<SaveChangesAnswer(const QString& fileName)>;
// Modal, with Save, Discard and Cancel, the application title as its title.
SaveChangesAnswer AskSaveChangesWithBox(const QString& fileName);

class QWidget;

// The main window's dialogs for design files; tests give their own.
struct DesignFileDialogs {
  // The file to open, or empty when cancelled; starts in `folder`.
  using AskOpenPath = std::function<QString(QWidget* parent, const QString& folder)>;
  // The file to save as, or empty when cancelled; suggests `suggested`.
  using AskSavePath = std::function<QString(QWidget* parent, const QString& suggested)>;

  AskOpenPath askOpenPath;
  AskSavePath askSavePath;
  AskSaveChanges askSaveChanges;
};
// QFileDialog for the paths, AskSaveChangesWithBox for the question.
DesignFileDialogs StandardDesignFileDialogs();

class DesignDocument {
 public:
  bool HasFile() const { return !bytes_.empty(); }
  const QString& Path() const { return path_; }
  // The name as the system's bytes, which Path() cannot hold where they are
  // not UTF-8: the file that is saved to.
  const std::string& PathBytes() const { return bytes_; }
  // The file opened or saved, with the entries it now holds.
  void SetFile(const QString& path, DesignEntries entries);
  void SetFile(const std::string& pathBytes, DesignEntries entries);
  // The file's name as a message or a question shows it: quoted where it
  // cannot be shown as it is ($'rocket\351.velgora').
  QString ShownFileName() const;
  // No file: New.
  void Clear();
  const DesignEntries& Saved() const { return saved_; }

  // "Velgora" without a file, "NAME.velgora[*] - Velgora" with one; Qt shows
  // the [*] while the window is marked modified.
  QString Caption() const;
  // Without a file nothing counts as a change: there is nothing to differ from.
  bool Modified(const DesignEntries& current, const NumberLocale& locale) const;

 private:
  QString path_;
  std::string bytes_;
  DesignEntries saved_;
};

// The last files opened or saved, newest first, kept in the settings.
class RecentDesignFiles {
 public:
  static constexpr int kMaxFiles = 8;

  QStringList Paths() const;
  // To the top of the list; the ninth drops off.
  void Add(const QString& path);
  void Remove(const QString& path);
};
