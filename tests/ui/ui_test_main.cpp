#include <gtest/gtest.h>
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#ifdef VELGORA_PRIVATE_CUPS
#include "tests/ui/private_cups.h"
#endif
#include "ui/program_settings.h"

int main(int argc, char** argv) {
  // Listing the tests, as CTest does after the build, or running them with
  // no display at hand needs no window system: offscreen unless told.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  // Before anything can ask for a printer: the print library reads where its
  // scheduler is only once, so every test sees the private one or none.
#ifdef VELGORA_PRIVATE_CUPS
  const PrivateCupsFolder cups;
  if (!cups.Created()) {
    return 1;
  }
#endif
  testing::InitGoogleTest(&argc, argv);
  QApplication application(argc, argv);
  // The windows keep their settings in the user's folder, or on Windows in
  // the registry; the tests keep theirs in an INI file in a folder of their
  // own, each test's process its own, so that no test reads or changes the
  // user's or another test's.
  const QTemporaryDir settings;
  if (!settings.isValid()) {
    return 1;
  }
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
  ProgramSettings::UseFormat(QSettings::IniFormat);
  return RUN_ALL_TESTS();
}
