// The real-window pass: the program itself, started as its own process on the
// X server and window manager that scripts/test-x11 has started (DISPLAY),
// driven with real key and mouse events through XTEST (xdotool) and seen
// through the window manager's properties (xprop) and screen grabs
// (ImageMagick's import). Nothing here waits without a bound.
//
// A test starts a VelgoraProgram, finds its windows by their captions, places
// clicks by the twips of the windows' tables, and reads what a user would
// see: which windows are mapped, where, in which state, and their pixels.
#pragma once

#include <sys/types.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using Milliseconds = std::chrono::milliseconds;

struct CommandResult {
  int status = -1;  // the exit status; -1 when it could not run or was stopped
  std::string output;
};

// Runs a shell command line, stopped after the time limit; its standard output.
CommandResult RunCommand(const std::string& command, Milliseconds limit = Milliseconds(20000));

// The word quoted for the shell.
std::string Quoted(const std::string& word);

// Polls until done() is true or the time is up; the last answer.
bool WaitFor(const std::function<bool()>& done, Milliseconds limit,
             Milliseconds every = Milliseconds(50));

// The whole screen as a user sees it, also saved under the name given when
// VELGORA_X11_SHOTS names a folder (the script sets it), for a person to look at.
QImage GrabScreen(const std::string& name = {});

using WindowId = unsigned long;

enum class WindowState { kWithdrawn, kNormal, kIconic };

// What the window manager knows of a top-level window.
WindowState StateOf(WindowId window);
// The client area on the screen (without the frame the window manager adds).
QRect GeometryOf(WindowId window);
// The windows the window manager manages, from the bottom to the top.
std::vector<WindowId> StackingOrder();
std::optional<WindowId> ActiveWindow();

// The point of a control, given in twips as the windows' tables give it, in
// a window whose client area the table gives as clientTwips: relative to the
// client area of window. The windows are scaled as a whole so that their
// captions fit; the scale is read from the window's width.
QPoint ControlPoint(WindowId window, QSize clientTwips, QRect controlTwips);
// The same control's rectangle on the screen.
QRect ControlRect(WindowId window, QSize clientTwips, QRect controlTwips);

// Real input through XTEST: to the focused window, or at a point of a window.
void PressKeys(const std::string& keys);  // xdotool's names: "alt+g", "Escape"
void TypeText(const std::string& text);
void ClickAt(WindowId window, QPoint point, int clicks = 1);
// Drags the window by its title bar, as a user moves it, by offset.
void DragTitleBar(WindowId window, QPoint offset);
// As the user's click on the minimise box, or a task bar's: the ICCCM request.
void Minimise(WindowId window);
// Makes the window the active one (the window manager's _NET_ACTIVE_WINDOW),
// waiting until it is.
bool Activate(WindowId window);

// The program, started with the given additions to its environment, on the
// xcb platform; killed when this goes if it has not ended.
class VelgoraProgram {
 public:
  // environment: additions to this process's; arguments: after the program's name.
  explicit VelgoraProgram(std::vector<std::string> environment = {},
                          std::vector<std::string> arguments = {});
  ~VelgoraProgram();
  VelgoraProgram(const VelgoraProgram&) = delete;
  VelgoraProgram& operator=(const VelgoraProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  bool Running();
  // Its exit status once it has ended within the time; nothing if it runs on.
  std::optional<int> WaitForExit(Milliseconds limit);

  // The program's mapped windows with exactly this caption.
  std::vector<WindowId> Windows(const std::string& caption);
  // All its mapped windows, popups too (these may have no caption).
  std::vector<WindowId> MappedWindows();
  // The first such window, waiting at most limit for one to appear.
  std::optional<WindowId> WaitForWindow(const std::string& caption,
                                        Milliseconds limit = Milliseconds(15000));
  // Waits until no mapped window has this caption.
  bool WaitForNoWindow(const std::string& caption, Milliseconds limit = Milliseconds(15000));

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// The client sizes of the windows' tables, in twips.
inline constexpr QSize kMainTwips(2910, 4560);
inline constexpr QSize kProgressTwips(3015, 2655);
inline constexpr QSize kResultsTwips(9375, 6375);
inline constexpr QSize kAboutTwips(5730, 3555);
