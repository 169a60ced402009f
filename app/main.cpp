#include <QApplication>
#include <QLocale>
#include <QTranslator>

#include <memory>
#include <string>

#include "pattern_files/pattern_files.h"
#include "sysinfo/process.h"
#include "sysinfo/registry.h"
#include "ui/frm_main.h"
#include "ui/program_icon.h"
#include "ui/translation.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velgora"));
  QApplication::setWindowIcon(ProgramIcon());
  // Before the first window: the windows take their texts as they are made.
  QTranslator translator;
  InstallTranslation(translator, QLocale(), TranslationFolders());

  const std::unique_ptr<Registry> registry = MakeSystemRegistry();
  const std::unique_ptr<ProcessLauncher> launcher = MakeSystemProcessLauncher();
  FrmMain frmMain(*registry, *launcher);
  frmMain.show();
  // velgora FILE.velgora, as a file manager starts it for a design file.
  // Qt has taken its own options out of argv; the name stays the system's
  // bytes, which QApplication::arguments() cannot keep where they are not
  // UTF-8.
  if (argc > 1) {
#ifdef _WIN32
    // There argv is in the ANSI code page, which has no letters for most
    // names; Qt's arguments come from the UTF-16 command line.
    const std::string path = FileNameBytes(QApplication::arguments().value(1));
#else
    const std::string path = argv[1];
#endif
    QMetaObject::invokeMethod(
        &frmMain, [&frmMain, path] { frmMain.OpenDesignBytes(path); }, Qt::QueuedConnection);
  }
  return QApplication::exec();
}
