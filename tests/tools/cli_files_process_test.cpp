// velgora-cli itself, in a child process, with names that are not UTF-8,
// FIFOs to read and write and signals while it waits on them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

struct ChildRun {
  int status = -1;  // -1: ended by a signal
  std::string out;
  std::string err;
  double seconds = 0;
};

std::string Drain(int fd) {
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  close(fd);
  return text;
}

// Standard output: a pipe that is read, one that is never read, or one
// whose reader is gone (with SIGPIPE ignored, so that writes fail).
enum class Output { kRead, kStalled, kBroken };

// Runs the program with these words (bytes, as a shell passes them); sends
// `signal` after `delayMs` when it is not 0.
ChildRun RunCliProcess(std::vector<std::string> words, int signal = 0, int delayMs = 0,
                       Output output = Output::kRead) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    ADD_FAILURE() << "pipe";
    return {};
  }
  if (output == Output::kBroken) {
    close(outPipe[0]);
  }
  words.insert(words.begin(), VELGORA_CLI_PATH);
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    if (output != Output::kBroken) {
      close(outPipe[0]);
    }
    close(errPipe[0]);
    ::signal(SIGPIPE, output == Output::kBroken ? SIG_IGN : SIG_DFL);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The numbers below are written with a point, whatever the suite's locale.
    setenv("LC_ALL", "C", 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(outPipe[1]);
  close(errPipe[1]);
  if (signal != 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    kill(child, signal);
  }
  ChildRun run;
  run.err = Drain(errPipe[0]);
  if (output == Output::kStalled) {
    close(outPipe[0]);
  } else if (output == Output::kRead) {
    run.out = Drain(outPipe[0]);
  }
  int status = 0;
  waitpid(child, &status, 0);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

class CliFilesProcessTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return QDir(dir_.path()).path().toStdString() + "/" + name;
  }
  QTemporaryDir dir_;
};

// Two names that differ only in a byte that is not UTF-8 are two files, and
// each opens its own design.
TEST_F(CliFilesProcessTest, DesignNamesThatAreNotUtf8AreTheSystemsBytes) {
  const std::string acute = PathOf("rocket\xe9.velgora");
  const std::string grave = PathOf("rocket\xe8.velgora");
  ASSERT_EQ(RunCliProcess({"save", "--output", acute, "--diameter", "60", "--height", "30"}).status,
            0);
  ASSERT_EQ(RunCliProcess({"save", "--output", grave, "--diameter", "70", "--height", "30"}).status,
            0);
  struct stat st {};
  EXPECT_EQ(stat(acute.c_str(), &st), 0);
  EXPECT_EQ(stat(grave.c_str(), &st), 0);
  // Qt's listing cannot hold these names; the system's can.
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path().toStdString())) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(names, (std::set<std::string>{"rocket\xe8.velgora", "rocket\xe9.velgora"}));
  for (const auto& [path, diameter] :
       {std::pair{acute, "dDiameter = 60\n"}, std::pair{grave, "dDiameter = 70\n"}}) {
    const ChildRun r = RunCliProcess({"record", "--design", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(diameter), std::string::npos);
  }
}

// Every message that names a file names what was given, quoted where it
// holds a control character, and no Qt line comes with it.
TEST_F(CliFilesProcessTest, DesignFileMessagesNameWhatWasGiven) {
  ASSERT_EQ(mkdir(PathOf("folder").c_str(), 0700), 0);
  const struct {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"record", "--design", ""},
       "'' cannot be opened.  The file cannot be read: No such file or directory.\n"},
      {{"record", "--design", PathOf("folder/")},
       PathOf("folder/") + " cannot be opened.  The file cannot be read: it is a folder.\n"},
      // UTF-8 as it is; a byte that is not, quoted as a shell quotes it.
      {{"record", "--design",
        PathOf("fus\xc3\xa9"
               "e.velgora")},
       "fus\xc3\xa9"
       "e.velgora cannot be opened.  The file cannot be read: No such file or "
       "directory.\n"},
      {{"record", "--design",
        PathOf("fus\xe9"
               "e.velgora")},
       "$'fus\\351e.velgora' cannot be opened.  The file cannot be read: No such file or "
       "directory.\n"},
      {{"record", "--design", PathOf("a\nb.velgora")},
       "$'a\\nb.velgora' cannot be opened.  The file cannot be read: No such file or directory.\n"},
      {{"save", "--output", PathOf("none/a\nb.velgora")},
       "velgora-cli: cannot write $'" + PathOf("none/a") +
           "\\nb.velgora': No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const ChildRun r = RunCliProcess(c.words);
    EXPECT_EQ(r.status, c.words[0] == "save" ? 1 : 2) << c.err;
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CliFilesProcessTest, AFifoAsADesignIsRefusedAtOnce) {
  const std::string fifo = PathOf("pipe.velgora");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const ChildRun r = RunCliProcess({"record", "--design", fifo});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "pipe.velgora cannot be opened.  The file cannot be read: it is a FIFO, not a regular "
            "file.\n");
  EXPECT_LT(r.seconds, 10);
}

