#include <exception>
#include <locale>

#include "tools/cli_locale.h"

std::optional<NumberLocale> CliLocale(const std::optional<std::string>& name) {
  std::locale locale;
  try {
    // "" is the environment's locale (LC_ALL, LC_NUMERIC, LANG).
    locale = std::locale(name ? name->c_str() : "");
  } catch (const std::exception&) {
    if (name) {
      return std::nullopt;
    }
    return NumberLocale{};
  }
  return NumberLocale{std::string(1, std::use_facet<std::numpunct<char>>(locale).decimal_point())};
}
