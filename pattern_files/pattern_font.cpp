#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "pattern_files/pattern_style.h"

void UsePatternFontFiles() {
  // Once for each application: the fonts go with the one they were added to.
  QCoreApplication* application = QCoreApplication::instance();
  static const char* const kAdded = "velgoraPatternFontFiles";
  if (application == nullptr || application->property(kAdded).toBool()) {
    return;
  }
  application->setProperty(kAdded, true);
  const QDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
  for (const QString& name : folder.entryList({QStringLiteral("*.ttf")}, QDir::Files)) {
    QFontDatabase::addApplicationFont(folder.filePath(name));
  }
}
