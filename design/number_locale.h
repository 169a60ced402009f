#pragma once

#include <string>

// What the program needs of the user's locale to read and write numbers. It
// comes in as a plain value so that the core never sees the toolkit's locale.
struct NumberLocale {
  std::string decimalSeparator = ".";
};
