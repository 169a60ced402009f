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
  return QApplication::exec();
}
