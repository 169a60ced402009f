// What a drawing needs of a picture area, and nothing of Qt.
//
// DrawSideView and DrawPanelView (side_view.h, panel_view.h) draw through
// this interface only. PictureWidget (picture_widget.h) keeps the lines and
// paints them; the tests' RecordingPicture (tests/support/recording_picture.h)
// records every call.
#pragma once

struct PicturePoint {
  double x = 0;
  double y = 0;
  friend bool operator==(const PicturePoint&, const PicturePoint&) = default;
};

enum class LineStyle { kSolid, kDotted };

class PictureArea {
 public:
  virtual ~PictureArea() = default;
  // The user coordinates of the area's upper-left and lower-right corners; a
  // larger y at the top makes y grow upwards. Later lines use them.
  virtual void SetCoordinates(const PicturePoint& upperLeft, const PicturePoint& lowerRight) = 0;
  // Erases the area to its background and forgets what was drawn.
  virtual void Clear() = 0;
  // Kept until changed.
  virtual void SetLineStyle(LineStyle style) = 0;
  // One pixel wide, in the area's foreground colour.
  virtual void DrawLine(const PicturePoint& from, const PicturePoint& to) = 0;
};
