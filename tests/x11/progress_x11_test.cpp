// The progress window under a real window manager: both bars show their fill,
// fully painted, while a long run goes on, and the window comes back where
// the user put it.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "tests/x11/x11_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// The bar's fill colour (the style's highlight) against its white groove
// and grey frame.
bool IsFill(QRgb pixel) {
  return qBlue(pixel) - qRed(pixel) > 60;
}

struct Fill {
  double share = 0;         // of the bar's inside, from the left
  bool wholeHeight = true;  // every filled column is filled from top to bottom
};

// What a bar shows on the screen. A column counts as filled when any of its
// pixels is, the frame's included (a bar painted in part showed only a line
// of its fill along the frame's top); filled, it must be filled from the top
// of its inside to the bottom.
Fill MeasureFill(const QImage& screen, const QRect& bar) {
  const QRect inside = bar.adjusted(3, 4, -3, -4);
  const auto anyFill = [&](int x) {
    for (int y = bar.top() - 1; y <= bar.bottom() + 1; ++y) {
      if (IsFill(screen.pixel(x, y))) {
        return true;
      }
    }
    return false;
  };
  int filled = 0;
  while (filled < inside.width() && anyFill(inside.left() + filled)) {
    ++filled;
  }
  Fill fill;
  fill.share = double(filled) / inside.width();
  for (int x = inside.left(); x < inside.left() + filled; ++x) {
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      fill.wholeHeight = fill.wholeHeight && IsFill(screen.pixel(x, y));
    }
  }
  return fill;
}

// The fill that a value shows, measured as MeasureFill does, may differ by the
// frame's few pixels of a bar some 230 pixels wide.
constexpr double kTolerance = 0.03;

class ProgressX11Test : public X11Test {
 protected:
  // A run of three points at precision 8: two hundred million steps, so
  // several seconds even on a fast machine, and the point bar goes from
  // empty to half full at its middle.
  WindowId StartLongRun(const char* points) {
    TypeInto(kTxtPoints, points);
    TypeInto(kTxtPrecision, "8");
    PressKeys("alt+g");
    return Expect("Progress");
  }

  void Cancel(WindowId progress) {
    Activate(progress);
    PressKeys("Escape");
    EXPECT_TRUE(program_->WaitForNoWindow("Progress")) << "the run was not cancelled";
  }
};

TEST_F(ProgressX11Test, BothBarsShowTheirFillFullyPaintedDuringALongRun) {
  const WindowId progress = StartLongRun("3");
  ASSERT_NE(progress, 0u);
  const QRect pointBar = ControlRect(progress, kProgressTwips, kPrgPoint);
  const QRect percentBar = ControlRect(progress, kProgressTwips, kPrgPercent);

  struct Sample {
    double seconds;
    Fill point;
    Fill percent;
  };
  std::vector<Sample> samples;
  const Clock::time_point start = Clock::now();
  int afterHalf = 0;
  while (afterHalf < 2 && Clock::now() - start < std::chrono::seconds(120) &&
         !program_->Windows("Progress").empty()) {
    const QImage screen = GrabScreen("progress-" + std::to_string(samples.size()));
    samples.push_back({std::chrono::duration<double>(Clock::now() - start).count(),
                       MeasureFill(screen, pointBar), MeasureFill(screen, percentBar)});
    afterHalf += samples.back().point.share > 0.5 - kTolerance ? 1 : 0;
  }
  Cancel(progress);

  std::ostringstream all;
  for (const Sample& s : samples) {
    all << s.seconds << " s: point " << s.point.share << (s.point.wholeHeight ? "" : " (lines)")
        << ", percent " << s.percent.share << (s.percent.wholeHeight ? "" : " (lines)") << "\n";
  }
  ASSERT_EQ(afterHalf, 2) << "the run did not get past its middle point in time:\n" << all.str();
  std::ostringstream wrong;
  for (const Sample& s : samples) {
    // Point 1 of 3 shows empty, point 2 half full. The percentage runs over
    // both halves of the run, so it is at least the point's share and at most
    // half more.
    const bool second = s.point.share > 0.5 - kTolerance;
    const bool pointRight = second ? s.point.share < 0.5 + kTolerance : s.point.share < kTolerance;
    const bool percentRight = s.percent.share >= (second ? 0.5 : 0.0) - kTolerance &&
                              s.percent.share <= (second ? 1.0 : 0.5) + kTolerance;
    if (!s.point.wholeHeight || !s.percent.wholeHeight) {
      wrong << s.seconds << " s: not fully painted\n";
    }
    if (!pointRight || !percentRight) {
      wrong << s.seconds << " s: a fill does not match the other bar's\n";
    }
  }
  EXPECT_EQ(wrong.str(), "") << "all samples:\n" << all.str();
  EXPECT_GT(samples.back().percent.share, samples.front().percent.share) << all.str();
}

TEST_F(ProgressX11Test, ComesBackWhereTheUserPutIt) {
  WindowId progress = StartLongRun("10");
  ASSERT_NE(progress, 0u);
  const QRect placed = GeometryOf(progress);
  DragTitleBar(progress, QPoint(160, 120));
  ASSERT_TRUE(WaitFor([&] { return GeometryOf(progress) != placed; }, Milliseconds(5000)))
      << "the window could not be moved";
  const QRect moved = GeometryOf(progress);
  Cancel(progress);

  ASSERT_TRUE(Activate(main_));
  PressKeys("alt+g");
  progress = Expect("Progress");
  GrabScreen("progress-shown-again");
  EXPECT_EQ(GeometryOf(progress), moved)
      << "placed by the window manager at " << placed.x() << "," << placed.y();
  Cancel(progress);
}

}  // namespace
