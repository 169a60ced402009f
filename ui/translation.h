// The program's translation, where one is installed: Qt Linguist's .qm files
// named velgora_LANGUAGE.qm (velgora_de.qm, velgora_pt_BR.qm) in a
// translations folder. None ships; without one the windows show English.
#pragma once

#include <QStringList>

class QLocale;
class QTranslator;

// Where the program looks: the translations folder beside it, then the
// installed one under share/velgora.
QStringList TranslationFolders();

// Loads into `translator` the translation for `locale` from the first folder
// that has one, and installs it in the application; false where none is.
bool InstallTranslation(QTranslator& translator, const QLocale& locale, const QStringList& folders);
