#include "ui/program_icon.h"

#include "ui/icons/velgora_16.xpm"
#include "ui/icons/velgora_32.xpm"

QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap(kVelgoraIcon32));
  icon.addPixmap(QPixmap(kVelgoraIcon16));
  return icon;
}

QPixmap ProgramIconPixmap() {
  return QPixmap(kVelgoraIcon32);
}
