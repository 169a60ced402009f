// velgora-cli pattern and layout as a user's shell runs them, in a child
// process: signals at any stage, what reaches the disk and in which order, the locale's whole
// decimal separator, standard output as the file.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <string>

#include "tests/pattern_files/file_readers.h"

namespace {

class CliProcessTest : public testing::Test {
 protected:
  CliProcessTest() {
    // No display: the offscreen platform, whose plugin the run loads once
    // the design is generated and the PDF is about to be painted.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) {
      environment_.remove(name);
    }
    environment_.insert("QT_QPA_PLATFORM", "offscreen");
  }
  QString PathOf(const char* name) const { return dir_.filePath(name); }
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  void Start(QProcess& cli, const QString& program, const QStringList& args) {
    cli.setProcessEnvironment(environment_);
    cli.start(program, args);
    ASSERT_TRUE(cli.waitForStarted(10000));
  }

  QTemporaryDir dir_;
  QProcessEnvironment environment_ = QProcessEnvironment::systemEnvironment();
};

// True once the process has loaded a library whose path holds `part`;
// false after ten seconds.
bool WaitForLibrary(qint64 pid, const char* part) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 10000) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (maps.open(QIODevice::ReadOnly) && maps.readAll().contains(part)) {
      return true;
    }
    QThread::msleep(2);
  }
  return false;
}

// Over a thousand pages to paint after a quick generation: a signal sent
// when the platform plugin is loaded arrives while the pages are painted or
// the file is written, where it used to be ignored.
const QStringList kLargePdf = {"pattern",  "--locale", "C",       "--diameter", "1500",
                               "--height", "750",      "--paper", "a4"};

TEST_F(CliProcessTest, SignalAfterTheGenerationStopsTheRunAndKeepsTheOldFile) {
  const struct {
    int signal;
    int status;  // -1: ended by the signal itself
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}, {SIGKILL, -1}};
  for (const auto& c : cases) {
    QFile old(PathOf("big.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
    old.write("the old pattern");
    old.close();
    QProcess cli;
    Start(cli, VELGORA_CLI_PATH, kLargePdf + QStringList{"--output", PathOf("big.pdf")});
    ASSERT_TRUE(WaitForLibrary(cli.processId(), "qoffscreen")) << c.signal;
    ASSERT_EQ(kill(static_cast<pid_t>(cli.processId()), c.signal), 0);
    ASSERT_TRUE(cli.waitForFinished(30000)) << c.signal;
    if (c.status < 0) {
      EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit) << c.signal;
    } else {
      EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << c.signal;
      EXPECT_EQ(cli.exitCode(), c.status) << c.signal;
      EXPECT_EQ(cli.readAllStandardError().toStdString(), "") << c.signal;
    }
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(), "") << c.signal;
    EXPECT_EQ(ReadFileBytes(PathOf("big.pdf").toStdString()), "the old pattern") << c.signal;
    // No temporary file: none exists before the bytes are ready.
    EXPECT_EQ(Entries(), QStringList{"big.pdf"}) << c.signal;
  }
}

// The processor time a process has used, in ms; -1 when it cannot be read.
double CpuMs(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) {
    return -1;
  }
  // Past the command's name in brackets: utime and stime are fields 14, 15.
  const QByteArray text = stat.readAll();
  const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) {
    return -1;
  }
  return (fields[11].toDouble() + fields[12].toDouble()) * 1000.0 /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A thousand pieces take the layout's search seconds: a signal sent once it
// has run a while ends it within 100 ms, with the shell's status.
TEST_F(CliProcessTest, SignalDuringTheLayoutEndsItAtOnce) {
  const struct {
    int signal;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& c : cases) {
    QProcess cli;
    Start(cli, VELGORA_CLI_PATH,
          {"layout", "--locale", "C", "--roll-width", "152.4", "--pieces", "1000"});
    QElapsedTimer waited;
    waited.start();
    while (CpuMs(cli.processId()) < 400 && waited.elapsed() < 10000) {
      QThread::msleep(5);
    }
    ASSERT_GE(CpuMs(cli.processId()), 400) << c.signal;
    QElapsedTimer ending;
    ending.start();
    ASSERT_EQ(kill(static_cast<pid_t>(cli.processId()), c.signal), 0);
    ASSERT_TRUE(cli.waitForFinished(10000)) << c.signal;
    EXPECT_LT(ending.elapsed(), 100) << c.signal;
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit) << c.signal;
    EXPECT_EQ(cli.exitCode(), c.status) << c.signal;
    EXPECT_EQ(cli.readAllStandardOutput().toStdString(), "") << c.signal;
  }
}

