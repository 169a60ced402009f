#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "tools/cli.h"

namespace {

// The number of the signal that asked the run to stop, 0 while none has.
volatile std::sig_atomic_t interrupted = 0;

void OnInterrupt(int signal) {
  interrupted = signal;
}

#ifndef _WIN32
// A closed standard stream's number would go to the first file the program
// opens, and the output with it. /dev/null, opened for reading, holds the
// number instead: a write then fails with EBADF, as on the closed stream.
void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1) {
      // The lowest free number is this one: the ones below are open now.
      const int held = open("/dev/null", O_RDONLY);
      if (held >= 0 && held != fd) {
        close(held);
      }
    }
  }
}
#endif

// Writes all of text to standard output and flushes it. Returns 0, or the
// system's error number of the failed write.
int WriteOutput(std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0) {
    return errno != 0 ? errno : EIO;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The report texts carry their own CR LF; text mode would turn each into
  // CR CR LF and the record's LF into CR LF.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  HoldClosedStandardStreams();
#endif
  // Each stops the run at its next look, which removes any temporary file.
  std::signal(SIGINT, OnInterrupt);
  std::signal(SIGTERM, OnInterrupt);
#ifdef SIGHUP
  std::signal(SIGHUP, OnInterrupt);
#endif
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The output is written in one piece at the end, so that a failed write is
  // seen where it happens, with its reason.
  std::ostringstream out;
  const int status = RunCli(args, out, std::cerr, &interrupted);
  if (const int error = WriteOutput(out.view()); error != 0) {
    std::cerr << "velgora-cli: cannot write the output: " << std::strerror(error) << "\n";
    return 1;
  }
  return status;
}
