/*
 * Lays out a window in two passes over the controls registered with Add. Apply first finds the
 * largest scale a caption needs, never below 1, then places the controls and sizes the window with
 * that one scale. Controls must be added and their captions set before Apply, since it measures
 * them only then.
 */
#include "ui/twips_layout.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace {

bool CaptionMustFit(const QWidget* control, Fit fit) {
  if (fit == Fit::kNo) {
    return false;
  }
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    // Wrapped text can break onto more lines and a picture has no caption, so neither kind of
    // label widens the window.
    return !label->wordWrap() && label->pixmap().isNull();
  }
  return qobject_cast<const QAbstractButton*>(control) != nullptr ||
         qobject_cast<const QComboBox*>(control) != nullptr ||
         qobject_cast<const QLineEdit*>(control) != nullptr;
}

int NeededWidth(const QWidget* control) {
  // A text box's size hint is a fixed number of characters, not its text.
  if (const auto* field = qobject_cast<const QLineEdit*>(control)) {
    return WholeTextWidth(field, field->text());
  }
  return control->sizeHint().width();
}

}  // namespace

int WholeTextWidth(const QLineEdit* field, const QString& text) {
  constexpr int kEditMargins = 2 * 2 + 1;
  const QMargins margins = field->textMargins();
  const int inner = field->fontMetrics().horizontalAdvance(text) + kEditMargins + margins.left() +
                    margins.right();
  QStyleOptionFrame option;
  option.initFrom(field);
  // initFrom does not fill in the frame width, so it is taken from the style.
  option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
  return field->style()
      ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, field->height()), field)
      .width();
}

void TwipsLayout::Add(QWidget* control, QRect twips, Fit fit) {
  controls_.push_back({control, twips, fit});
}

// Rounds to the nearest pixel: 100 twips at scale 1 give 6.67, so 7.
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
    if (CaptionMustFit(control.widget, control.fit)) {
      const double needed = NeededWidth(control.widget);
      // A 1200-twip button is 80 pixels wide at scale 1; a caption needing 100 raises the scale to
      // 1.25 for the whole window.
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
