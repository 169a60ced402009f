#pragma once

#include <csignal>
#include <iosfwd>
#include <string>
#include <vector>

// The headless command-line tool: one generation without windows.
// args are the words after the program name. A set *interrupted cancels the
// run through bCancel at its next cancel test (the tool's Ctrl+C).
// Returns the exit status.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const volatile std::sig_atomic_t* interrupted = nullptr);
