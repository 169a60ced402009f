#pragma once

#include <csignal>
#include <sstream>
#include <string>
#include <vector>

#include "tools/cli.h"

// One run of the command-line tool in this process, its two streams caught.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// A non-zero interrupt is the number of a signal that arrived before the run
// started.
inline ToolResult RunTool(const std::vector<std::string>& args, std::sig_atomic_t interrupt = 0) {
  std::ostringstream out;
  std::ostringstream err;
  volatile std::sig_atomic_t flag = interrupt;
  const int status = RunCli(args, out, err, &flag);
  return {status, out.str(), err.str()};
}
