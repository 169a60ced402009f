#include "ui/picture_widget.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPixmap>

#include "tests/support/recording_picture.h"
#include "tests/ui/qt_application.h"

namespace {

class PictureWidgetTest : public testing::Test {
 protected:
  PictureWidgetTest() {
    picture_.resize(104, 54);  // a 100 x 50 drawing surface inside the 2-pixel frame
    // The first point is the top left corner and the second the bottom right, so y grows upwards:
    // y = 40 lies 50 - 40 = 10 pixels below the top of the surface, in image row 12 with the
    // frame.
    picture_.SetCoordinates({0, 50}, {100, 0});
  }

  // grab() paints the widget even when it is not shown. The fixed format lets whole images be
  // compared and matches the opaque colours counted below.
  QImage Image() { return picture_.grab().toImage().convertToFormat(QImage::Format_RGB32); }

  // Pixels of the row drawn in the foreground colour, within the surface.
  int ForegroundPixelsInRow(const QImage& image, int y) {
    // Only exact matches count, so a pixel blended with the background is not ink.
    const QRgb ink = picture_.palette().color(QPalette::WindowText).rgb();
    int count = 0;
    for (int x = 2; x < 102; ++x) {
      count += image.pixel(x, y) == ink ? 1 : 0;
    }
    return count;
  }

  QtApplication app_;
  PictureWidget picture_;
};

TEST_F(PictureWidgetTest, KeepsEveryLineWithItsStyleUntilCleared) {
  picture_.DrawLine({0, 25}, {100, 25});
  // Applies to lines drawn from here on; the first one stays solid.
  picture_.SetLineStyle(LineStyle::kDotted);
  picture_.DrawLine({0, 10}, {100, 10});
  picture_.DrawLine({0, 40}, {100, 40});
  ASSERT_EQ(picture_.Lines().size(), 3u);
  EXPECT_EQ(picture_.Lines()[0].style, LineStyle::kSolid);
  EXPECT_EQ(picture_.Lines()[1].style, LineStyle::kDotted);
  EXPECT_EQ(picture_.Lines()[2].style, LineStyle::kDotted);
  EXPECT_EQ(picture_.CurrentStyle(), LineStyle::kDotted);

  picture_.Clear();
  EXPECT_TRUE(picture_.Lines().empty());
  EXPECT_EQ(picture_.CurrentStyle(), LineStyle::kDotted) << "the style outlives a clear";
}

TEST_F(PictureWidgetTest, YGrowsUpwardsWhenTheTopValueIsLarger) {
  picture_.DrawLine({0, 50}, {100, 0});
  const PictureWidget::Line& line = picture_.Lines().front();
  // y = 50 is the top value, so its fraction is (50 - 50) / (0 - 50) = 0; y = 0 gives 1.
  EXPECT_EQ(line.fromFraction, QPointF(0, 0));
  EXPECT_EQ(line.toFraction, QPointF(1, 1));
}

TEST_F(PictureWidgetTest, ANewCoordinateSystemLeavesEarlierLinesWhereTheyAre) {
  picture_.DrawLine({0, 25}, {50, 25});
  picture_.SetCoordinates({-10, 10}, {10, -10});
  picture_.DrawLine({0, 0}, {10, 0});
  EXPECT_EQ(picture_.Lines()[0].fromFraction, QPointF(0, 0.5));
  EXPECT_EQ(picture_.Lines()[0].toFraction, QPointF(0.5, 0.5));
  // In the new system x = 0 lies halfway from -10 to 10, hence 0.5. The first line keeps the
  // fractions it got under the old system.
  EXPECT_EQ(picture_.Lines()[1].fromFraction, QPointF(0.5, 0.5));
  EXPECT_EQ(picture_.Lines()[1].toFraction, QPointF(1, 0.5));
}

TEST_F(PictureWidgetTest, PaintsSolidLinesWholeAndDottedLinesWithGaps) {
  picture_.DrawLine({0, 40}, {100, 40});  // row 2 + 10
  picture_.SetLineStyle(LineStyle::kDotted);
  picture_.DrawLine({0, 10}, {100, 10});  // row 2 + 40
  const QImage image = Image();
  // One of the 100 pixels may be missing at a line's end.
  EXPECT_GE(ForegroundPixelsInRow(image, 12), 99);
  const int dots = ForegroundPixelsInRow(image, 42);
  EXPECT_GT(dots, 10);
  EXPECT_LT(dots, 70);
  // Row 27 lies between the two lines and shows that nothing strays there.
  EXPECT_EQ(ForegroundPixelsInRow(image, 27), 0);
}

TEST_F(PictureWidgetTest, RepaintsTheSameDrawingWithoutBeingToldAgain) {
  picture_.DrawLine({0, 50}, {100, 0});
  picture_.DrawLine({0, 25}, {100, 25});
  const QImage first = Image();
  picture_.show();
  picture_.hide();
  picture_.repaint();
  EXPECT_EQ(Image(), first);
}

TEST_F(PictureWidgetTest, ClearErasesToTheBackground) {
  const QImage blank = Image();
  picture_.DrawLine({0, 25}, {100, 25});
  // Shows that the line was really painted; without it, the last check would also pass for a
  // widget that never paints.
  EXPECT_NE(Image(), blank);
  picture_.Clear();
  EXPECT_EQ(Image(), blank);
}

TEST_F(PictureWidgetTest, ACoordinateSystemWithoutExtentPaintsNothing) {
  const QImage blank = Image();
  picture_.SetCoordinates({0, 0}, {0, 0});
  // With no width or height a fraction would mean dividing by zero. The line is still stored, but
  // must leave no mark.
  picture_.DrawLine({0, 0}, {1, 1});
  ASSERT_EQ(picture_.Lines().size(), 1u);
  EXPECT_EQ(Image(), blank);
}

TEST(RecordingPicture, RecordsEveryCallInOrder) {
  RecordingPicture picture;
  picture.SetCoordinates({-1, 2}, {3, -4});
  picture.SetLineStyle(LineStyle::kDotted);
  picture.DrawLine({0, 0}, {1, 1});
  picture.Clear();
  picture.DrawLine({2, 2}, {3, 3});
  using Kind = RecordingPicture::Kind;
  const auto& calls = picture.Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].kind, Kind::kSetCoordinates);
  EXPECT_EQ(calls[0].first, (PicturePoint{-1, 2}));
  EXPECT_EQ(calls[0].second, (PicturePoint{3, -4}));
  EXPECT_EQ(calls[1].kind, Kind::kSetLineStyle);
  EXPECT_EQ(calls[1].style, LineStyle::kDotted);
  EXPECT_EQ(calls[2].kind, Kind::kLine);
  EXPECT_EQ(calls[3].kind, Kind::kClear);
  EXPECT_EQ(calls[4].style, LineStyle::kDotted);
  // The call log still holds both lines; only Lines() starts afresh after a clear.
  ASSERT_EQ(picture.Lines().size(), 1u) << "a clear forgets the lines before it";
  EXPECT_EQ(picture.Lines()[0].from, (PicturePoint{2, 2}));
  EXPECT_EQ(picture.CountLines(LineStyle::kDotted), 1u);
}

}  // namespace
