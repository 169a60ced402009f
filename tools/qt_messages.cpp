#include "tools/qt_messages.h"

namespace {

// Handlers are plain functions: the one before this one waits here.
QtMessageHandler handlerBefore = nullptr;

void Route(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (IsSessionNoise(type, message)) {
    return;
  }
  handlerBefore(type, context, message);
}

}  // namespace

bool IsSessionNoise(QtMsgType type, const QString& message) {
  return type == QtWarningMsg &&
         message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"));
}

ToolQtMessages::ToolQtMessages() : previous_(qInstallMessageHandler(Route)) {
  // Installing returns the default handler, never null, when none was set.
  handlerBefore = previous_;
}

ToolQtMessages::~ToolQtMessages() {
  qInstallMessageHandler(previous_);
  handlerBefore = nullptr;
}
