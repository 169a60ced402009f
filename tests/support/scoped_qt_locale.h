#pragma once

#include <QLocale>

// Makes locale the default QLocale while it lives, the locale that the
// windows read and write numbers in, and puts back the previous default when
// it goes.
class ScopedQtLocale {
 public:
  explicit ScopedQtLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~ScopedQtLocale() { QLocale::setDefault(previous_); }
  ScopedQtLocale(const ScopedQtLocale&) = delete;
  ScopedQtLocale& operator=(const ScopedQtLocale&) = delete;

 private:
  QLocale previous_;
};
