#pragma once

#include <string>
#include <string_view>

// A file's name as every message shows it: as given (its bytes, UTF-8 or
// not), unless it holds a control character (a newline, a terminal's
// escape), when it is quoted as a shell would, $'gore\npdf', so that no name
// can end a line or drive the terminal. An empty name is shown as ''.
std::string ShownName(std::string_view name);
