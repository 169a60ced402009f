#include "ui/twips_layout.h"

#include <algorithm>
#include <cmath>

#include "ui/window_system.h"

void TwipsLayout::Add(QWidget* control, QRect twips, bool fit) {
  controls_.push_back({control, twips, fit});
}

int TwipsLayout::Pixels(int twips, double scale) {
  return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

QRect TwipsLayout::Pixels(QRect twips, double scale) {
  return {Pixels(twips.x(), scale), Pixels(twips.y(), scale), Pixels(twips.width(), scale),
          Pixels(twips.height(), scale)};
}

double TwipsLayout::Apply(QWidget* window, QSize clientTwips) {
  double scale = 1;
  for (const Control& control : controls_) {
    if (control.fit) {
      const double needed = control.widget->sizeHint().width();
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
