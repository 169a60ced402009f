#pragma once

#include <csignal>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "tools/cli_options.h"

struct GeneratedDesign;

// The headless command-line tool: one generation without windows.
// args are the words after the program name. A set *interrupted cancels the
// run through bCancel at its next cancel test (the tool's Ctrl+C).
// Returns the exit status. A command that asks for the design of an
// `earlier` generation (a design file's check) takes it instead of
// generating the design again.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const volatile std::sig_atomic_t* interrupted = nullptr,
           std::optional<GeneratedDesign>* earlier = nullptr);

// Whether the tokens name a report command with its --progress line, which a
// design file's check then draws.
bool ShowsReportProgress(const std::vector<CliToken>& tokens);
