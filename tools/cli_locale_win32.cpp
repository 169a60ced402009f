#include <windows.h>

#include <string>

#include "tools/cli_locale.h"

// MinGW's C++ library knows no named locale but "C", so the separator comes
// from the system's locale data instead.

namespace {

// de_DE.UTF-8 or de_DE@euro as de-DE; a Windows name stays as it is.
std::wstring WindowsLocaleName(const std::string& name) {
  std::wstring wide;
  for (const char c : name.substr(0, name.find_first_of(".@"))) {
    if (static_cast<unsigned char>(c) > 0x7f) {
      return {};
    }
    wide.push_back(c == '_' ? L'-' : static_cast<wchar_t>(c));
  }
  return wide;
}

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size - 1));
  return utf8;
}

}  // namespace

std::optional<NumberLocale> CliLocale(const std::optional<std::string>& name) {
  std::wstring windowsName;
  if (name) {
    windowsName = WindowsLocaleName(*name);
    if (windowsName == L"C" || windowsName == L"POSIX") {
      return NumberLocale{};
    }
    if (windowsName.empty() || !IsValidLocaleName(windowsName.c_str())) {
      return std::nullopt;
    }
  }
  // No name: the user's locale, with the user's own choice of separator.
  wchar_t separator[8] = {};
  const int written = GetLocaleInfoEx(name ? windowsName.c_str() : LOCALE_NAME_USER_DEFAULT,
                                      LOCALE_SDECIMAL, separator, 8);
  const std::string utf8 = written > 1 ? Utf8(separator) : std::string();
  if (utf8.empty()) {
    if (name) {
      return std::nullopt;
    }
    return NumberLocale{};
  }
  return NumberLocale{utf8};
}
