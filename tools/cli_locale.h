#pragma once

#include <optional>
#include <string>

#include "design/number_locale.h"

// The decimal separator that velgora-cli reads and writes numbers with. No
// name: the user's locale, and the point when there is none to be had. "C"
// (and "POSIX") is the point everywhere. Any other name is the system's: a
// POSIX locale name such as de_DE.UTF-8 and, on Windows, a Windows locale
// name such as de-DE as well. A name the system does not know gives nothing.
std::optional<NumberLocale> CliLocale(const std::optional<std::string>& name);
