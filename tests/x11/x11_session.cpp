/*
 * Drives a separately started program through real X11 input and reads back what its windows show.
 * Nearly every query and input action is a shell command built as text and run through RunCommand,
 * whose output is parsed into window ids, states and rectangles. WaitFor turns these one-shot
 * queries into bounded waits, because the X server, window manager and program all react
 * asynchronously. VelgoraProgram owns the child process: window searches depend on its pid, and
 * Running both polls and reaps it, so the other methods go through Running before they use the
 * pid.
 */
#include "tests/x11/x11_session.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QString>
#include <QTemporaryFile>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Whole seconds and one decimal, the rest cut off: 1250 ms gives "1.2", 20000 ms gives "20.0".
std::string Seconds(Milliseconds time) {
  return std::to_string(time.count() / 1000) + "." + std::to_string(time.count() % 1000 / 100);
}

std::vector<WindowId> Ids(const std::string& text) {
  std::vector<WindowId> ids;
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    // Base 0 lets the prefix decide, so both xprop's hexadecimal ids (0x1a00003) and xdotool's
    // decimal ones are read.
    ids.push_back(std::stoul(word, nullptr, 0));
  }
  return ids;
}

// The number after "label" in xwininfo's answer, or -1.
int Field(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) {
    return -1;
  }
  return std::atoi(text.c_str() + at + label.size());
}

// A caption as an extended regular expression that matches only itself.
std::string ExactPattern(const std::string& caption) {
  // The anchors keep "Velgora" from also finding "About Velgora"; "a.b*" becomes ^a\.b\*$.
  std::string pattern = "^";
  for (const char c : caption) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
      pattern += '\\';
    }
    pattern += c;
  }
  return pattern + "$";
}

}  // namespace

CommandResult RunCommand(const std::string& command, Milliseconds limit) {
  const std::string line =
      "timeout --kill-after=2 " + Seconds(limit) + " sh -c " + Quoted(command) + " 2>/dev/null";
  CommandResult result;
  FILE* pipe = popen(line.c_str(), "r");
  if (pipe == nullptr) {
    return result;
  }
  char buffer[4096];
  // Read to the end before pclose, so a command with much output cannot block on a full pipe.
  for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    result.output.append(buffer, read);
  }
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    // A single quote cannot stand inside single quotes: close them, add an escaped one, open them
    // again. it's becomes 'it'\''s'.
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return quoted + "'";
}

bool WaitFor(const std::function<bool()>& done, Milliseconds limit, Milliseconds every) {
  const Clock::time_point end = Clock::now() + limit;
  for (;;) {
    // Asked before the clock is looked at, so done() runs at least once even with a zero limit,
    // and once more after the last sleep. A slow done() can overrun the limit by its own duration.
    if (done()) {
      return true;
    }
    if (Clock::now() >= end) {
      return false;
    }
    std::this_thread::sleep_for(every);
  }
}

