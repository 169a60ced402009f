/*
 * Checks the side view and the panel view of a design by drawing them into a RecordingPicture,
 * which keeps the calls with their points and line styles. A record is filled by hand or by
 * GenerateDesign and passed to DrawSideView or DrawPanelView; the recorded calls are then compared
 * with exact sequences, line counts or formulas. Many checks rely on the drawing order: the
 * coordinate system comes first, and the panel view then draws the centre line, the edges with
 * their width lines, and last either the bottom edge or two radii and the arc. y grows upwards, so
 * the upper left corner has the larger y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "design/constants.h"
#include "design/design_record.h"
#include "tests/support/design_inputs.h"
#include "tests/support/recording_picture.h"
#include "ui/panel_view.h"
#include "ui/side_view.h"

namespace {

using Kind = RecordingPicture::Kind;
using Call = RecordingPicture::Call;

// Allows a difference of 4 units in the last place, since the expected corners come from formulas
// that may round differently from the drawing.
void ExpectPoint(const PicturePoint& actual, const PicturePoint& expected, const char* what) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x) << what;
  EXPECT_DOUBLE_EQ(actual.y, expected.y) << what;
}

void ExpectCoordinates(const RecordingPicture& picture, const PicturePoint& upperLeft,
                       const PicturePoint& lowerRight, const char* what) {
  // A failed ASSERT returns from this helper alone; the calling test goes on. This one keeps
  // front() off an empty list.
  ASSERT_FALSE(picture.Calls().empty()) << what;
  const Call& first = picture.Calls().front();
  ASSERT_EQ(first.kind, Kind::kSetCoordinates) << what;
  ExpectPoint(first.first, upperLeft, what);
  ExpectPoint(first.second, lowerRight, what);
}

// Exact call sequences compare every value exactly.
void ExpectCalls(const std::vector<Call>& actual, const std::vector<Call>& expected) {
  // Ends the comparison on a length mismatch, so that the loop does not index past the end of the
  // expected calls.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].kind, expected[i].kind) << "call " << i;
    EXPECT_EQ(actual[i].first, expected[i].first) << "call " << i;
    EXPECT_EQ(actual[i].second, expected[i].second) << "call " << i;
    EXPECT_EQ(actual[i].style, expected[i].style) << "call " << i;
  }
}

// These builders also fill the fields a call does not use, because ExpectCalls compares them too:
// a coordinate call carries kSolid, and a style call carries two default points.
Call Coordinates(PicturePoint upperLeft, PicturePoint lowerRight) {
  return {Kind::kSetCoordinates, upperLeft, lowerRight, LineStyle::kSolid};
}
Call Style(LineStyle style) {
  return {Kind::kSetLineStyle, {}, {}, style};
}
Call Line(PicturePoint from, PicturePoint to, LineStyle style) {
  return {Kind::kLine, from, to, style};
}
constexpr LineStyle kSolid = LineStyle::kSolid;
constexpr LineStyle kDotted = LineStyle::kDotted;

// A small side profile written by hand.
void ThreePointProfile(DesignRecord& record) {
  record.dDiameter = 100;
  record.dRadius = 50;
  record.dHeight = 50;
  record.nPoints = 3;
  // The points run from the rim at index 0 to the apex at the end. Each lies on the circle of
  // radius 50, as 30 * 30 + 40 * 40 = 2500.
  record.dPointArrayX = {50, 30, 0};
  record.dPointArrayY = {0, 40, 50};
}

TEST(DrawSideView, ThreePointsInTheirExactSteps) {
  DesignRecord record;
  ThreePointProfile(record);
  RecordingPicture picture;
  DrawSideView(record, picture);
  // Height and radius are both 50, which with a margin of 1 gives 51. Each step down from the apex
  // draws the right line, its mirror image and a dotted chord, then returns to solid; the next
  // step sets solid again, hence the two equal style calls in a row. Mirroring the apex negates x
  // = 0, which gives -0.0.
  ExpectCalls(picture.Calls(), {
                                   Coordinates({-51, 51}, {51, -1}),
                                   Style(kSolid),
                                   Line({0, 50}, {30, 40}, kSolid),
                                   Line({-0.0, 50}, {-30, 40}, kSolid),
                                   Style(kDotted),
                                   Line({-30, 40}, {30, 40}, kDotted),
                                   Style(kSolid),
                                   Style(kSolid),
                                   Line({30, 40}, {50, 0}, kSolid),
                                   Line({-30, 40}, {-50, 0}, kSolid),
                                   Style(kDotted),
                                   Line({-50, 0}, {50, 0}, kDotted),
                                   Style(kSolid),
                               });
  // The style is back to solid at the end, so that whatever is drawn next does not come out
  // dotted.
  EXPECT_EQ(picture.CurrentStyle(), kSolid);
}

TEST(DrawSideView, CoordinateSystemFollowsTheCanopyShape) {
  struct Case {
    const char* name;
    DesignInputs inputs;
    PicturePoint upperLeft;
    PicturePoint lowerRight;
  };
  DesignInputs hemisphere;
  DesignInputs tall;
  tall.height = 80;
  DesignInputs flat;
  flat.diameter = 120;
  flat.height = 30;
  flat.overhang = 5;
  // The extent m is the height if 2H >= D, else the radius, and a margin of 1 is added. The tall
  // canopy gives 80 + 1 = 81. The flat one has 2 * 30 = 60 < 120, so its radius of 60 counts and
  // gives 61. The bottom stays at -1.
  const Case cases[] = {
      {"hemisphere, 2H = D: m = H = R", hemisphere, {-51, 51}, {51, -1}},
      {"tall, 2H > D: m = H", tall, {-81, 81}, {81, -1}},
      {"flat, 2H < D: m = R", flat, {-61, 61}, {61, -1}},
  };
  for (const Case& c : cases) {
    DesignRecord record;
    GenerateDesign(record, c.inputs);
    ASSERT_FALSE(record.bCancel) << c.name;
    RecordingPicture picture;
    DrawSideView(record, picture);
    ExpectCoordinates(picture, c.upperLeft, c.lowerRight, c.name);
  }
}

TEST(DrawSideView, LinesRunThroughTheProfilePointsAndTheirMirrorImages) {
  DesignRecord record;
  GenerateDesign(record);
  RecordingPicture picture;
  DrawSideView(record, picture);
  const auto& lines = picture.Lines();
  // Ten points make nine steps of three lines each. The ASSERT also guards the indexing below.
  ASSERT_EQ(lines.size(), 27u);  // 2 * 9 solid, 9 dotted chords
  const auto& x = record.dPointArrayX;
  const auto& y = record.dPointArrayY;
  // Drawn from the apex down, three lines per point.
  for (int i = 8, line = 0; i >= 0; --i, line += 3) {
    EXPECT_EQ(lines[line].from, (PicturePoint{x[i + 1], y[i + 1]})) << i;
    EXPECT_EQ(lines[line].to, (PicturePoint{x[i], y[i]})) << i;
    EXPECT_EQ(lines[line + 1].from, (PicturePoint{-x[i + 1], y[i + 1]})) << i;
    EXPECT_EQ(lines[line + 1].to, (PicturePoint{-x[i], y[i]})) << i;
    EXPECT_EQ(lines[line + 2].from, (PicturePoint{-x[i], y[i]})) << i;
    EXPECT_EQ(lines[line + 2].to, (PicturePoint{x[i], y[i]})) << i;
    EXPECT_EQ(lines[line].style, kSolid);
    EXPECT_EQ(lines[line + 1].style, kSolid);
    EXPECT_EQ(lines[line + 2].style, kDotted);
  }
  // The outline ends at the rim points and the apex; the lowest chord spans the opening.
  EXPECT_EQ(lines.front().from, (PicturePoint{0, 50}));
  // The last step draws right line, left line and chord, so the second line from the end is the
  // left outline reaching the rim.
  EXPECT_EQ(lines[lines.size() - 2].to, (PicturePoint{-x[0], 0}));
  EXPECT_EQ(lines.back().from, (PicturePoint{-x[0], 0}));
  EXPECT_EQ(lines.back().to, (PicturePoint{x[0], 0}));
  // The rim point is computed by the generator, so it meets the radius of 50 only up to rounding.
  EXPECT_NEAR(x[0], 50, 1e-6);
}

TEST(DrawSideView, ChordsOnlyUpToTwentyFivePoints) {
  struct Case {
    int16_t points;
    std::size_t solid;
    std::size_t dotted;
  };
  // n points make n - 1 steps with two solid lines each: 25 points give 48 and 26 give 50. The
  // chords, one per step, stop altogether above 25 points, so 26 points give none rather than 25.
  const Case cases[] = {{3, 4, 2}, {25, 48, 24}, {26, 50, 0}, {60, 118, 0}};
  for (const Case& c : cases) {
    DesignInputs inputs;
    inputs.points = c.points;
    inputs.precision = "2";
    DesignRecord record;
    GenerateDesign(record, inputs);
    RecordingPicture picture;
    DrawSideView(record, picture);
    EXPECT_EQ(picture.CountLines(kSolid), c.solid) << c.points << " points";
    EXPECT_EQ(picture.CountLines(kDotted), c.dotted) << c.points << " points";
  }
}

TEST(DrawSideView, ReadsNoPointBeyondTheArrays) {
  DesignRecord record;
  ThreePointProfile(record);
  // The count now claims ten points while the arrays hold three. The drawing has to go by the
  // smaller number: two steps of three lines, 6 in all.
  record.nPoints = 10;
  RecordingPicture picture;
  DrawSideView(record, picture);
  EXPECT_EQ(picture.Lines().size(), 6u);

  DesignRecord empty;
  RecordingPicture nothing;
  DrawSideView(empty, nothing);
  EXPECT_TRUE(nothing.Lines().empty());
  // Even without points the coordinate system is set; that is the one call left.
  EXPECT_EQ(nothing.Calls().size(), 1u);
}

// A panel written by hand: w = 10, P, o; three points up to the tip.
void HandPanel(DesignRecord& record, double length, double overhang) {
  record.dPanelWidth = 10;
  record.dPanelLength = length;
  record.dOverhang = overhang;
  record.nPoints = 3;
  // The x values are half-widths from the centre line, from the bottom edge up. The first, 5, is
  // half the panel width of 10, so these points do not widen the coordinate system.
  record.dPanelPointArrayX = {5, 3, 0};
  record.dPanelPointArrayY = {0, length / 2, length};
}

TEST(DrawPanelView, CoordinateSystemIsWidthOrLengthLimited) {
  struct Case {
    const char* name;
    double length;
    double overhang;
    PicturePoint upperLeft;
    PicturePoint lowerRight;
  };
  // With w = 10 and L = P + o, 3w >= L is width-limited: half-width 10 / 2 + 1 = 6, top 3w * P / L
  // + 1, bottom -(3w * o / L) - 1. For P = 20 and o = 4 that is 30 * 20 / 24 + 1 = 26 and -(30 * 4
  // / 24) - 1 = -6. P = 26 and o = 5 make L = 31, which is length-limited: half-width 31 / 2 + 1 =
  // 16.5, top 26 + 1, bottom -5 - 1.
  const Case cases[] = {
      // 3w = 30 = L counts as width-limited.
      {"3w == L", 25, 5, {-6, 26}, {6, -6}},
      {"3w > L", 20, 4, {-6, 26}, {6, -6}},
      {"3w < L", 26, 5, {-16.5, 27}, {16.5, -6}},
      {"no overhang, width-limited", 30, 0, {-6, 31}, {6, -1}},
      {"no overhang, length-limited", 40, 0, {-21, 41}, {21, -1}},
  };
  for (const Case& c : cases) {
    DesignRecord record;
    HandPanel(record, c.length, c.overhang);
    RecordingPicture picture;
    DrawPanelView(record, picture);
    ExpectCoordinates(picture, c.upperLeft, c.lowerRight, c.name);
  }
}

TEST(DrawPanelView, DefaultDesignIsWidthLimitedAndNarrowPanelsLengthLimited) {
  DesignRecord wide;
  GenerateDesign(wide);
  const double w = wide.dPanelWidth;
  const double p = wide.dPanelLength;
  const double o = wide.dOverhang;
  const double l = o + p;
  // Makes sure the default design really takes the width-limited rule; otherwise the expected
  // corners below would belong to the other case.
  ASSERT_GE(3 * w, l);
  RecordingPicture widePicture;
  DrawPanelView(wide, widePicture);
  ExpectCoordinates(widePicture, {-(w / 2 + 1), 3 * w * p / l + 1},
                    {w / 2 + 1, -(3 * w * o / l) - 1}, "default design");
  // w + 2 units wide, 3w + 2 high.
  const PicturePoint ul = widePicture.Calls().front().first;
  const PicturePoint lr = widePicture.Calls().front().second;
  // The shares p / l and o / l add up to 1, so the heights above and below the bottom edge sum to
  // 3w plus the two margins.
  EXPECT_NEAR(lr.x - ul.x, w + 2, 1e-12);
  EXPECT_NEAR(ul.y - lr.y, 3 * w + 2, 1e-12);

  DesignInputs narrowInputs;
  narrowInputs.panels = 30;
  narrowInputs.overhang = 2;
  DesignRecord narrow;
  GenerateDesign(narrow, narrowInputs);
  const double nl = narrow.dOverhang + narrow.dPanelLength;
  ASSERT_LT(3 * narrow.dPanelWidth, nl);
  RecordingPicture narrowPicture;
  DrawPanelView(narrow, narrowPicture);
  // The length-limited area is square: L + 2 wide, and P + 1 above plus o + 1 below make L + 2
  // high. The 2 in the lower corner is the overhang set above.
  ExpectCoordinates(narrowPicture, {-(nl / 2 + 1), narrow.dPanelLength + 1}, {nl / 2 + 1, -2 - 1},
                    "30 panels");
}

TEST(DrawPanelView, NoOverhangInItsExactSteps) {
  DesignRecord record;
  HandPanel(record, 30, 0);
  RecordingPicture picture;
  DrawPanelView(record, picture);
  // The bottom edge is drawn last and solid over the dotted width line of the rim point, which has
  // the same two ends. Without an overhang it closes the outline in place of the arc.
  ExpectCalls(picture.Calls(), {
                                   Coordinates({-6, 31}, {6, -1}),
                                   Style(kDotted),
                                   Line({0, 30}, {0, -0.0}, kDotted),
                                   Style(kSolid),
                                   Style(kSolid),
                                   Line({0, 30}, {3, 15}, kSolid),
                                   Line({-0.0, 30}, {-3, 15}, kSolid),
                                   Style(kDotted),
                                   Line({-3, 15}, {3, 15}, kDotted),
                                   Style(kSolid),
                                   Style(kSolid),
                                   Line({3, 15}, {5, 0}, kSolid),
                                   Line({-3, 15}, {-5, 0}, kSolid),
                                   Style(kDotted),
                                   Line({-5, 0}, {5, 0}, kDotted),
                                   Style(kSolid),
                                   Style(kSolid),
                                   Line({-5, 0}, {5, 0}, kSolid),
                               });
}

TEST(DrawPanelView, OverhangZeroOrBelowDrawsTheBottomEdgeAndNoArc) {
  for (const double overhang : {0.0, -3.0}) {
    DesignInputs inputs;
    inputs.overhang = overhang;
    DesignRecord record;
    GenerateDesign(record, inputs);
    // The generator leaves the arc's radius at 0 for both overhangs, so there is no arc for the
    // drawing to show.
    ASSERT_EQ(record.dOverhangRadius, 0);
    RecordingPicture picture;
    DrawPanelView(record, picture);
    const double w = record.dPanelWidth;
    // 18 edges and the bottom edge solid; 9 width lines and the centre line dotted.
    EXPECT_EQ(picture.CountLines(kSolid), 19u) << overhang;
    EXPECT_EQ(picture.CountLines(kDotted), 10u) << overhang;
    // The centre line ends on the bottom edge.
    EXPECT_EQ(picture.Lines().front().to, (PicturePoint{0, 0})) << overhang;
    EXPECT_EQ(picture.Lines().back().from, (PicturePoint{-w / 2, 0})) << overhang;
    EXPECT_EQ(picture.Lines().back().to, (PicturePoint{w / 2, 0})) << overhang;
    EXPECT_EQ(picture.Lines().back().style, kSolid) << overhang;
  }
}

// The chords of an arc of angle a and radius 8 under a panel 10 wide with a
// 2 cm overhang (centre at y = 6), after the centre line, 2 * 2 edges, 2
// width lines and the 2 radii.
std::vector<RecordingPicture::Line> ArcChords(double a) {
  DesignRecord record;
  HandPanel(record, 25, 2);
  record.dOverhangRadius = 8;
  record.dOverhangAngle = a;
  RecordingPicture picture;
  DrawPanelView(record, picture);
  const auto& lines = picture.Lines();
  // Skips the 1 + 4 + 2 + 2 = 9 lines that come before the arc. The minimum keeps the start within
  // the list if fewer were drawn, so that a missing arc gives an empty result.
  return {lines.begin() + std::min<std::size_t>(9, lines.size()), lines.end()};
}

TEST(DrawPanelView, ArcChordsRunFromEndToEndThroughTheGridAnglesInside) {
  // The grid angles are pi + k * pi / 60 for k = 0 ... 59; an arc of angle a
  // runs from 3 pi / 2 - a / 2 through those strictly inside to 3 pi / 2 + a / 2.
  struct Case {
    const char* name;
    double angle;
    int firstK;
    int lastK;
  };
  // Worked for the default design: the left end lies pi / 2 - 0.94211 = 0.62868 beyond pi. Grid
  // angle k = 12 lies at 12 * pi / 60 = 0.62832, just outside the arc, so the first one inside is
  // k = 13. By symmetry about k = 30 the last is 60 - 13 = 47.
  const Case cases[] = {
      // The whole half circle: k = 0 lies on its end, not inside it.
      {"half circle", kPi, 1, 59},
      {"3 radians", 3.0, 2, 58},
      {"the default design's 1.88423 radians", 1.8842263130836963, 13, 47},
      {"0.5 radians", 0.5, 26, 34},
      // Narrower than one grid step, around the lowest point.
      {"0.01 radians", 0.01, 30, 30},
  };
  // The centre lies at radius minus overhang, 8 - 2 = 6, which puts the lowest point of the arc at
  // y = -2.
  const auto onArc = [](double t) { return PicturePoint{8 * std::cos(t), 8 * std::sin(t) + 6}; };
  const auto expectNear = [](const PicturePoint& actual, const PicturePoint& expected,
                             const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-12) << what;
  };
  for (const Case& c : cases) {
    const auto chords = ArcChords(c.angle);
    // The grid angles inside plus the two ends are the vertices, and there is one chord fewer than
    // vertices. For k = 26 ... 34 that is 9 + 2 - 1 = 10 chords; for a single grid angle it is 2.
    ASSERT_EQ(chords.size(), static_cast<std::size_t>(c.lastK - c.firstK + 2)) << c.name;
    const std::string name = c.name;
    expectNear(chords.front().from, onArc(1.5 * kPi - c.angle / 2), name + ": left end");
    expectNear(chords.front().to, onArc(kPi + c.firstK * kPi / 60), name + ": first grid angle");
    expectNear(chords.back().from, onArc(kPi + c.lastK * kPi / 60), name + ": last grid angle");
    expectNear(chords.back().to, onArc(1.5 * kPi + c.angle / 2), name + ": right end");
  }
  // An angle of 0 must draw no arc at all, not even one chord of no length.
  EXPECT_TRUE(ArcChords(0).empty());
}

// The grid angles strictly inside the arc's range, summed as the drawing sums them.
std::vector<double> ArcAngles(double a) {
  std::vector<double> inside;
  // Repeated addition carries small rounding errors, so these angles can differ in the last bits
  // from pi + k * pi / 60. Callers compare points exactly, which works only if the angles are
  // summed in the same way here as in the drawing.
  for (double t = kPi; t <= kTwoPi; t += kPi / 60) {
    // Strict on both sides: a grid angle that falls on an end is left out, since the end itself is
    // already a vertex.
    if (t > 1.5 * kPi - a / 2 && t < 1.5 * kPi + a / 2) {
      inside.push_back(t);
    }
  }
  return inside;
}

TEST(DrawPanelView, OverhangArcIsChordsOnTheGridWithTwoDottedRadii) {
  DesignRecord record;
  HandPanel(record, 25, 2);
  record.dOverhangRadius = 8;
  // Radius and angle are set by hand and do not fit the panel: the arc ends at x = 8 * sin(0.25) =
  // 1.98 either side, while the radii run to the corners at 5. The corners thus come from the
  // panel width, and the arc from its own radius and angle.
  record.dOverhangAngle = 0.5;
  RecordingPicture picture;
  DrawPanelView(record, picture);
  const auto& lines = picture.Lines();
  // Centre line, 2 * 2 edges, 2 width lines, 2 radii, then the chords.
  ASSERT_GE(lines.size(), 9u);
  const PicturePoint centre{0, 6};
  EXPECT_EQ(lines[7].from, centre);
  EXPECT_EQ(lines[7].to, (PicturePoint{-5, 0}));
  EXPECT_EQ(lines[7].style, kDotted);
  EXPECT_EQ(lines[8].from, centre);
  EXPECT_EQ(lines[8].to, (PicturePoint{5, 0}));
  EXPECT_EQ(lines[8].style, kDotted);

  // a = 0.5 spans the grid angles pi + k * pi/60 for k = 26 ... 34: the arc
  // runs from its left end through those nine to its right end.
  const std::size_t chords = lines.size() - 9;
  ASSERT_EQ(chords, 10u);
  std::vector<double> vertices{1.5 * kPi - 0.25};
  for (int k = 26; k <= 34; ++k) {
    vertices.push_back(kPi + k * kPi / 60);
  }
  vertices.push_back(1.5 * kPi + 0.25);
  for (std::size_t k = 0; k < chords; ++k) {
    // Chord k joins vertices k and k + 1, so the 10 chords use up all 11 vertices.
    const auto& chord = lines[9 + k];
    EXPECT_EQ(chord.style, kSolid);
    EXPECT_NEAR(chord.from.x, 8 * std::cos(vertices[k]), 1e-12) << k;
    EXPECT_NEAR(chord.from.y, 8 * std::sin(vertices[k]) + 8 - 2, 1e-12) << k;
    EXPECT_NEAR(chord.to.x, 8 * std::cos(vertices[k + 1]), 1e-12) << k;
    EXPECT_NEAR(chord.to.y, 8 * std::sin(vertices[k + 1]) + 8 - 2, 1e-12) << k;
  }
  // Consecutive chords join.
  for (std::size_t i = 10; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].from, lines[i - 1].to);
  }
  // No solid line along the bottom edge.
  for (const auto& line : lines) {
    // The arc takes the place of the bottom edge; only the dotted width line may still lie at y =
    // 0.
    EXPECT_FALSE(line.style == kSolid && line.from.y == 0 && line.to.y == 0);
  }
}

TEST(DrawPanelView, DefaultDesignLineCounts) {
  DesignRecord record;
  GenerateDesign(record);
  ASSERT_GT(record.dOverhangAngle, 0);
  RecordingPicture picture;
  DrawPanelView(record, picture);
  // The arc of 1.88423 radians takes the grid angles pi + k * pi / 60 for
  // k = 13 ... 47 (ArcChordsRunFromEndToEndThroughTheGridAnglesInside): 35
  // of them, so 36 chords.
  ASSERT_NEAR(record.dOverhangAngle, 1.884226313, 5e-10);
  // Depends on the angle checked above: if it grew by less than 0.001, the grid angles k = 12 and
  // k = 48 would come inside and make it 38 chords.
  const std::size_t chords = 36;
  EXPECT_EQ(picture.CountLines(kSolid), 18 + chords);
  // Nine width lines, the centre line and the two radii.
  EXPECT_EQ(picture.CountLines(kDotted), 9u + 1 + 2);
  EXPECT_EQ(picture.CurrentStyle(), kSolid);

  // The first chord starts at the left end, the last ends at the right end.
  const auto& lines = picture.Lines();
  // The arc is drawn last, so its first chord is found by counting back from the end.
  const auto& first = lines[lines.size() - chords];
  const auto& last = lines.back();
  const double w = record.dPanelWidth;
  // The arc's ends come from the computed radius and angle, not from the panel width itself, so
  // they meet the corners only up to rounding.
  EXPECT_NEAR(first.from.x, -w / 2, 1e-9);
  EXPECT_NEAR(first.from.y, 0, 1e-9);
  EXPECT_NEAR(last.to.x, w / 2, 1e-9);
  EXPECT_NEAR(last.to.y, 0, 1e-9);
}

TEST(DrawPanelView, WidthLinesOnlyUpToTwentyFivePoints) {
  struct Case {
    int16_t points;
    std::size_t dotted;
  };
  // The centre line and the two radii are always there.
  const Case cases[] = {{25, 24 + 3}, {26, 3}};
  for (const Case& c : cases) {
    DesignInputs inputs;
    inputs.points = c.points;
    inputs.precision = "2";
    DesignRecord record;
    GenerateDesign(record, inputs);
    RecordingPicture picture;
    DrawPanelView(record, picture);
    EXPECT_EQ(picture.CountLines(kDotted), c.dotted) << c.points << " points";
    // The default overhang's 36 arc chords.
    EXPECT_EQ(picture.CountLines(kSolid), 2u * (c.points - 1) + 36) << c.points << " points";
  }
}

// Whether every line from the first on lies within the picture's coordinate
// system.
::testing::AssertionResult InsideTheArea(const RecordingPicture& picture, std::size_t first = 0) {
  // Expects a picture that has been drawn into: the first call must be the one that set the
  // coordinate system, and front() needs at least one call.
  const PicturePoint upperLeft = picture.Calls().front().first;
  const PicturePoint lowerRight = picture.Calls().front().second;
  for (std::size_t i = first; i < picture.Lines().size(); ++i) {
    const auto& line = picture.Lines()[i];
    // Checking the two ends is enough, since a straight line between two points of a rectangle
    // stays within it.
    for (const PicturePoint& end : {line.from, line.to}) {
      if (end.x < upperLeft.x || end.x > lowerRight.x || end.y > upperLeft.y ||
          end.y < lowerRight.y) {
        return ::testing::AssertionFailure()
               << "(" << end.x << ", " << end.y << ") lies outside (" << upperLeft.x << ", "
               << upperLeft.y << ") - (" << lowerRight.x << ", " << lowerRight.y << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(DrawPanelView, ANegativeOverhangDrawsAsNone) {
  DesignInputs none;
  none.overhang = 0;
  DesignRecord withNone;
  GenerateDesign(withNone, none);
  RecordingPicture expected;
  DrawPanelView(withNone, expected);
  for (const double overhang : {-5.0, -0.5, -100.0}) {
    DesignInputs negative;
    negative.overhang = overhang;
    DesignRecord record;
    GenerateDesign(record, negative);
    // The record keeps the negative value, so it is the drawing that has to treat it as no
    // overhang, in the coordinate system as well as in the lines.
    ASSERT_EQ(record.dOverhang, overhang);
    RecordingPicture picture;
    DrawPanelView(record, picture);
    // The comparison happens inside a helper whose messages do not name the overhang; the trace
    // adds it to them.
    SCOPED_TRACE(overhang);
    ExpectCalls(picture.Calls(), expected.Calls());
    EXPECT_TRUE(InsideTheArea(picture));
  }
}

// Tangent Points with three points and precision 0 overshoots: the rim point
// lies at x = 63.58, beyond the radius of 50.
void OvershootingProfile(DesignRecord& record) {
  DesignInputs inputs;
  inputs.points = 3;
  inputs.precision = "0";
  GenerateDesign(record, inputs);
}

TEST(DrawSideView, APointBeyondTheRadiusSetsTheExtent) {
  DesignRecord record;
  OvershootingProfile(record);
  const double x = record.dPointArrayX[0];
  ASSERT_NEAR(x, 63.58, 0.005);
  RecordingPicture picture;
  DrawSideView(record, picture);
  // Height and radius alone would give 51 and cut the rim point off. Its x of 63.58 becomes the
  // extent instead, so sides and top move out to 64.58 while the bottom stays at -1.
  ExpectCoordinates(picture, {-(x + 1), x + 1}, {x + 1, -1}, "overshooting profile");
  EXPECT_TRUE(InsideTheArea(picture));
}

TEST(DrawPanelView, APointBeyondTheEdgesSetsTheExtent) {
  DesignRecord record;
  OvershootingProfile(record);
  const double px = record.dPanelPointArrayX[0];
  // The point lies beyond half the panel width plus the margin of 1, so the usual coordinate
  // system would not hold it.
  ASSERT_GT(px, record.dPanelWidth / 2 + 1);
  RecordingPicture picture;
  DrawPanelView(record, picture);
  // Width-limited with twice the farthest half-width for the panel's width.
  const double w = 2 * px;
  const double p = record.dPanelLength;
  const double o = record.dOverhang;
  const double l = o + p;
  ExpectCoordinates(picture, {-(w / 2 + 1), 3 * w * p / l + 1}, {w / 2 + 1, -(3 * w * o / l) - 1},
                    "overshooting profile");
  EXPECT_TRUE(InsideTheArea(picture));
}

// Designs whose points lie within the radius keep the coordinate systems of
// the rules: m from height and radius; w or L from the panel.
TEST(DrawingsTest, PointsWithinTheRadiusKeepTheRulesCoordinates) {
  struct Case {
    const char* name;
    DesignInputs inputs;
  };
  // Starts from the defaults for each case, so that a case names only what it changes.
  const auto with = [](auto change) {
    DesignInputs inputs;
    change(inputs);
    return inputs;
  };
  const Case cases[] = {
      {"default", {}},
      {"no overhang", with([](DesignInputs& i) { i.overhang = 0; })},
      {"tall", with([](DesignInputs& i) { i.height = 80; })},
      {"flat", with([](DesignInputs& i) {
         i.diameter = 120;
         i.height = 30;
         i.overhang = 5;
       })},
      {"narrow panels", with([](DesignInputs& i) {
         i.panels = 30;
         i.overhang = 2;
       })},
      {"Angle Repetition", with([](DesignInputs& i) { i.algorithm = 0; })},
      {"25 points", with([](DesignInputs& i) {
         i.points = 25;
         i.precision = "2";
       })},
      {"three points", with([](DesignInputs& i) { i.points = 3; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DesignRecord record;
    GenerateDesign(record, c.inputs);
    RecordingPicture side;
    DrawSideView(record, side);
    const double h = record.dHeight;
    // The rule is worked out again from the record: 2 * 80 >= 100 makes the tall case 80, and 2 *
    // 30 < 120 makes the flat case its radius of 60.
    const double m = 2 * h >= record.dDiameter ? h : record.dRadius;
    ExpectCoordinates(side, {-(m + 1), m + 1}, {m + 1, -1}, "side view");
    EXPECT_TRUE(InsideTheArea(side));

    RecordingPicture panel;
    DrawPanelView(record, panel);
    const double w = record.dPanelWidth;
    const double p = record.dPanelLength;
    const double o = record.dOverhang;
    const double l = o + p;
    // Which limit applies depends on the generated panel, so the test chooses the formula by the
    // same comparison, with equality counted as width-limited.
    if (3 * w >= l) {
      ExpectCoordinates(panel, {-(w / 2 + 1), 3 * w * p / l + 1}, {w / 2 + 1, -(3 * w * o / l) - 1},
                        "panel view");
    } else {
      ExpectCoordinates(panel, {-(l / 2 + 1), p + 1}, {l / 2 + 1, -o - 1}, "panel view");
    }
    // Checked from the first line on, so for these designs the radii and the centre they start
    // from have to lie inside as well.
    EXPECT_TRUE(InsideTheArea(panel));
  }
}

TEST(DrawPanelView, TheArcMeetsBothEndsOfTheBottomEdgeForEveryOverhang) {
  // The largest value comes close to a half circle. The default angle of 1.88423 at an overhang of
  // 10 means a radius of 10 / (1 - cos(0.94211)) = 24.28 and a half-width of 24.28 * sin(0.94211)
  // = 19.63, and the arc is a half circle when the overhang equals the half-width.
  for (const double overhang : {0.01, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 19.6}) {
    SCOPED_TRACE(overhang);
    DesignInputs inputs;
    inputs.overhang = overhang;
    DesignRecord record;
    GenerateDesign(record, inputs);
    ASSERT_GT(record.dOverhangAngle, 0);
    RecordingPicture picture;
    DrawPanelView(record, picture);
    // Taken from the generated angle, so the number of chords expected follows the overhang. The
    // smallest overhang leaves just the lowest grid angle, k = 30, and so two chords.
    const std::vector<double> grid = ArcAngles(record.dOverhangAngle);
    const auto& lines = picture.Lines();
    // 18 edges, 9 width lines, the centre line, 2 radii, then the arc.
    ASSERT_EQ(lines.size(), 30 + grid.size() + 1);
    const double w = record.dPanelWidth;
    const double ro = record.dOverhangRadius;
    const double o = record.dOverhang;
    EXPECT_NEAR(lines[30].from.x, -w / 2, 1e-9);
    EXPECT_NEAR(lines[30].from.y, 0, 1e-9);
    EXPECT_NEAR(lines.back().to.x, w / 2, 1e-9);
    EXPECT_NEAR(lines.back().to.y, 0, 1e-9);
    // Between the ends, the chords join on the grid angles.
    for (std::size_t k = 0; k < grid.size(); ++k) {
      const auto& chord = lines[30 + k];
      // Compared exactly, which relies on ArcAngles summing the grid as the drawing does and on
      // the terms being added in this order; writing ro - o first could round differently.
      EXPECT_EQ(chord.to, (PicturePoint{ro * std::cos(grid[k]), ro * std::sin(grid[k]) + ro - o}))
          << k;
      EXPECT_EQ(lines[31 + k].from, chord.to) << k;
    }
    // The arc; the radii run to the centre of its circle, which for a
    // small overhang lies far above the panel.
    EXPECT_TRUE(InsideTheArea(picture, 30));
  }
}

TEST(DrawPanelView, OnePointDrawsNoEdges) {
  DesignRecord record;
  HandPanel(record, 25, 0);
  // Here the arrays hold three points and the count says one, the reverse of
  // ReadsNoPointBeyondTheArrays. The count has to win: one point makes no step, hence no edge and
  // no width line.
  record.nPoints = 1;
  RecordingPicture picture;
  DrawPanelView(record, picture);
  // The centre line and the bottom edge.
  EXPECT_EQ(picture.Lines().size(), 2u);
}

}  // namespace
