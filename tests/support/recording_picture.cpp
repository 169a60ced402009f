/*
 * Appends each drawing call, with the line style in force, to one log, and keeps the lines drawn
 * since the last clear in a second list.
 */
#include "tests/support/recording_picture.h"

#include <algorithm>

void RecordingPicture::SetCoordinates(const PicturePoint& upperLeft,
                                      const PicturePoint& lowerRight) {
  calls_.push_back({Kind::kSetCoordinates, upperLeft, lowerRight, style_});
}

void RecordingPicture::Clear() {
  calls_.push_back({Kind::kClear, {}, {}, style_});
  // Only the lines go: the call log and the current style outlast a clear.
  lines_.clear();
}

void RecordingPicture::SetLineStyle(LineStyle style) {
  style_ = style;
  calls_.push_back({Kind::kSetLineStyle, {}, {}, style});
}

void RecordingPicture::DrawLine(const PicturePoint& from, const PicturePoint& to) {
  calls_.push_back({Kind::kLine, from, to, style_});
  lines_.push_back({from, to, style_});
}

std::size_t RecordingPicture::CountLines(LineStyle style) const {
  return static_cast<std::size_t>(std::count_if(
      lines_.begin(), lines_.end(), [style](const Line& line) { return line.style == style; }));
}