// A FIFO no one reads, and a pipe no one empties: each signal ends the wait
// with its status, long before the wait's own bound.
TEST_F(CliFilesProcessTest, WaitingForAReaderEndsOnEverySignal) {
  const std::string fifo = PathOf("out.svg");
  const std::string designFifo = PathOf("out.velgora");
  const std::string trajectoryFifo = PathOf("out.csv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(designFifo.c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(trajectoryFifo.c_str(), 0600), 0);
  const struct {
    int signal;
    int status;
  } endings[] = {{SIGINT, 130}, {SIGTERM, 143}, {SIGHUP, 129}};
  for (const auto& s : endings) {
    const ChildRun pattern = RunCliProcess({"pattern", "--output", fifo}, s.signal, 500);
    EXPECT_EQ(pattern.status, s.status) << s.signal << ": " << pattern.err;
    const ChildRun layout =
        RunCliProcess({"layout", "--roll-width", "152.4", "--output", fifo}, s.signal, 500);
    EXPECT_EQ(layout.status, s.status) << s.signal << ": " << layout.err;
    const ChildRun save = RunCliProcess({"save", "--output", designFifo}, s.signal, 500);
    EXPECT_EQ(save.status, s.status) << s.signal << ": " << save.err;
    const ChildRun trajectory = RunCliProcess(
        {"descent", "--payload-mass", "200", "--trajectory", trajectoryFifo}, s.signal, 500);
    EXPECT_EQ(trajectory.status, s.status) << s.signal << ": " << trajectory.err;
    // An SVG of many megabytes fills the pipe, which is never read.
    const ChildRun stalled =
        RunCliProcess({"pattern", "--output", "-", "--format", "svg", "--diameter", "3000",
                       "--height", "1500", "--points", "30000"},
                      s.signal, 1500, Output::kStalled);
    EXPECT_EQ(stalled.status, s.status) << s.signal << ": " << stalled.err;
    for (const ChildRun* r : {&pattern, &layout, &save, &trajectory, &stalled}) {
      EXPECT_LT(r->seconds, 10) << s.signal;
    }
  }
}

// The line about a file written to standard output follows the file; a
// write that fails gives only the failure.
TEST_F(CliFilesProcessTest, TheLineAboutStandardOutputComesOnlyAfterTheWrite) {
  const ChildRun ok = RunCliProcess({"pattern", "--output", "-", "--format", "svg"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.err, "-: 1 sheet\n");
  EXPECT_NE(ok.out.find("<svg"), std::string::npos);
  for (const char* format : {"svg", "dxf"}) {
    const ChildRun broken =
        RunCliProcess({"layout", "--roll-width", "152.4", "--output", "-", "--format", format}, 0,
                      0, Output::kBroken);
    EXPECT_EQ(broken.status, 1) << format;
    EXPECT_EQ(broken.err, "velgora-cli: cannot write the output: Broken pipe\n") << format;
  }
}

// On a read-only file system a file that is there gets the system's reason,
// as a new one does, not "write-protected". A mount namespace of its own
// (unshare, as an unprivileged user may) holds the read-only tmpfs.
TEST_F(CliFilesProcessTest, AReadOnlyFileSystemIsSaidAsSuch) {
  const QString unshare = QStandardPaths::findExecutable("unshare");
  if (unshare.isEmpty()) {
    GTEST_SKIP() << "unshare is not installed";
  }
  const std::string mount = PathOf("ro");
  ASSERT_EQ(mkdir(mount.c_str(), 0700), 0);
  const std::string cli = VELGORA_CLI_PATH;
  const std::string script = "mount -t tmpfs none '" + mount + "' && echo old > '" + mount +
                             "/gore.svg' && mount -o remount,ro '" + mount + "' || exit 99; '" +
                             cli + "' pattern --output '" + mount + "/gore.svg'; echo $?; '" + cli +
                             "' save --output '" + mount + "/new.velgora'; echo $?";
  QProcess shell;
  shell.start(unshare, {"-rm", "sh", "-c", QString::fromStdString(script)});
  ASSERT_TRUE(shell.waitForFinished(30000));
  if (shell.exitCode() == 99 || shell.exitCode() != 0) {
    GTEST_SKIP() << "no mount namespace here: " << shell.readAllStandardError().toStdString();
  }
  EXPECT_EQ(shell.readAllStandardOutput().toStdString(), "1\n1\n");
  EXPECT_EQ(shell.readAllStandardError().toStdString(),
            "velgora-cli: cannot write " + mount +
                "/gore.svg: Read-only file system\nvelgora-cli: cannot write " + mount +
                "/new.velgora: Read-only file system\n");
}

}  // namespace
