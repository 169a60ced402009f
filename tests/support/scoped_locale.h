#pragma once

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

// Pins the process's locale while it lives and puts back what was there when
// it goes, so that test order never matters: the C library's locale
// (setlocale with LC_ALL) and the environment's LC_ALL, which std::locale("")
// and child processes read.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& name) {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) {
      previousC_ = current;
    }
    if (const char* current = std::getenv("LC_ALL")) {
      previousEnvironment_ = current;
    }
    SetEnvironment(name.c_str());
    available_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  }
  ~ScopedLocale() {
    if (previousC_) {
      std::setlocale(LC_ALL, previousC_->c_str());
    }
    SetEnvironment(previousEnvironment_ ? previousEnvironment_->c_str() : nullptr);
  }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

  // Whether the C library knows the locale; if not, its locale stays as it
  // was and only the environment names the new one.
  bool Available() const { return available_; }

  // Whether the C++ library can make the named locale.
  static bool Installed(const std::string& name) {
    try {
      std::locale probe(name);
    } catch (const std::runtime_error&) {
      return false;
    }
    return true;
  }

 private:
  // nullptr removes the variable.
  static void SetEnvironment(const char* value) {
#ifdef _WIN32
    _putenv_s("LC_ALL", value != nullptr ? value : "");
#else
    if (value != nullptr) {
      setenv("LC_ALL", value, 1);
    } else {
      unsetenv("LC_ALL");
    }
#endif
  }

  std::optional<std::string> previousC_;
  std::optional<std::string> previousEnvironment_;
  bool available_ = false;
};
