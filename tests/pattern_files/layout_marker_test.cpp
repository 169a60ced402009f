// The fabric layout's marker: what the SVG and the DXF both draw.
#include <gtest/gtest.h>

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "pattern/fabric_layout.h"
#include "pattern_files/layout_files.h"
#include "pattern_files/layout_writers.h"
#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_style.h"
#include "tests/pattern_files/file_readers.h"
#include "tests/pattern_files/hand_pattern.h"
#include "tests/support/design_inputs.h"

namespace {

// Where the segment from a to b meets the rectangle, or comes within `clear` of it.
bool Meets(PatternPoint a, PatternPoint b, const QRectF& box, double clear) {
  const QRectF r = box.adjusted(-clear, -clear, clear, clear);
  double t0 = 0;
  double t1 = 1;
  const double d[2] = {b.x - a.x, b.y - a.y};
  const double from[2] = {a.x, a.y};
  const double lo[2] = {r.left(), r.top()};
  const double hi[2] = {r.right(), r.bottom()};
  for (int k = 0; k < 2; ++k) {
    if (d[k] == 0) {
      if (from[k] < lo[k] || from[k] > hi[k]) {
        return false;
      }
      continue;
    }
    double u0 = (lo[k] - from[k]) / d[k];
    double u1 = (hi[k] - from[k]) / d[k];
    if (u0 > u1) {
      std::swap(u0, u1);
    }
    t0 = std::max(t0, u0);
    t1 = std::min(t1, u1);
  }
  return t0 <= t1;
}

bool Inside(PatternPoint p, const Outline& polygon) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const OutlineVertex& a = polygon[i];
    const OutlineVertex& b = polygon[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
      in = !in;
    }
  }
  return in;
}

class LayoutMarkerTest : public testing::TestWithParam<FabricGrain> {};

// Every piece's number is read without a line through it: its glyphs, as
// the pattern font draws them upright on the sheet, keep clear of the piece's
// grain line and lie inside its cut line.
TEST_P(LayoutMarkerTest, EveryNumberStandsInsideItsPieceBesideTheGrainLine) {
  const GorePattern pattern = HandPattern();
  FabricOptions options;
  options.rollWidthMm = 2000;
  options.grain = GetParam();
  options.pieces = 12;
  const FabricLayout layout = LayOutFabric(pattern, options);
  const Marker marker = MarkerOf(pattern, layout, PatternInfo());
  ASSERT_EQ(marker.texts.size(), layout.placements.size() + 1);

  UsePatternFontFiles();
  QFont font(QString::fromLatin1(kPatternFontFamily));
  constexpr double kEm = 1000;  // pixels, for the metrics' precision
  font.setPixelSize(static_cast<int>(kEm));
  const QFontMetricsF metrics(font);
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const MarkerText& t = marker.texts[i];
    ASSERT_EQ(t.text, std::to_string(i + 1));
    ASSERT_TRUE(t.centred);
    const QString text = QString::fromStdString(t.text);
    const double scale = t.heightMm / kEm;
    const QRectF glyphs = metrics.tightBoundingRect(text);
    const double left = t.at.x - metrics.horizontalAdvance(text) * scale / 2;
    // Roll coordinates run up the sheet; the font's y runs down.
    const QRectF box(left + glyphs.left() * scale, t.at.y - glyphs.bottom() * scale,
                     glyphs.width() * scale, glyphs.height() * scale);
    const FabricPlacement& p = layout.placements[i];
    const PatternPoint from = PlacedPoint(pattern.grainLine.from, p);
    const PatternPoint to = PlacedPoint(pattern.grainLine.to, p);
    EXPECT_FALSE(Meets(from, to, box, 1.0)) << "piece " << t.text;
    const Outline cut = PlacedOutline(pattern.cutLine, p);  // its arc as a chord: within the piece
    for (const QPointF& corner :
         {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()}) {
      EXPECT_TRUE(Inside({corner.x(), corner.y()}, cut)) << "piece " << t.text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Grains, LayoutMarkerTest,
                         testing::Values(FabricGrain::Along, FabricGrain::Across,
                                         FabricGrain::Bias),
                         [](const testing::TestParamInfo<FabricGrain>& info) {
                           return FabricGrainName(info.param);
                         });

}  // namespace

namespace {

// The middle of each piece's bottom chord, by which the layout places it,
// carries the same ringed cross on the marker as on the pattern: read back
// from the DXF with dxflib, every position has a ring around it.
TEST(LayoutMarkerChordTest, EveryPositionIsMarkedByTheRingedCross) {
  DesignRecord record;
  GenerateDesign(record);
  const GorePattern pattern = BuildPattern(record, {});
  // On the pattern: the chord between the sew line's bottom corners, the
  // ring about its middle, the origin.
  ASSERT_FALSE(pattern.bottomChord.empty());
  const PatternLine& chord = pattern.bottomChord.front();
  EXPECT_DOUBLE_EQ(chord.to.x - chord.from.x, pattern.dHemWidthMm);
  EXPECT_EQ(chord.from.y, 0);
  EXPECT_EQ(chord.to.y, 0);
  FabricOptions options;
  options.rollWidthMm = 1524;
  options.pieces = 8;
  const FabricLayout layout = LayOutFabric(pattern, options);
  std::string error;
  const std::optional<QByteArray> bytes = FabricLayoutBytes(
      PatternFormat::Dxf, pattern, layout, PatternInfo(), PaperSizeOf(PaperKind::A4), error);
  ASSERT_TRUE(bytes) << error;
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath(QStringLiteral("marker.dxf")).toStdString();
  ASSERT_TRUE(WriteFileBytes(path, *bytes, error)) << error;
  DxfContents dxf;
  ASSERT_TRUE(ReadDxf(path, dxf));
  for (const FabricPlacement& p : layout.placements) {
    int onRing = 0;
    for (const DxfLine& line : dxf.lines) {
      const double a = std::hypot(line.x1 - p.alongMm, line.y1 - p.acrossMm);
      const double b = std::hypot(line.x2 - p.alongMm, line.y2 - p.acrossMm);
      onRing += std::fabs(a - kMidpointRingMm) < 1e-6 && std::fabs(b - kMidpointRingMm) < 1e-6;
    }
    EXPECT_GE(onRing, 20) << p.alongMm << " " << p.acrossMm;
  }
}

}  // namespace

