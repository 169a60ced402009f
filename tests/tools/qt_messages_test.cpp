// Qt's messages while velgora-cli writes a file.
#include "tools/qt_messages.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Stands outside the test because a Qt message handler is a plain function and cannot carry state
// of its own.
QStringList seen;

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  seen.append(message);
}

TEST(ToolQtMessagesTest, KeepsOnlyTheMissingSessionFromTheUser) {
  seen.clear();
  // Record goes in first, so that it is the handler in place when ToolQtMessages starts, and the
  // one that must be back when it ends.
  const QtMessageHandler before = qInstallMessageHandler(Record);
  {
    const ToolQtMessages quiet;
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-user'");
    qWarning("QPainter::begin: Paint device returned engine == 0, type: 3");
    // Begins like the dropped warning but is critical, so the text alone must not decide what is
    // held back.
    qCritical("QStandardPaths: XDG_RUNTIME_DIR not set, as a critical message");
  }
  // Put back when it ends.
  qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, after");
  // Taken out before the check, so that later tests do not write into seen.
  qInstallMessageHandler(before);
  EXPECT_EQ(seen, (QStringList{"QPainter::begin: Paint device returned engine == 0, type: 3",
                               "QStandardPaths: XDG_RUNTIME_DIR not set, as a critical message",
                               "QStandardPaths: XDG_RUNTIME_DIR not set, after"}));
}

// Outside a desktop login (no XDG_RUNTIME_DIR, no display) a PDF is written
// with nothing on standard error.
TEST(ToolQtMessagesTest, PdfOutsideADesktopSessionPrintsOnlyTheToolsLine) {
  const QTemporaryDir dir;
  QProcess cli;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too, so the tool must manage without a display by itself and not through
  // a setting inherited from the tests.
  for (const char* name : {"XDG_RUNTIME_DIR", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    environment.remove(name);
  }
  cli.setProcessEnvironment(environment);
  const QString path = dir.filePath("gore.pdf");
  cli.start(VELGORA_CLI_PATH, {"pattern", "--locale", "C", "--output", path});
  ASSERT_TRUE(cli.waitForFinished(60000));
  EXPECT_EQ(cli.exitCode(), 0);
  EXPECT_EQ(cli.readAllStandardError().toStdString(), "");
  // The page count is written out here, so a change of the default design or its tiling has to be
  // followed in this line.
  EXPECT_EQ(cli.readAllStandardOutput().toStdString(),
            path.toStdString() + ": 10 pages, A4 portrait\n");
}

}  // namespace
