#pragma once

#include <csignal>
#include <iosfwd>
#include <optional>
#include <vector>

#include "tools/cli_options.h"

struct GeneratedDesign;

// velgora-cli layout: one generation, its cutting pattern, and every gore
// nested on a roll of the given width. Prints one line (or, with --json, the
// figures and every piece's place) and, with --output, writes the marker
// (SVG, DXF) or the cutting map (PDF). Takes the design's and the pattern's
// options.

// The exit status as RunPatternCommand's. In a build without Qt it only says
// that it needs the Qt build.
int RunLayoutCommand(const std::vector<CliToken>& tokens, std::ostream& out, std::ostream& err,
                     const volatile std::sig_atomic_t* interrupted = nullptr,
                     std::optional<GeneratedDesign>* earlier = nullptr);
