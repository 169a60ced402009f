// The plane's value types: a rectangle's points and overlaps, a point's
// negation and whether a segment reaches a rectangle, each case worked by
// hand on the rectangle x 0..4, y 0..2 unless it says otherwise.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pattern/pattern_geometry.h"

namespace {

constexpr MmRect kBox{0, 0, 4, 2};

struct PointCase {
  const char* name;
  PatternPoint p;
  bool contained;
};

std::ostream& operator<<(std::ostream& out, const PointCase& c) {
  return out << c.name;
}

class MmRectContainsTest : public testing::TestWithParam<PointCase> {};

TEST_P(MmRectContainsTest, EdgesAndCornersBelongToTheRectangle) {
  EXPECT_EQ(kBox.Contains(GetParam().p), GetParam().contained);
}

INSTANTIATE_TEST_SUITE_P(Points, MmRectContainsTest,
                         testing::Values(PointCase{"Inside", {1, 1}, true},
                                         PointCase{"OnTheLeftEdge", {0, 1}, true},
                                         PointCase{"OnTheTopEdge", {2, 2}, true},
                                         PointCase{"OnTheLowerLeftCorner", {0, 0}, true},
                                         PointCase{"OnTheUpperRightCorner", {4, 2}, true},
                                         PointCase{"JustLeft", {-1e-9, 1}, false},
                                         PointCase{"JustAbove", {2, 2 + 1e-9}, false},
                                         PointCase{"LevelWithItButRight", {5, 1}, false},
                                         PointCase{"BesideACorner", {4.5, 2.5}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RectCase {
  const char* name;
  MmRect other;
  bool intersects;
};

std::ostream& operator<<(std::ostream& out, const RectCase& c) {
  return out << c.name;
}

class MmRectIntersectsTest : public testing::TestWithParam<RectCase> {};

TEST_P(MmRectIntersectsTest, SharingAnEdgeOrACornerIsAnOverlap) {
  const MmRect& other = GetParam().other;
  EXPECT_EQ(kBox.Intersects(other), GetParam().intersects);
  // Either way round.
  EXPECT_EQ(other.Intersects(kBox), GetParam().intersects);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, MmRectIntersectsTest,
                         testing::Values(RectCase{"Itself", kBox, true},
                                         RectCase{"Overlapping", {3, 1, 6, 5}, true},
                                         RectCase{"WhollyInside", {1, 0.5, 2, 1.5}, true},
                                         RectCase{"WhollyAround", {-1, -1, 5, 3}, true},
                                         // A cross: neither holds a corner of the other.
                                         RectCase{"Crossing", {1, -1, 2, 3}, true},
                                         RectCase{"SharingTheRightEdge", {4, 0, 6, 2}, true},
                                         RectCase{"SharingPartOfTheTopEdge", {1, 2, 3, 4}, true},
                                         RectCase{"SharingTheUpperRightCorner", {4, 2, 5, 3}, true},
                                         RectCase{"APointOnTheEdge", {4, 1, 4, 1}, true},
                                         RectCase{"JustRight", {4 + 1e-9, 0, 6, 2}, false},
                                         RectCase{"JustBelow", {0, -3, 4, -1e-9}, false},
                                         // Overlapping in x alone, or in y alone.
                                         RectCase{"AboveIt", {1, 3, 3, 4}, false},
                                         RectCase{"LevelWithItButLeft", {-3, 0.5, -1, 1.5}, false},
                                         RectCase{"DiagonallyApart", {5, 3, 6, 4}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PatternPointTest, UnaryMinusTurnsAPointHalfWayRound) {
  const PatternPoint p{3, -2.5};
  EXPECT_EQ(-p, (PatternPoint{-3, 2.5}));
  EXPECT_EQ(-(-p), p);
  EXPECT_EQ(p + -p, (PatternPoint{0, 0}));
  // The same as subtracting from the origin, a step the other way along a
  // direction.
  EXPECT_EQ(-p, (PatternPoint{0, 0} - p));
  EXPECT_EQ(-(PatternPoint{0, 1}), (PatternPoint{0, -1}));
}

TEST(MmRectTest, BoxOfASegmentWhicheverWayItRuns) {
  const MmRect box = BoxOf({3, -1}, {-2, 4});
  EXPECT_EQ(box.minX, -2);
  EXPECT_EQ(box.minY, -1);
  EXPECT_EQ(box.maxX, 3);
  EXPECT_EQ(box.maxY, 4);
  const MmRect point = BoxOf({1.5, 2}, {1.5, 2});
  EXPECT_EQ(point.Width(), 0);
  EXPECT_EQ(point.Height(), 0);
  EXPECT_TRUE(point.Contains({1.5, 2}));
}

struct SegmentCase {
  const char* name;
  PatternPoint a;
  PatternPoint b;
  bool touches;
};

std::ostream& operator<<(std::ostream& out, const SegmentCase& c) {
  return out << c.name;
}

class SegmentTouchesTest : public testing::TestWithParam<SegmentCase> {};

TEST_P(SegmentTouchesTest, ASegmentReachesTheRectangleOrKeepsOutOfIt) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(SegmentTouches(c.a, c.b, kBox), c.touches);
  // The segment's direction does not matter.
  EXPECT_EQ(SegmentTouches(c.b, c.a, kBox), c.touches);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, SegmentTouchesTest,
    testing::Values(SegmentCase{"WhollyInside", {1, 0.5}, {3, 1.5}, true},
                    SegmentCase{"OneEndInside", {2, 1}, {9, 7}, true},
                    // Through it with both ends outside, across and corner to corner.
                    SegmentCase{"RightThrough", {-1, 1}, {5, 1}, true},
                    SegmentCase{"ThroughBothCorners", {-2, -1}, {6, 3}, true},
                    // Ends on the edge and the corner.
                    SegmentCase{"EndingOnTheLeftEdge", {-3, 1}, {0, 1}, true},
                    SegmentCase{"EndingOnACorner", {5, 3}, {4, 2}, true},
                    SegmentCase{"JustShortOfTheLeftEdge", {-3, 1}, {-1e-9, 1}, false},
                    // Through one corner alone: x + y = 6 meets the box only at (4, 2).
                    SegmentCase{"GrazingACorner", {3, 3}, {5, 1}, true},
                    // x + y = 6.5 passes that corner about a third of a millimetre away.
                    SegmentCase{"MissingACorner", {3.5, 3}, {5.5, 1}, false},
                    // Collinear with an edge: along it, partly along it, beyond its end.
                    SegmentCase{"AlongTheBottomEdge", {1, 0}, {3, 0}, true},
                    SegmentCase{"AlongTheTopEdgeAndPastBothEnds", {-1, 2}, {5, 2}, true},
                    SegmentCase{"OnTheRightEdgesLineAboveIt", {4, 3}, {4, 5}, false},
                    SegmentCase{"OnTheBottomEdgesLinePastItsEnd", {5, 0}, {7, 0}, false},
                    // Parallel to an edge, outside it.
                    SegmentCase{"ParallelJustAbove", {-1, 2 + 1e-9}, {5, 2 + 1e-9}, false},
                    // Its line crosses the box, the segment stops before.
                    SegmentCase{"PointingAtItButShort", {-5, -3}, {-1, -1}, false},
                    SegmentCase{"BesideItDiagonally", {5, -1}, {6, 1}, false},
                    // A segment of no length is its one point.
                    SegmentCase{"APointInside", {2, 1}, {2, 1}, true},
                    SegmentCase{"APointOnACorner", {0, 2}, {0, 2}, true},
                    SegmentCase{"APointOutside", {2, 3}, {2, 3}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SegmentTouchesTest, ARectangleOfNoWidthIsItsLine) {
  const MmRect line{1, 0, 1, 2};  // x = 1 from y 0 to 2
  EXPECT_TRUE(SegmentTouches({0, 1}, {2, 1}, line));
  EXPECT_TRUE(SegmentTouches({1, -1}, {1, 0}, line));
  EXPECT_FALSE(SegmentTouches({0, 3}, {2, 3}, line));
  EXPECT_FALSE(SegmentTouches({1.5, 0}, {1.5, 2}, line));
}

}  // namespace
