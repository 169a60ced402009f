#include <langinfo.h>
#include <locale.h>

#include <string>

#include "tools/cli_locale.h"

std::optional<NumberLocale> CliLocale(const std::optional<std::string>& name) {
  // "" is the environment's locale (LC_ALL, LC_NUMERIC, LANG).
  const locale_t locale = newlocale(LC_NUMERIC_MASK, name ? name->c_str() : "", locale_t{});
  if (locale == locale_t{}) {
    if (name) {
      return std::nullopt;
    }
    return NumberLocale{};
  }
  // The whole separator, which in UTF-8 can be more than one byte: Pashto's
  // U+066B is two. It lives in the locale: copied before that goes.
  NumberLocale numbers;
  if (const char* radix = nl_langinfo_l(RADIXCHAR, locale); radix != nullptr && *radix != 0) {
    numbers.decimalSeparator.assign(radix);
  }
  freelocale(locale);
  return numbers;
}
