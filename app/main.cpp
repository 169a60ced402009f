#include <QApplication>

#include <memory>

#include "sysinfo/process.h"
#include "sysinfo/registry.h"
#include "ui/frm_main.h"
#include "ui/program_icon.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velgora"));
  QApplication::setWindowIcon(ProgramIcon());

  const std::unique_ptr<Registry> registry = MakeSystemRegistry();
  const std::unique_ptr<ProcessLauncher> launcher = MakeSystemProcessLauncher();
  FrmMain frmMain(*registry, *launcher);
  frmMain.show();
  // velgora FILE.velgora, as a file manager starts it for a design file.
  // Qt has taken its own options out of the arguments.
  if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1) {
    const QString path = arguments.at(1);
    QMetaObject::invokeMethod(
        &frmMain, [&frmMain, path] { frmMain.OpenDesign(path); }, Qt::QueuedConnection);
  }
  return QApplication::exec();
}
