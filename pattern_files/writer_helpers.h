// Small pieces the pattern's and the layout's writers share: the SVG's
// numbers and texts, and the painter's font and ink.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <charconv>
#include <string>

#include "pattern_files/pattern_style.h"

// ---- SVG ----

// Three decimals, point separator whatever the locale, no "-0.000".
inline std::string Mm(double v) {
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
  std::string text(buffer, written.ptr);
  return text == "-0.000" ? "0.000" : text;
}

inline std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// "#0046aa"
inline std::string Hex(const PatternInk& ink) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "#";
  for (const unsigned char c : {ink.red, ink.green, ink.blue}) {
    text += kDigits[c / 16];
    text += kDigits[c % 16];
  }
  return text;
}

// ---- The painter ----

// The PDF writers' resolution: 10 device units a millimetre.
inline constexpr int kPdfDpi = 254;
inline constexpr double kPointsPerInch = 72;

inline QColor Colour(const PatternInk& ink) {
  return QColor(ink.red, ink.green, ink.blue);
}

// A font whose em is heightMm in the painter's units (millimetres): Qt sizes
// fonts by the device's resolution before the painter's scale applies.
inline QFont PatternFont(const QPainter& painter, double heightMm, bool bold = false) {
  UsePatternFontFiles();
  QFont font(QString::fromLatin1(kPatternFontFamily));
  font.setStyleHint(QFont::SansSerif);
  // The font's own widths, not ones rounded to the device's pixels, which
  // Windows' font engines would do: the same text then has the same width on
  // every system.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPointSizeF(heightMm * kPointsPerInch / painter.device()->logicalDpiY());
  font.setBold(bold);
  return font;
}

inline double TextWidth(const QPainter& painter, const QFont& font, const QString& text) {
  return QFontMetricsF(font, painter.device()).horizontalAdvance(text);
}
