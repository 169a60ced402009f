/*
 * Add only queues controls; Apply then measures them for the single scale that the tightest
 * caption needs, and places them all and sizes the window with it, so captions and fonts must be
 * set before Apply.
 */
#include "ui/twips_layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

bool CaptionMustFit(const QWidget* control, Fit fit) {
  if (fit == Fit::kNo) {
    return false;
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    // Wrapped text can take more lines instead of more width, and a picture is no caption.
    return !label->wordWrap() && label->pixmap().isNull();
  }
  return qobject_cast<const QAbstractButton*>(control) != nullptr ||
         qobject_cast<const QComboBox*>(control) != nullptr;
}

}  // namespace

void TwipsLayout::Add(QWidget* control, QRect twips, Fit fit) {
  controls_.push_back({control, twips, fit});
}

int TwipsLayout::Pixels(int twips, double scale) {
  return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

QRect TwipsLayout::Pixels(QRect twips, double scale) {
  // Width is rounded on its own, not from the right edge, so equal twips widths stay equal in
  // pixels wherever they stand.
  return {Pixels(twips.x(), scale), Pixels(twips.y(), scale), Pixels(twips.width(), scale),
          Pixels(twips.height(), scale)};
}

double TwipsLayout::Apply(QWidget* window, QSize clientTwips) {
  double scale = 1;
  for (const Control& control : controls_) {
    if (CaptionMustFit(control.widget, control.fit)) {
      const double needed = control.widget->sizeHint().width();
      // A 1200-twip button is 80 pixels wide; a hint of 100 raises the scale to 1.25. Starting
      // from 1, the scale never shrinks a window.
      scale = std::max(scale, needed / Pixels(control.twips.width(), 1));
    }
  }
  for (const Control& control : controls_) {
    control.widget->setGeometry(Pixels(control.twips, scale));
  }
  window->setFixedSize(Pixels(clientTwips.width(), scale), Pixels(clientTwips.height(), scale));
  window->setProperty("layoutScale", scale);
  return scale;
}