// The new file reaches the disk before it takes the old one's name, and the
// rename reaches it with the folder, as strace sees the calls.
TEST_F(CliProcessTest, FileIsSyncedBeforeTheRenameAndTheFolderAfterIt) {
  const QString strace = QStandardPaths::findExecutable("strace");
  if (strace.isEmpty()) {
    if (std::getenv("CI") != nullptr) {
      FAIL() << "strace is not installed (CI must run this test)";
    }
    GTEST_SKIP() << "strace is not installed";
  }
  QProcess traced;
  Start(
      traced, strace,
      {"-f", "-qq", "-e", "trace=fsync,fdatasync,rename,renameat,renameat2", "-o", PathOf("calls"),
       VELGORA_CLI_PATH, "pattern", "--locale", "C", "--output", PathOf("gore.svg")});
  ASSERT_TRUE(traced.waitForFinished(60000));
  if (traced.exitCode() != 0 && traced.readAllStandardError().contains("ptrace")) {
    GTEST_SKIP() << "strace may not trace here";
  }
  ASSERT_EQ(traced.exitCode(), 0);
  QFile log(PathOf("calls"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  QStringList calls;
  for (const QByteArray& line : log.readAll().split('\n')) {
    // "1234  fsync(3) = 0": the call's name.
    const QByteArray call = line.mid(line.indexOf(' ')).trimmed();
    if (!call.isEmpty()) {
      calls.append(QString::fromLatin1(call.left(call.indexOf('('))));
    }
  }
  const qsizetype rename = calls.indexOf(QRegularExpression("rename(at2?)?"));
  ASSERT_GE(rename, 0) << calls.join(' ').toStdString();
  EXPECT_GE(rename, 1) << calls.join(' ').toStdString();
  EXPECT_TRUE(calls.mid(0, rename).contains("fsync") || calls.mid(0, rename).contains("fdatasync"))
      << calls.join(' ').toStdString();
  EXPECT_TRUE(calls.mid(rename + 1).contains("fsync")) << calls.join(' ').toStdString();
}

// Pashto writes its decimal separator as U+066B, two bytes in UTF-8. The
// locale is made for this test alone, in its own folder.
TEST_F(CliProcessTest, MultiByteDecimalSeparatorIsReadAndWrittenWhole) {
  const QString localedef = QStandardPaths::findExecutable("localedef");
  QProcess make;
  if (!localedef.isEmpty()) {
    Start(make, localedef, {"-i", "ps_AF", "-f", "UTF-8", PathOf("ps_AF.UTF-8")});
    make.waitForFinished(60000);
  }
  if (localedef.isEmpty() || !QFileInfo::exists(PathOf("ps_AF.UTF-8"))) {
    GTEST_SKIP() << "the ps_AF locale cannot be made here";
  }
  environment_.insert("LOCPATH", dir_.path());
  environment_.insert("LC_ALL", "ps_AF.UTF-8");
  QProcess cli;
  Start(cli, VELGORA_CLI_PATH,
        {"pattern", "--output", PathOf("gore.dxf"), "--seam-allowance", "1\u066b5"});
  ASSERT_TRUE(cli.waitForFinished(60000));
  ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
  const std::string dxf = ReadFileBytes(PathOf("gore.dxf").toStdString());
  EXPECT_NE(dxf.find("Centre line 88\u066b54 cm"), std::string::npos);
  QStringDecoder utf8(QStringDecoder::Utf8);
  (void)utf8(QByteArray::fromStdString(dxf));
  EXPECT_FALSE(utf8.hasError()) << "the DXF is not valid UTF-8";
}

TEST_F(CliProcessTest, StandardOutputTakesTheFileAndTheLineGoesToStandardError) {
  for (const QString& output : {QStringLiteral("-"), QStringLiteral("/dev/stdout")}) {
    QProcess cli;
    Start(cli, VELGORA_CLI_PATH,
          {"pattern", "--locale", "C", "--format", "svg", "--output", output});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << output.toStdString();
    const QByteArray svg = cli.readAllStandardOutput();
    EXPECT_TRUE(svg.startsWith("<?xml") && svg.endsWith("</svg>\n")) << output.toStdString();
    EXPECT_EQ(cli.readAllStandardError().toStdString(), output.toStdString() + ": 1 sheet\n");
  }
}

}  // namespace
