#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "sysinfo/descriptor_write.h"
#include "tools/cli.h"
#include "tools/cli_design.h"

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

// Standard output, written as the commands flush it and at the end: a file
// given as "-" reaches it before the line about it goes to standard error.
// A reader that takes nothing for a long time, or a signal, ends the write.
class StandardOutput : public std::streambuf {
 public:
  explicit StandardOutput(const volatile std::sig_atomic_t* interrupted)
      : interrupted_(interrupted) {}

  DescriptorWrite outcome = DescriptorWrite::kWritten;
  int error = 0;

 protected:
  std::streamsize xsputn(const char* text, std::streamsize size) override {
    pending_.append(text, static_cast<std::size_t>(size));
    return size;
  }
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      pending_ += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    if (outcome == DescriptorWrite::kWritten && !pending_.empty()) {
      outcome = Write();
    }
    pending_.clear();
    return outcome == DescriptorWrite::kWritten ? 0 : -1;
  }

 private:
  DescriptorWrite Write() {
#ifdef _WIN32
    errno = 0;
    if (std::fwrite(pending_.data(), 1, pending_.size(), stdout) != pending_.size() ||
        std::fflush(stdout) != 0) {
      error = errno != 0 ? errno : EIO;
      return DescriptorWrite::kFailed;
    }
    return DescriptorWrite::kWritten;
#else
    return WriteToDescriptor(
        STDOUT_FILENO, pending_.data(), pending_.size(), [this] { return *interrupted_ != 0; },
        error);
#endif
  }

  const volatile std::sig_atomic_t* interrupted_;
  std::string pending_;
};

#ifdef _WIN32
// The arguments in UTF-8, from the UTF-16 command line: argv has them in the
// ANSI code page, which has no letters for most names.
std::vector<std::string> Utf8Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(utf8.size() - 1);
    arguments.push_back(std::move(utf8));
  }
  LocalFree(wide);
  return arguments;
}
#endif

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
#ifdef _WIN32
  static_cast<void>(argc);
  static_cast<void>(argv);
  const std::vector<std::string> args = Utf8Arguments();
#else
  const std::vector<std::string> args(argv + 1, argv + argc);
#endif
  // The output is written in one piece at the end, unless a command flushes
  // it first, so that a failed write is seen where it happens, with its
  // reason.
  StandardOutput standardOutput(&interrupted);
  std::ostream out(&standardOutput);
  const int status = RunCli(args, out, std::cerr, &interrupted);
  out.flush();
  switch (standardOutput.outcome) {
    case DescriptorWrite::kWritten:
      return status;
    case DescriptorWrite::kCancelled:
      return InterruptedStatus(interrupted);
    case DescriptorWrite::kStalled:
      std::cerr << "velgora-cli: cannot write the output: nothing read it for "
                << kStalledWriteSeconds << " seconds\n";
      return kExitWriteFailed;
    case DescriptorWrite::kFailed:
      break;
  }
  std::cerr << "velgora-cli: cannot write the output: " << std::strerror(standardOutput.error)
            << "\n";
  return kExitWriteFailed;
}
