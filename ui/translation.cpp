/*
 * Lists the folders to search relative to the executable, then loads the first translation that
 * matches the locale and hands it to the application.
 */
#include "ui/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

QStringList TranslationFolders() {
  const QDir program(QCoreApplication::applicationDirPath());
  return {program.filePath(QStringLiteral("translations")),
          program.filePath(QStringLiteral("../share/velgora/translations"))};
}

bool InstallTranslation(QTranslator& translator, const QLocale& locale,
                        const QStringList& folders) {
  for (const QString& folder : folders) {
    // Tries velgora_de_DE.qm, then velgora_de.qm, for each of the locale's languages.
    if (translator.load(locale, QStringLiteral("velgora"), QStringLiteral("_"), folder)) {
      // The application keeps only a pointer, so the translator must outlive its use.
      return QCoreApplication::installTranslator(&translator);
    }
  }
  return false;
}
