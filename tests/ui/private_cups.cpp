/*
 * Gives the test process a CUPS scheduler of its own, run through a script that takes an action
 * and a folder. The folder object puts its socket's path in CUPS_SERVER, and the scheduler's calls
 * find their folder again through that variable. The folder must therefore exist before Start and
 * outlive the scheduler, whose destructor still runs the script there. The free functions find
 * what a job printed: list the PDF files first, print, then look for a new or changed one.
 */
#include "tests/ui/private_cups.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const char* const kSocketName = "cups.sock";
const char* const kFolderVariable = "VELGORA_TEST_CUPS_FOLDER";

// Runs the script with the action and the folder as its arguments, stopped
// after two minutes (its longest action waits one); its standard error goes
// to error. True when it ended with status 0.
bool RunScript(const char* action, const std::filesystem::path& folder, std::string& error) {
  // Lying in the folder, the log goes when the folder is removed. O_TRUNC below empties it for
  // each run, so an error text holds no older messages.
  const std::filesystem::path log = folder / "script.err";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::string script = VELGORA_PRIVATE_CUPS_SCRIPT;
  std::string actionArgument = action;
  std::string folderArgument = folder.string();
  char* arguments[] = {script.data(), actionArgument.data(), folderArgument.data(), nullptr};
  pid_t pid = -1;
  // posix_spawn returns its error number, so strerror takes the result and not errno. The script
  // inherits environ, and with it the CUPS_SERVER set by the folder.
  const int spawned = posix_spawn(&pid, script.c_str(), &files, nullptr, arguments, environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    error = script + " could not start: " + std::strerror(spawned);
    return false;
  }
  const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  int status = 0;
  pid_t ended = 0;
  // With WNOHANG, waitpid gives 0 while the script runs, its pid once it has ended and -1 on
  // failure, so only a 0 keeps the loop waiting.
  while ((ended = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (ended == 0) {
    kill(pid, SIGKILL);
    // The blocking wait collects the killed child, which would otherwise stay a zombie; ended
    // stays 0 and marks the timeout below.
    waitpid(pid, &status, 0);
  }
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  error = text.str();
  if (ended == 0) {
    error += script + " " + action + " did not end within two minutes";
  }
  return ended == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    // Going on after the inserted text avoids an endless loop when to contains from; from itself
    // must not be empty.
    at += to.size();
  }
}

}  // namespace

PrivateCupsFolder::PrivateCupsFolder() {
  // A death test's child process runs main again: it shares its parent's
  // folder and leaves the removal to the parent.
  if (const char* inherited = std::getenv(kFolderVariable)) {
    // path_ stays empty on this way out, and the destructor removes nothing when it is empty.
    setenv("CUPS_SERVER", (std::filesystem::path(inherited) / kSocketName).c_str(), 1);
    created_ = true;
    return;
  }
  // A socket's path has room for about a hundred characters: keep it short.
  std::error_code noTemp;
  const std::string pattern =
      (std::filesystem::temp_directory_path(noTemp) / "velgora-cups-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) == nullptr) {
    // CUPS_SERVER stays as it was: Created() says so, and nothing may run.
    std::fprintf(stderr, "the private CUPS folder %s could not be created: %s\n", pattern.c_str(),
                 std::strerror(errno));
    return;
  }
  path_ = buffer.data();
  setenv(kFolderVariable, path_.c_str(), 1);
  setenv("CUPS_SERVER", (path_ / kSocketName).c_str(), 1);
  // CUPS takes a default destination from these two before it looks at the scheduler's default
  // queue.
  unsetenv("PRINTER");
  unsetenv("LPDEST");
  created_ = true;
}

PrivateCupsFolder::~PrivateCupsFolder() {
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

std::filesystem::path PrivateCupsFolder::Path() {
  const char* socket = std::getenv("CUPS_SERVER");
  // For example, /tmp/velgora-cups-a1b2c3/cups.sock gives /tmp/velgora-cups-a1b2c3. A bare host
  // name has no parent path, and Start refuses the empty result.
  return socket != nullptr ? std::filesystem::path(socket).parent_path() : std::filesystem::path();
}

PrivateCupsScheduler::~PrivateCupsScheduler() {
  if (started_) {
    std::string ignored;
    RunScript("stop", PrivateCupsFolder::Path(), ignored);
  }
}

bool PrivateCupsScheduler::Start(std::string& error) {
  const std::filesystem::path folder = PrivateCupsFolder::Path();
  if (folder.empty() || !std::filesystem::is_directory(folder)) {
    error = "CUPS_SERVER does not name a socket in a private folder";
    return false;
  }
  started_ = RunScript("start", folder, error);
  return started_;
}

bool PrivateCupsScheduler::RejectJobs(std::string& error) {
  return started_ && RunScript("reject", PrivateCupsFolder::Path(), error);
}

bool PrivateCupsScheduler::WaitUntilIdle(std::string& error) {
  return started_ && RunScript("idle", PrivateCupsFolder::Path(), error);
}

std::filesystem::path CupsPdfOutputFolder() {
  std::string out = "${HOME}/PDF";
  std::ifstream config("/etc/cups/cups-pdf.conf");
  for (std::string line; std::getline(config, line);) {
    std::istringstream words(line);
    std::string key;
    // The key must match whole, so a line that starts with #Out is passed over; of several Out
    // lines the last one wins.
    if (words >> key && key == "Out") {
      std::getline(words >> std::ws, out);
    }
  }
  const passwd* user = getpwuid(getuid());
  if (user != nullptr) {
    Replace(out, "${HOME}", user->pw_dir);
    Replace(out, "${USER}", user->pw_name);
  }
  return out;
}

bool PrintTestRequired() {
  for (const char* name : {"CI", "VELGORA_REQUIRE_PRINT_TEST"}) {
    const char* value = std::getenv(name);
    // An empty value counts as unset, while 0 counts as set.
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

PdfListing PdfFiles(const std::filesystem::path& folder) {
  PdfListing files;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    if (it->path().extension() == ".pdf") {
      files[it->path()] = it->last_write_time(error);
    }
  }
  return files;
}

std::filesystem::path NewPdf(const std::filesystem::path& folder, const PdfListing& before,
                             std::string document) {
  std::replace(document.begin(), document.end(), ' ', '_');
  for (const auto& [path, time] : PdfFiles(folder)) {
    const auto old = before.find(path);
    // A path already listed counts again once its time differs: a file listed with 10:00 that now
    // has 10:05 is a new result.
    if ((old == before.end() || old->second != time) &&
        path.filename().string().find(document) != std::string::npos) {
      return path;
    }
  }
  return {};
}
