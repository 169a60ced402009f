#pragma once

#include <cstddef>
#include <vector>

#include "ui/picture_area.h"

// Records every call on a picture area in order, for the tests of the
// drawings.
class RecordingPicture : public PictureArea {
 public:
  enum class Kind { kSetCoordinates, kClear, kSetLineStyle, kLine };
  struct Call {
    Kind kind;
    PicturePoint first;   // upper-left corner, or the line's start
    PicturePoint second;  // lower-right corner, or the line's end
    LineStyle style = LineStyle::kSolid;
  };
  // A line with the style it was drawn in.
  struct Line {
    PicturePoint from;
    PicturePoint to;
    LineStyle style = LineStyle::kSolid;
  };

  void SetCoordinates(const PicturePoint& upperLeft, const PicturePoint& lowerRight) override;
  void Clear() override;
  void SetLineStyle(LineStyle style) override;
  void DrawLine(const PicturePoint& from, const PicturePoint& to) override;

  const std::vector<Call>& Calls() const { return calls_; }
  const std::vector<Line>& Lines() const { return lines_; }
  std::size_t CountLines(LineStyle style) const;
  LineStyle CurrentStyle() const { return style_; }

 private:
  std::vector<Call> calls_;
  std::vector<Line> lines_;
  LineStyle style_ = LineStyle::kSolid;
};
