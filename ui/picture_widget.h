#pragma once

#include <QFrame>

#include <vector>

#include "ui/picture_area.h"

class QPaintEvent;

// A picture area on the screen with retained drawing: every line is kept,
// with the coordinate system and style it was drawn in, and paintEvent
// replays them, so covering and uncovering need nothing from the program.
// The same painting serves a grab of the window for printing.
class PictureWidget : public QFrame, public PictureArea {
  Q_OBJECT

 public:
  struct Line {
    PicturePoint from;  // user coordinates at the time of drawing
    PicturePoint to;
    LineStyle style = LineStyle::kSolid;
    // Where the ends lie as fractions of the drawing surface, from the
    // upper-left corner; a change of coordinates later does not move them.
    QPointF fromFraction;
    QPointF toFraction;
  };

  explicit PictureWidget(QWidget* parent = nullptr);

  void SetCoordinates(const PicturePoint& upperLeft, const PicturePoint& lowerRight) override;
  void Clear() override;
  void SetLineStyle(LineStyle style) override;
  void DrawLine(const PicturePoint& from, const PicturePoint& to) override;

  const std::vector<Line>& Lines() const { return lines_; }
  LineStyle CurrentStyle() const { return style_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointF Fraction(const PicturePoint& point) const;

  PicturePoint upperLeft_{0, 0};
  PicturePoint lowerRight_{1, 1};
  LineStyle style_ = LineStyle::kSolid;
  std::vector<Line> lines_;
};
