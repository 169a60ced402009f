#pragma once

#include <QString>
#include <QtGlobal>

// Qt's messages while velgora-cli writes a file: a command-line tool prints
// only its own. The one that says no desktop session is there
// ("QStandardPaths: XDG_RUNTIME_DIR not set", where a PDF is made outside a
// desktop login) goes nowhere; every other goes on to the handler that was
// installed before, so that a real warning is still seen.
class ToolQtMessages {
 public:
  ToolQtMessages();
  ~ToolQtMessages();
  ToolQtMessages(const ToolQtMessages&) = delete;
  ToolQtMessages& operator=(const ToolQtMessages&) = delete;

 private:
  QtMessageHandler previous_;
};

// True for the messages that ToolQtMessages keeps from the user.
bool IsSessionNoise(QtMsgType type, const QString& message);
