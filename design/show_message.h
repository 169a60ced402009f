#pragma once

#include <functional>
#include <string>

// How a check or an operation shows its one message: the windowed program
// passes a modal message box, tests and the command-line tool their own.
using ShowMessage = std::function<void(const std::string&)>;
