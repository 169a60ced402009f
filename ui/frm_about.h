#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

#include "sysinfo/process.h"
#include "sysinfo/registry.h"
#include "sysinfo/sysinfo.h"

class QLabel;
class QPushButton;

// The About window: name, version and description beside the icon; OK closes
// it, System Info starts the system information tool through the registry
// and launcher it is given (sysinfo/sysinfo.h). The WindowHolder that shows
// it deletes it when it closes and creates a fresh one next time.
class FrmAbout : public QWidget {
  Q_OBJECT

 public:
  FrmAbout(Registry& registry, ProcessLauncher& launcher, ShowMessage showMessage,
           QWidget* parent = nullptr);

  void StartSysInfo();
  // True when the value was read. A value that reports a size of 0 has no
  // answer in the lookup itself; here it counts as unreadable.
  bool GetKeyValue(const uint32_t& keyRoot, const std::string& keyName,
                   const std::string& subKeyRef, std::string& keyVal);

 private:
  void Load();

  Registry& registry_;
  ProcessLauncher& launcher_;
  ShowMessage showMessage_;
  QLabel* lblTitle_;
  QLabel* lblVersion_;
  QPushButton* cmdOK_;
};
