#include "ui/program_icon.h"

#include <QCoreApplication>

#include "ui/icons/velgora_16.xpm"
#include "ui/icons/velgora_32.xpm"

namespace {

// Made once and shared. A window system turns a window's icon into its own
// format through QIcon::pixmap, which keeps each result in QPixmapCache under
// the pixmap's cache key: fresh pixmaps for every window would add entries
// with every About that is opened.
struct Icons {
  QPixmap large{kVelgoraIcon32};
  QPixmap small{kVelgoraIcon16};
  QIcon icon;
};

Icons* icons = nullptr;

void ReleaseIcons() {
  delete icons;
  icons = nullptr;
}

const Icons& SharedIcons() {
  if (icons == nullptr) {
    icons = new Icons;
    icons->icon.addPixmap(icons->large);
    icons->icon.addPixmap(icons->small);
    // Freed with the application, while the window system still exists.
    qAddPostRoutine(ReleaseIcons);
  }
  return *icons;
}

}  // namespace

QIcon ProgramIcon() {
  return SharedIcons().icon;
}

QPixmap ProgramIconPixmap() {
  return SharedIcons().large;
}
