// Velgora's settings, one store for every window: on Windows the registry
// key HKEY_CURRENT_USER\Software\Velgora\Velgora, as a Windows program keeps
// them; elsewhere the INI file Velgora/Velgora.ini in the user's settings
// folder (~/.config on Linux). Each window keeps its values in a group of its
// own ("pattern", "descent", ...); an entry field's key is the one that the
// entries table (entries/entry_table.h) gives it.
#pragma once

#include <QSettings>

class ProgramSettings : public QSettings {
 public:
  // The whole store, or one window's group of it.
  ProgramSettings();
  explicit ProgramSettings(const char* group);

  // The key that the entries table gives a design file's member in the
  // windows' settings: "pattern/seamAllowance" for the pattern group's
  // seam_allowance.
  static QString KeyOf(const char* group, const char* member);

  // The format every ProgramSettings made from then on keeps its values in:
  // the system's (the registry on Windows, the INI file elsewhere), or
  // IniFormat, whose folder QSettings::setPath moves. Tests take the INI file
  // in a folder of their own on every system, each process its own, where
  // Windows has one registry for all of them.
  static QSettings::Format SystemFormat();
  static void UseFormat(QSettings::Format format);
};
