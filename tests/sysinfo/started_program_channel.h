// How started_program.cpp's program and the tests that start it find each
// other: two named events and a report file, all named after the program's
// own path, so that every copy of the program has its own.
#pragma once

#include <cctype>
#include <string>

namespace started_program {

// Built from the folder's and the file's names, in lower case: the program
// sees its path as Windows spells it, which may differ in case from the
// spelling the test started it with. A backslash may not stand in an event's
// name.
inline std::string EventName(const std::string& programPath, const char* role) {
  const std::size_t fileStart = programPath.rfind('\\');
  const std::size_t folderStart = fileStart == std::string::npos || fileStart == 0
                                      ? std::string::npos
                                      : programPath.rfind('\\', fileStart - 1);
  std::string name = "Local\\velgora-started-program-";
  name += role;
  name += '-';
  const std::size_t from = folderStart == std::string::npos ? 0 : folderStart + 1;
  for (std::size_t i = from; i < programPath.size(); ++i) {
    const char c = programPath[i];
    name += c == '\\' ? '|' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name;
}

inline std::string StartedEventName(const std::string& programPath) {
  return EventName(programPath, "started");
}
inline std::string ReleaseEventName(const std::string& programPath) {
  return EventName(programPath, "release");
}

// Three lines: the process id, wShowWindow (or -1 without
// STARTF_USESHOWWINDOW), the command line.
inline std::string ReportPath(const std::string& programPath) {
  return programPath + ".report";
}

}  // namespace started_program
