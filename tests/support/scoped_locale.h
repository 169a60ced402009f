#pragma once

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/scoped_environment.h"

// Pins the process's locale while it lives and puts back what was there when
// it goes, so that test order never matters: the C library's locale
// (setlocale with LC_ALL) and the environment's LC_ALL, which std::locale("")
// and child processes read.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& name) : environment_("LC_ALL", name) {
    if (const char* current = std::setlocale(LC_ALL, nullptr)) {
      previousC_ = current;
    }
    available_ = std::setlocale(LC_ALL, name.c_str()) != nullptr;
  }
  // The environment's LC_ALL goes back after the C library's locale.
  ~ScopedLocale() {
    if (previousC_) {
      std::setlocale(LC_ALL, previousC_->c_str());
    }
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
  ScopedEnvironment environment_;
  std::optional<std::string> previousC_;
  bool available_ = false;
};