QImage GrabScreen(const std::string& name) {
  namespace fs = std::filesystem;
  const char* shots = std::getenv("VELGORA_X11_SHOTS");
  const bool keep = shots != nullptr && *shots != '\0' && !name.empty();
  // A grab that is not kept goes into a file of a name no one can guess
  // beforehand, made empty here, that goes with this.
  QTemporaryFile grab(QDir::tempPath() + QStringLiteral("/velgora-x11-grab-XXXXXX.png"));
  // The temporary file gets its real name only on opening, so this must come before fileName(). A
  // kept grab never creates one.
  if (!keep && !grab.open()) {
    return QImage();
  }
  const std::string file =
      keep ? (fs::path(shots) / (name + ".png")).string() : grab.fileName().toStdString();
  if (RunCommand("import -window root " + Quoted(file)).status != 0) {
    return QImage();
  }
  // One fixed format without alpha, so that grabs compare pixel by pixel. The image is loaded
  // before the temporary file is removed on return.
  return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

WindowState StateOf(WindowId window) {
  const std::string text = RunCommand("xprop -id " + std::to_string(window) + " WM_STATE").output;
  if (text.find("state: Normal") != std::string::npos) {
    return WindowState::kNormal;
  }
  if (text.find("state: Iconic") != std::string::npos) {
    return WindowState::kIconic;
  }
  // Also the answer when xprop reports neither state, as for a window that no longer exists.
  return WindowState::kWithdrawn;
}

QRect GeometryOf(WindowId window) {
  const std::string text = RunCommand("xwininfo -id " + std::to_string(window)).output;
  return QRect(Field(text, "Absolute upper-left X:"), Field(text, "Absolute upper-left Y:"),
               Field(text, "Width:"), Field(text, "Height:"));
}

std::vector<WindowId> StackingOrder() {
  const std::string text = RunCommand("xprop -root _NET_CLIENT_LIST_STACKING").output;
  const std::size_t hash = text.find('#');
  if (hash == std::string::npos) {
    return {};
  }
  // The ids follow the '#', separated by commas: "# 0x1, 0x2" becomes two words for Ids.
  std::string list = text.substr(hash + 1);
  for (char& c : list) {
    c = c == ',' ? ' ' : c;
  }
  return Ids(list);
}

std::optional<WindowId> ActiveWindow() {
  const std::vector<WindowId> ids = Ids(RunCommand("xdotool getactivewindow").output);
  if (ids.empty()) {
    return std::nullopt;
  }
  return ids.front();
}

QRect ControlRect(WindowId window, QSize clientTwips, QRect controlTwips) {
  const QRect client = GeometryOf(window);
  // One scale, taken from the width, serves both directions. A client 582 pixels wide for 2910
  // twips gives 0.2, so a control at 1560, 120 twips lies 312, 24 pixels from the client's corner.
  const double pixelsPerTwip = double(client.width()) / clientTwips.width();
  const auto pixels = [pixelsPerTwip](int twips) {
    return static_cast<int>(std::lround(twips * pixelsPerTwip));
  };
  return QRect(client.x() + pixels(controlTwips.x()), client.y() + pixels(controlTwips.y()),
               pixels(controlTwips.width()), pixels(controlTwips.height()));
}

QPoint ControlPoint(WindowId window, QSize clientTwips, QRect controlTwips) {
  // ControlRect answers in screen coordinates; taking off the client's corner gives the
  // window-relative point that ClickAt expects.
  return ControlRect(window, clientTwips, controlTwips).center() - GeometryOf(window).topLeft();
}

void PressKeys(const std::string& keys) {
  // The keys reach the shell unquoted, so they must be plain xdotool key names; they go to
  // whichever window has the focus, hence Activate first.
  RunCommand("xdotool key --delay 40 " + keys);
}

void TypeText(const std::string& text) {
  RunCommand("xdotool type --delay 40 " + Quoted(text));
}

void ClickAt(WindowId window, QPoint point, int clicks) {
  // The short sleep lets the pointer's arrival be handled before the click; the final 1 is the
  // left button.
  RunCommand("xdotool mousemove --window " + std::to_string(window) + " " +
             std::to_string(point.x()) + " " + std::to_string(point.y()) +
             " sleep 0.1 click --repeat " + std::to_string(clicks) + " --delay 80 1");
}

void DragTitleBar(WindowId window, QPoint offset) {
  const QRect client = GeometryOf(window);
  // A few pixels above the client area lies the frame's title bar.
  const QPoint from(client.x() + client.width() / 3, client.y() - 8);
  const QPoint to = from + offset;
  // Moving in two steps with the button held gives the window manager motion to follow: an offset
  // of 160, 120 goes by way of 80, 60.
  const QPoint half = from + offset / 2;
  const auto at = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
  RunCommand("xdotool mousemove " + at(from) + " sleep 0.2 mousedown 1 sleep 0.2 mousemove " +
             at(half) + " sleep 0.2 mousemove " + at(to) + " sleep 0.2 mouseup 1 sleep 0.2");
}

void Minimise(WindowId window) {
  RunCommand("xdotool windowminimize " + std::to_string(window));
}

bool Activate(WindowId window) {
  RunCommand("xdotool windowactivate " + std::to_string(window));
  // The request returns before the focus has moved, so poll until the window is active; false
  // means that keys sent now could land elsewhere.
  return WaitFor([window] { return ActiveWindow() == window; }, Milliseconds(5000));
}

VelgoraProgram::VelgoraProgram(std::vector<std::string> environment,
                               std::vector<std::string> arguments) {
  environment.push_back("QT_QPA_PLATFORM=xcb");
  std::set<std::string> replaced;
  for (const std::string& entry : environment) {
    // Inherited entries with these names are left out below, since with a name present twice it is
    // not certain which value the program would read.
    replaced.insert(entry.substr(0, entry.find('=')));
  }
  std::vector<std::string> entries = environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    if (replaced.count(text.substr(0, text.find('='))) == 0) {
      entries.push_back(text);
    }
  }
  // Pointers into the strings of entries, taken only once that vector is complete: growing it
  // later could move them. Both arrays must end in a null pointer.
  std::vector<char*> envp;
  for (std::string& entry : entries) {
    envp.push_back(entry.data());
  }
  envp.push_back(nullptr);
  std::string program = VELGORA_PROGRAM;
  std::vector<char*> argv = {program.data()};
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
    // With no pid, Started and Running answer false and the window searches come back empty.
    pid_ = -1;
  }
}

VelgoraProgram::~VelgoraProgram() {
  if (Running()) {
    kill(pid_, SIGKILL);
    // Waiting after the kill reaps the child, which would otherwise stay as a zombie.
    WaitForExit(Milliseconds(5000));
  }
}

bool VelgoraProgram::Running() {
  // Once status_ is set the child has been reaped and its pid may belong to another process, so it
  // is not asked about or signalled again.
  if (pid_ <= 0 || status_) {
    return false;
  }
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) == pid_) {
    // Death by a signal is told as the shell does, 128 plus its number: SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return false;
  }
  return true;
}

std::optional<int> VelgoraProgram::WaitForExit(Milliseconds limit) {
  WaitFor([this] { return !Running(); }, limit, Milliseconds(20));
  return status_;
}

std::vector<WindowId> VelgoraProgram::Windows(const std::string& caption) {
  if (!Running()) {
    return {};
  }
  // --all demands that pid and caption both match; xdotool would otherwise accept either one.
  return Ids(RunCommand("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                        " --name " + Quoted(ExactPattern(caption)))
                 .output);
}

std::vector<WindowId> VelgoraProgram::MappedWindows() {
  if (!Running()) {
    return {};
  }
  return Ids(RunCommand("xdotool search --all --onlyvisible --pid " + std::to_string(pid_) +
                        " --name '.*'")
                 .output);
}

std::optional<WindowId> VelgoraProgram::WaitForWindow(const std::string& caption,
                                                      Milliseconds limit) {
  std::optional<WindowId> found;
  WaitFor(
      [&] {
        const std::vector<WindowId> windows = Windows(caption);
        if (!windows.empty()) {
          found = windows.front();
        }
        // The program's end stops the wait early, as no window can appear any more; the result is
        // then empty unless one was found.
        return found.has_value() || !Running();
      },
      limit);
  return found;
}

bool VelgoraProgram::WaitForNoWindow(const std::string& caption, Milliseconds limit) {
  // Also true once the program has ended, so a caller that needs it alive must check that
  // separately.
  return WaitFor([&] { return Windows(caption).empty(); }, limit);
}
