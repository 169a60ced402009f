#include "ui/program_settings.h"

#include <QString>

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
