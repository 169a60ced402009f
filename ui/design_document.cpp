/*
 * Keeps the open design file's name with its last saved entries, and the list of recent paths. The
 * name's bytes decide whether a file is open; the QString path and the saved entries are set and
 * cleared together with them. The caption and the test for changes both depend on that. The recent
 * list has no copy in memory: a change reads it from the settings, edits it and writes it back.
 */
#include "ui/design_document.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QVariant>

#include <optional>
#include <string>
#include <utility>

#include "design/shown_name.h"
#include "pattern_files/pattern_files.h"
#include "ui/program_settings.h"
#include "ui/window_system.h"

namespace {

const char* const kRecentKey = "recentDesignFiles";

}  // namespace

SaveChangesAnswer AskSaveChangesWithBox(const QString& fileName) {
  QMessageBox box(
      QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
      QCoreApplication::translate("DesignDocument", "Save the changes to %1?").arg(fileName),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChangesAnswer::kSave;
    case QMessageBox::Discard:
      return SaveChangesAnswer::kDiscard;
    // Escape and closing the box end here too, so values are dropped only on an explicit Discard.
    default:
      return SaveChangesAnswer::kCancel;
  }
}

DesignFileDialogs StandardDesignFileDialogs() {
  const QString filter =
      QCoreApplication::translate("DesignDocument", "Velgora designs (*.velgora)");
  // The lambdas outlive this call, so each holds its own copy of the filter.
  return {[filter](QWidget* parent, const QString& folder) {
            return QFileDialog::getOpenFileName(
                parent, QCoreApplication::translate("DesignDocument", "Open Design"), folder,
                filter);
          },
          [filter](QWidget* parent, const QString& suggested) {
            return AskSaveFileName(parent,
                                   QCoreApplication::translate("DesignDocument", "Save Design As"),
                                   suggested, filter);
          },
          AskSaveChangesWithBox};
}

void DesignDocument::SetFile(const QString& path, DesignEntries entries) {
  // Goes through the bytes, so that path_ is derived from bytes_ in one place.
  SetFile(FileNameBytes(path), std::move(entries));
}

void DesignDocument::SetFile(const std::string& pathBytes, DesignEntries entries) {
  bytes_ = pathBytes;
  path_ = FileNameOf(pathBytes);
  saved_ = std::move(entries);
}

QString DesignDocument::ShownFileName() const {
  // Only the part after the last slash: /home/a/x.velgora gives x.velgora, and a name without a
  // slash is taken whole.
  const std::size_t slash = bytes_.rfind('/');
  return QString::fromStdString(
      ShownName(slash == std::string::npos ? bytes_ : bytes_.substr(slash + 1)));
}

void DesignDocument::Clear() {
  path_.clear();
  bytes_.clear();
  saved_ = {};
}

QString DesignDocument::Caption() const {
  const QString title = QString::fromLatin1(kApplicationTitle);
  if (!HasFile()) {
    return title;
  }
  return ShownFileName() + QStringLiteral("[*] - ") + title;
}

bool DesignDocument::Modified(const DesignEntries& current, const NumberLocale& locale) const {
  return HasFile() && EntriesDiffer(current, saved_, locale);
}

QStringList RecentDesignFiles::Paths() const {
  QStringList paths = ProgramSettings().value(QString::fromLatin1(kRecentKey)).toStringList();
  // A null QString equals an empty one, so blank entries go before the list is cut to size.
  paths.removeAll(QString());
  paths.removeDuplicates();
  while (paths.size() > kMaxFiles) {
    paths.removeLast();
  }
  return paths;
}

void RecentDesignFiles::Add(const QString& path) {
  const QString absolute = QFileInfo(path).absoluteFilePath();
  QStringList paths = Paths();
  // Taken out first, so that a file already listed moves to the top instead of standing there
  // twice.
  paths.removeAll(absolute);
  paths.prepend(absolute);
  while (paths.size() > kMaxFiles) {
    paths.removeLast();
  }
  ProgramSettings().setValue(QString::fromLatin1(kRecentKey), paths);
}

void RecentDesignFiles::Remove(const QString& path) {
  QStringList paths = Paths();
  paths.removeAll(QFileInfo(path).absoluteFilePath());
  // The path exactly as passed goes too, since it need not be the absolute form that Add stores.
  paths.removeAll(path);
  ProgramSettings().setValue(QString::fromLatin1(kRecentKey), paths);
}