namespace {

// An arc of a path as drawn: its chord's middle, the arc's own middle (found
// from the SVG's endpoint form as SVG's implementation notes give it), and
// the polygon of every path point, arcs as chords.
struct DrawnArc {
  PatternPoint chordMiddle;
  PatternPoint middle;
};
struct DrawnPath {
  Outline corners;
  std::vector<DrawnArc> arcs;
};

DrawnPath Drawn(const std::string& d) {
  DrawnPath path;
  for (const PathCommand& c : ParsePathData(d)) {
    const std::vector<double>& n = c.numbers;
    if (c.letter == 'A') {
      const PatternPoint from{path.corners.back().x, path.corners.back().y};
      const double r = n[0];
      const bool large = n[3] != 0;
      const bool sweep = n[4] != 0;
      const PatternPoint to{n[5], n[6]};
      const PatternPoint m{(from.x + to.x) / 2, (from.y + to.y) / 2};
      const double hx = (from.x - to.x) / 2;
      const double hy = (from.y - to.y) / 2;
      const double h2 = hx * hx + hy * hy;
      const double k = (large != sweep ? 1 : -1) * std::sqrt(std::max(0.0, (r * r - h2) / h2));
      const PatternPoint centre{m.x + k * hy, m.y - k * hx};
      const double ux = m.x - centre.x;
      const double uy = m.y - centre.y;
      const double u = std::hypot(ux, uy);
      const double side = large ? -1 : 1;
      path.arcs.push_back({m, {centre.x + side * r * ux / u, centre.y + side * r * uy / u}});
      path.corners.push_back({to.x, to.y, 0});
    } else if (c.letter == 'M' || c.letter == 'L') {
      path.corners.push_back({n[0], n[1], 0});
    }
  }
  return path;
}

// The marker's SVG read back with Qt's XML reader, its <use>s placed.
SvgContents LayoutSvg(const GorePattern& pattern, const FabricOptions& options) {
  const FabricLayout layout = LayOutFabric(pattern, options);
  std::string error;
  const std::optional<QByteArray> bytes = FabricLayoutBytes(
      PatternFormat::Svg, pattern, layout, PatternInfo(), PaperSizeOf(PaperKind::A4), error);
  EXPECT_TRUE(bytes) << error;
  QTemporaryDir dir;
  const std::string path = QDir(dir.path()).filePath(QStringLiteral("marker.svg")).toStdString();
  EXPECT_TRUE(bytes && WriteFileBytes(path, *bytes, error)) << error;
  return ReadSvg(path);
}

// The hem arcs bulge out of every piece, away from the canopy: on the hand
// pattern by the sagitta (chord / 2) tan(1.88 / 4) of its 1.88 rad arcs,
// 109.213 mm on the cut line's 430 mm chord and 101.593 mm on the sew line's
// 400 mm, whichever way a piece lies; on a generated design with an
// overhang, outside the piece's corners.
TEST(LayoutMarkerArcTest, EveryHemArcBulgesOutOfItsPiece) {
  FabricOptions options;
  options.rollWidthMm = 2000;
  options.grain = FabricGrain::Bias;
  options.pieces = 6;
  const SvgContents hand = LayoutSvg(HandPattern(), options);
  ASSERT_TRUE(hand.wellFormed);
  int handArcs = 0;
  for (const SvgPath& p : hand.paths) {
    if (p.layer != "cut" && p.layer != "sew") {
      continue;
    }
    const DrawnPath path = Drawn(p.d);
    ASSERT_EQ(path.arcs.size(), 1u) << p.layer;
    const DrawnArc& arc = path.arcs.front();
    const double sagitta =
        std::hypot(arc.middle.x - arc.chordMiddle.x, arc.middle.y - arc.chordMiddle.y);
    EXPECT_NEAR(sagitta, p.layer == "cut" ? 109.213 : 101.593, 0.005) << p.layer;
    EXPECT_FALSE(Inside(arc.middle, path.corners)) << p.layer << ": " << p.d;
    ++handArcs;
  }
  EXPECT_EQ(handArcs, 2 * options.pieces);

  DesignInputs in;
  ASSERT_GT(in.overhang, 0);
  DesignRecord record;
  GenerateDesign(record, in);
  options.grain = FabricGrain::Along;
  options.pieces = 8;
  const SvgContents generated = LayoutSvg(BuildPattern(record, {}), options);
  ASSERT_TRUE(generated.wellFormed);
  int generatedArcs = 0;
  for (const SvgPath& p : generated.paths) {
    if (p.layer != "cut" && p.layer != "sew") {
      continue;
    }
    const DrawnPath path = Drawn(p.d);
    for (const DrawnArc& arc : path.arcs) {
      EXPECT_FALSE(Inside(arc.middle, path.corners)) << p.layer << ": " << p.d;
      ++generatedArcs;
    }
  }
  EXPECT_GE(generatedArcs, 2 * options.pieces);
}

}  // namespace
