#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

// Places controls by their positions and sizes in twips (window_system.h). Those numbers were laid
// out for an 8-point Windows font; the toolkit's default font is wider, so a window whose captions
// would be cut off grows as a whole, keeping its proportions, until every caption fits.
class TwipsLayout {
 public:
  // fit: the control's caption must fit its width (labels, buttons, lists).
  void Add(QWidget* control, QRect twips, bool fit = true);
  // Places every control added and gives the window its client size; returns
  // the scale used, 1 when everything fits as laid out.
  double Apply(QWidget* window, QSize clientTwips);

  // At scale 1 these are Twips and TwipsRect of window_system.h.
  static int Pixels(int twips, double scale);
  static QRect Pixels(QRect twips, double scale);

 private:
  struct Control {
    QWidget* widget;
    QRect twips;
    bool fit;
  };
  std::vector<Control> controls_;
};
