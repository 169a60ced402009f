/*
 * Checks for ordinary files and starts programs that live on independently of this process.
 * StartProgram forks an intermediate child, which spawns the program and exits at once, its exit
 * status reporting whether the spawn worked. The parent reaps only that child, and the orphaned
 * program passes to the system to be reaped.
 */
#include "sysinfo/process_posix.h"

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace {

// A text holding a zero byte would name a different, shorter path to the
// system calls.
bool IsPlainPath(const std::string& path) {
  return !path.empty() && path.find('\0') == std::string::npos;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts as one.
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Runs in the intermediate child of fork: only posix_spawn and _exit.
[[noreturn]] void SpawnAndExit(const char* path) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    _exit(1);
  }
  // A signal mask and ignored signals would carry over into the new program; an empty mask and
  // default handling for all signals give it a fresh start.
  sigset_t none;
  sigset_t all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  // The mask and the default set take effect only with their flags named here.
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  char* const argv[] = {const_cast<char*>(path), nullptr};
  pid_t program = 0;
  const int result = posix_spawn(&program, path, nullptr, &attributes, argv, environ);
  // _exit skips the exit handlers and stream buffers copied from the parent, which would otherwise
  // run or be written twice.
  _exit(result == 0 ? 0 : 1);
}

}  // namespace

bool PosixProcessLauncher::FileExists(const std::string& path) {
  if (!IsPlainPath(path)) {
    return false;
  }
  const std::size_t slash = path.rfind('/');
  // Only the last part of the path decides: "docs/.notes" is hidden, ".config/help.txt" is not.
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  if (nameStart < path.size() && path[nameStart] == '.') {
    return false;
  }
  return IsRegularFile(path);
}

bool PosixProcessLauncher::StartProgram(const std::string& path) {
  // A folder can pass the X_OK test too, so the regular-file test is needed beside it.
  if (!IsPlainPath(path) || !IsRegularFile(path) || access(path.c_str(), X_OK) != 0) {
    return false;
  }
  const pid_t intermediate = fork();
  if (intermediate < 0) {
    return false;
  }
  if (intermediate == 0) {
    SpawnAndExit(path.c_str());
  }
  int status = 0;
  // A signal can interrupt the wait; giving up then would leave the child unreaped and its result
  // unknown.
  while (waitpid(intermediate, &status, 0) < 0) {
    if (errno != EINTR) {
      return false;
    }
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<ProcessLauncher> MakeSystemProcessLauncher() {
  return std::make_unique<PosixProcessLauncher>();
}
