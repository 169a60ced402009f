#include "tests/ui/private_cups.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

namespace {

const char* const kSocketName = "cups.sock";
const char* const kFolderVariable = "VELGORA_TEST_CUPS_FOLDER";

// Runs the script with the action and the folder; its standard error goes to
// error.
bool RunScript(const char* action, const std::filesystem::path& folder, std::string& error) {
  const std::filesystem::path log = folder / "script.err";
  const std::string command = std::string("'") + VELGORA_PRIVATE_CUPS_SCRIPT + "' " + action +
                              " '" + folder.string() + "' 2>'" + log.string() + "'";
  const int status = std::system(command.c_str());
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  error = text.str();
  return status == 0;
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

}  // namespace

PrivateCupsFolder::PrivateCupsFolder() {
  // A death test's child process runs main again: it shares its parent's
  // folder and leaves the removal to the parent.
  if (const char* inherited = std::getenv(kFolderVariable)) {
    setenv("CUPS_SERVER", (std::filesystem::path(inherited) / kSocketName).c_str(), 1);
    return;
  }
  // A socket's path has room for about a hundred characters: keep it short.
  std::error_code noTemp;
  const std::string pattern =
      (std::filesystem::temp_directory_path(noTemp) / "velgora-cups-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data()) != nullptr) {
    path_ = buffer.data();
  }
  setenv(kFolderVariable, path_.c_str(), 1);
  setenv("CUPS_SERVER", (path_ / kSocketName).c_str(), 1);
  unsetenv("PRINTER");
  unsetenv("LPDEST");
}

PrivateCupsFolder::~PrivateCupsFolder() {
  if (!path_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
}

std::filesystem::path PrivateCupsFolder::Path() {
  const char* socket = std::getenv("CUPS_SERVER");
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
    if ((old == before.end() || old->second != time) &&
        path.filename().string().find(document) != std::string::npos) {
      return path;
    }
  }
  return {};
}
