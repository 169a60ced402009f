#pragma once

#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

// velgora-cli pattern: one generation, then its cutting pattern written to a
// file (PDF, SVG or DXF by the extension). Takes the same design options as
// the other commands plus the pattern's own.

// True when the command word among args is "pattern".
bool IsPatternCommand(const std::vector<std::string>& args);

// Runs it; the exit status as RunCli's, and 1 for a file that cannot be
// written. In a build without Qt it only says that it needs the Qt build.
int RunPatternCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      const volatile std::sig_atomic_t* interrupted = nullptr);
