/*
 * Keeps a list of lines and replays it at each repaint. DrawLine turns both ends into fractions of
 * the current coordinate system and stores them with the current style, so SetCoordinates and
 * SetLineStyle must come before the lines they are to affect. paintEvent scales the fractions to
 * the rectangle inside the frame, so the drawing follows a resize.
 */
#include "ui/picture_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace {

bool IsFinite(const QPointF& point) {
  return std::isfinite(point.x()) && std::isfinite(point.y());
}

}  // namespace

PictureWidget::PictureWidget(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setFocusPolicy(Qt::StrongFocus);
}

void PictureWidget::SetCoordinates(const PicturePoint& upperLeft, const PicturePoint& lowerRight) {
  upperLeft_ = upperLeft;
  lowerRight_ = lowerRight;
}

void PictureWidget::Clear() {
  lines_.clear();
  update();
}

void PictureWidget::SetLineStyle(LineStyle style) {
  style_ = style;
}

void PictureWidget::DrawLine(const PicturePoint& from, const PicturePoint& to) {
  lines_.push_back({from, to, style_, Fraction(from), Fraction(to)});
  update();
}

// With a larger y at the top the divisor is negative, which flips the axis: from 10 at the top to
// 0 at the bottom, y = 7.5 gives -2.5 / -10 = 0.25. Equal corners on an axis divide by zero, and
// the infinity or NaN makes paintEvent skip the line.
QPointF PictureWidget::Fraction(const PicturePoint& point) const {
  return QPointF((point.x - upperLeft_.x) / (lowerRight_.x - upperLeft_.x),
                 (point.y - upperLeft_.y) / (lowerRight_.y - upperLeft_.y));
}

void PictureWidget::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRectF surface = contentsRect();
  painter.setClipRect(contentsRect());
  // One of the window's pixels wide, not one of the device's: printed, the
  // window's lines and dots keep their weight and pattern.
  QPen pen(palette().color(QPalette::WindowText), 1);
  pen.setCosmetic(false);
  const auto place = [&surface](const QPointF& fraction) {
    return QPointF(surface.left() + fraction.x() * surface.width(),
                   surface.top() + fraction.y() * surface.height());
  };
  for (const Line& line : lines_) {
    // A coordinate system without extent puts nothing on the surface.
    if (!IsFinite(line.fromFraction) || !IsFinite(line.toFraction)) {
      continue;
    }
    pen.setStyle(line.style == LineStyle::kDotted ? Qt::DotLine : Qt::SolidLine);
    painter.setPen(pen);
    painter.drawLine(place(line.fromFraction), place(line.toFraction));
  }
}
