#pragma once

#include <csignal>
#include <iosfwd>
#include <optional>
#include <vector>

#include "tools/cli_options.h"

struct GeneratedDesign;

// velgora-cli pattern: one generation, then its cutting pattern written to a
// file (PDF, SVG or DXF by the extension). Takes the same design options as
// the other commands plus the pattern's own.

// Runs it on the command line's tokens; the exit status as RunCli's, and 1
// for a file that cannot be written. In a build without Qt it only says that
// it needs the Qt build.
int RunPatternCommand(const std::vector<CliToken>& tokens, std::ostream& out, std::ostream& err,
                      const volatile std::sig_atomic_t* interrupted = nullptr,
                      std::optional<GeneratedDesign>* earlier = nullptr);
