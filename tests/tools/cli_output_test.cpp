// velgora-cli itself, in a child process, with standard output set up in the
// ways that make writing fail.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli.h"

namespace {

// How standard output is prepared in the child before velgora-cli starts.
enum class Output { kPipe, kFull, kClosed, kReadOnly, kBrokenPipeIgnored, kBrokenPipeDefault };

// A normal exit leaves signal at 0 and a signal leaves status at -1, so a test can tell the two
// endings apart.
struct ProgramRun {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
};

// Takes over fd and closes it. The loop ends at end of file, which comes only when the last write
// end is closed; an interrupted read is tried again, and another error ends it with the text read
// so far.
std::string ReadAll(int fd) {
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

// Forks, rewires the child's descriptors and replaces it with the tool, while the parent collects
// the output and then the ending. If a pipe cannot be made, the test fails and the default
// ProgramRun comes back.
ProgramRun RunProgram(Output output, const std::vector<std::string>& args) {
  int outPipe[2];
  int errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return {};
  }
  const bool broken = output == Output::kBrokenPipeIgnored || output == Output::kBrokenPipeDefault;
  if (broken) {
    // No reader is left: every write gets EPIPE, or SIGPIPE.
    close(outPipe[0]);
  }
  // argv points into these strings, so words must stay alive and unchanged until execv.
  std::vector<std::string> words{VELGORA_CLI_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    // A run that hangs ends by SIGALRM.
    alarm(60);
    dup2(errPipe[1], STDERR_FILENO);
    // An ignored signal stays ignored through execv, so both cases are set explicitly and do not
    // depend on what the test runner passed on.
    signal(SIGPIPE, output == Output::kBrokenPipeIgnored ? SIG_IGN : SIG_DFL);
    switch (output) {
      case Output::kPipe:
      case Output::kBrokenPipeIgnored:
      case Output::kBrokenPipeDefault:
        dup2(outPipe[1], STDOUT_FILENO);
        break;
      case Output::kFull:
        dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        break;
      case Output::kClosed:
        close(STDOUT_FILENO);
        break;
      case Output::kReadOnly:
        dup2(open("/dev/null", O_RDONLY), STDOUT_FILENO);
        break;
    }
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    _exit(127);
  }
  // While the parent holds these write ends, ReadAll would never see the end of file.
  close(outPipe[1]);
  close(errPipe[1]);
  ProgramRun run;
  if (!broken) {
    run.out = ReadAll(outPipe[0]);
  }
  // The pipes are drained before waitpid, because a child blocked on a full pipe would never end.
  run.err = ReadAll(errPipe[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) {
    run.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  }
  return run;
}

std::string CannotWrite(int error) {
  return std::string("velgora-cli: cannot write the output: ") + std::strerror(error) + "\n";
}

// The same arguments run once inside this process through RunCli and once as a program, so the
// expected text needs no stored copy.
TEST(CliOutputTest, WrittenOutputIsTheRunsOutput) {
  const std::vector<std::string> args{"--locale", "C"};
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(RunCli(args, out, err), 0);
  const ProgramRun run = RunProgram(Output::kPipe, args);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, out.str());
}

TEST(CliOutputTest, FailedWriteEndsWithStatusOneAndTheReason) {
  struct Case {
    const char* name;
    Output output;
    int error;
  };
  const Case cases[] = {
      {"record > /dev/full", Output::kFull, ENOSPC},
      {"record >&-", Output::kClosed, EBADF},
      {"record 1< /dev/null", Output::kReadOnly, EBADF},
      {"record | (closed), SIGPIPE ignored", Output::kBrokenPipeIgnored, EPIPE},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.output, {"record", "--locale", "C"});
    EXPECT_EQ(run.signal, 0) << c.name;
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_EQ(run.err, CannotWrite(c.error)) << c.name;
  }
}

// The signal ends the process inside the write, before a message can be printed, so standard error
// stays empty.
TEST(CliOutputTest, BrokenPipeWithDefaultSigpipeEndsByTheSignal) {
  const ProgramRun run = RunProgram(Output::kBrokenPipeDefault, {"record", "--locale", "C"});
  EXPECT_EQ(run.signal, SIGPIPE);
  EXPECT_EQ(run.err, "");
}

// On /dev/full an attempted write would end with status 1 and the write message; status 2 with
// only the refusal shows that none was made.
TEST(CliOutputTest, RefusalWritesNothingAndKeepsItsStatus) {
  const ProgramRun run = RunProgram(Output::kFull, {"--diameter", "0", "--locale", "C"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err,
            "The parachute cannot be generated because the diameter must be greater than "
            "zero.\n");
}

}  // namespace
