#include "ui/program_settings.h"

#include <QString>
#include <QtGlobal>

#include "entries/entry_table.h"
#include "ui/window_system.h"

namespace {

QSettings::Format& ChosenFormat() {
  static QSettings::Format format = ProgramSettings::SystemFormat();
  return format;
}

}  // namespace

ProgramSettings::ProgramSettings()
    : QSettings(ChosenFormat(), QSettings::UserScope, QString::fromLatin1(kApplicationTitle),
                QString::fromLatin1(kApplicationTitle)) {}

ProgramSettings::ProgramSettings(const char* group) : ProgramSettings() {
  beginGroup(QString::fromLatin1(group));
}

QString ProgramSettings::KeyOf(const char* group, const char* member) {
  const EntryRow* row = EntryRowOf(group, member);
  Q_ASSERT(row != nullptr && row->setting != nullptr);
  return row != nullptr && row->setting != nullptr ? QString::fromLatin1(row->setting) : QString();
}

QSettings::Format ProgramSettings::SystemFormat() {
  // Elsewhere the native format would be a .conf file: a user's settings
  // stay in the .ini file they have always been in.
#ifdef _WIN32
  return QSettings::NativeFormat;
#else
  return QSettings::IniFormat;
#endif
}

void ProgramSettings::UseFormat(QSettings::Format format) {
  ChosenFormat() = format;
}
