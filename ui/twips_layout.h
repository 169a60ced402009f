#pragma once

#include <QRect>
#include <QWidget>

#include <vector>

inline constexpr int kTwipsPerPixel = 15;

// Whether a control's caption must fit its width.
enum class Fit {
  // A push button, a drop-down list and a label with one line of text must
  // show their caption whole, and a text box its starting text; other
  // controls have no caption to fit.
  kByKind,
  // May be narrower than its caption asks for: a button whose caption fits
  // but whose style wants a wider button than its twips give.
  kNo,
};

class QLineEdit;

// The width a text box needs to show text whole: the text, the box's own
// margins, the cursor and the frame of its style.
int WholeTextWidth(const QLineEdit* field, const QString& text);

// Places controls by their positions and sizes in twips (1/1440 inch; 15 twips are one logical
// pixel, so that Qt's high-DPI scaling applies on top). Those numbers were laid out for an 8-point
// Windows font; the toolkit's default font is wider, so a window whose captions would be cut off
// grows as a whole, keeping its proportions, until every caption fits.
class TwipsLayout {
 public:
  void Add(QWidget* control, QRect twips, Fit fit = Fit::kByKind);
  // Places every control added and gives the window its client size; returns
  // the scale used, 1 when everything fits as laid out.
  double Apply(QWidget* window, QSize clientTwips);

  static int Pixels(int twips, double scale);
  static QRect Pixels(QRect twips, double scale);

 private:
  struct Control {
    QWidget* widget;
    QRect twips;
    Fit fit;
  };
  std::vector<Control> controls_;
};
