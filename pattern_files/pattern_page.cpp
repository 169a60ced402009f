// The one painter routine: a page of the tiled pattern in millimetres.
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QString>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/writer_helpers.h"

namespace {

constexpr double kTextMm = kLabelTextMm;
constexpr double kSmallTextMm = 2.5;
constexpr double kPageLabelMm = 6;
constexpr double kSquareMm = 100;
constexpr double kInchSquareMm = 4 * kMmPerInch;
constexpr double kCrossCircleMm = 2;
// From one line of small text to the next.
constexpr double kStepLineMm = 3.5;
constexpr double kArrowHeadMm = 2.5;
// Degrees for Qt's arcs only; the geometry's own angles come in radians.
constexpr double kDegreesPerRadian = 180 / kGeometryPi;

const QColor kInk = Colour(kPatternInk);

QPen Pen(const PatternStroke& stroke) {
  QPen pen(Colour(stroke.ink), stroke.widthMm, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
  // Qt counts dashes in pen widths.
  const double w = stroke.widthMm;
  if (stroke.dotMm > 0) {
    pen.setDashPattern({stroke.dashMm / w, stroke.gapMm / w, stroke.dotMm / w, stroke.gapMm / w});
  } else if (stroke.dashMm > 0) {
    pen.setDashPattern({stroke.dashMm / w, stroke.gapMm / w});
  }
  return pen;
}

enum class Align { Left, Centre, Right };

// Text whose base line starts, centres or ends at `at`, turned by angle
// degrees counter-clockwise as seen on the page.
void DrawText(QPainter& painter, QPointF at, const QString& text, const QFont& font,
              Align align = Align::Left, double angleDegrees = 0) {
  painter.save();
  painter.setFont(font);
  painter.setPen(kInk);
  painter.translate(at);
  painter.rotate(-angleDegrees);
  double x = 0;
  if (align != Align::Left) {
    const double width = TextWidth(painter, font, text);
    x = align == Align::Centre ? -width / 2 : -width;
  }
  painter.drawText(QPointF(x, 0), text);
  painter.restore();
}

// The text in lines no wider than `width` in `font`, broken at spaces but
// never between a number and its unit; a word wider than that stands alone.
// A few per cent to spare for hinting.
std::vector<QString> WrappedLines(const QPainter& painter, const QFont& font, const QString& text,
                                  double width) {
  std::vector<QString> words;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const bool unit = word.startsWith(QLatin1String("cm")) ||
                      word.startsWith(QLatin1String("in")) || word.startsWith(QLatin1String("mm"));
    if (unit && word.size() <= 3 && !words.empty()) {
      words.back() += QLatin1Char(' ') + word;
    } else {
      words.push_back(word);
    }
  }
  std::vector<QString> lines;
  QString line;
  for (const QString& word : words) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    if (!line.isEmpty() && TextWidth(painter, font, longer) > 0.97 * width) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) {
    lines.push_back(line);
  }
  return lines;
}

QRectF CircleBox(const EdgeArc& arc) {
  return QRectF(arc.centre.x - arc.radius, arc.centre.y - arc.radius, 2 * arc.radius,
                2 * arc.radius);
}

void AddArc(QPainterPath& path, const OutlineVertex& from, const OutlineVertex& to) {
  const EdgeArc arc = ArcOfEdge(from, to);
  const QRectF box = CircleBox(arc);
  // Qt measures arc angles as seen with y down; the path is in pattern
  // coordinates, y up, so both angles change sign.
  path.arcTo(box, -arc.startAngle * kDegreesPerRadian, -arc.sweep * kDegreesPerRadian);
  path.lineTo(to.x, to.y);
}

// The box of the arc itself: its ends and the circle's extremes that the arc
// passes. A large hem arc's whole circle would meet nearly every page.
QRectF ArcBox(const OutlineVertex& a, const OutlineVertex& b) {
  const EdgeArc arc = ArcOfEdge(a, b);
  double left = std::min(a.x, b.x);
  double right = std::max(a.x, b.x);
  double bottom = std::min(a.y, b.y);
  double top = std::max(a.y, b.y);
  const double from = std::min(arc.startAngle, arc.startAngle + arc.sweep);
  const double to = std::max(arc.startAngle, arc.startAngle + arc.sweep);
  for (int quarter = -8; quarter <= 8; ++quarter) {
    const double angle = quarter * kGeometryPi / 2;
    if (angle < from || angle > to) {
      continue;
    }
    const double x = arc.centre.x + arc.radius * std::cos(angle);
    const double y = arc.centre.y + arc.radius * std::sin(angle);
    left = std::min(left, x);
    right = std::max(right, x);
    bottom = std::min(bottom, y);
    top = std::max(top, y);
  }
  return QRectF(QPointF(left, bottom), QPointF(right, top));
}

PatternPoint PointOf(QPointF p) {
  return {p.x(), p.y()};
}
// A rectangle of the page (y down) or of the pattern, by its edges.
MmRect MmRectOf(const QRectF& r) {
  return {r.left(), r.top(), r.right(), r.bottom()};
}

bool EdgeMayReach(const OutlineVertex& a, const OutlineVertex& b, const QRectF& window) {
  if (a.bulge != 0) {
    if (a.x == b.x && a.y == b.y) {
      return false;  // an arc without a chord has no circle, and nothing to draw
    }
    // Widened by a hair: an arc lying along the box's edge still counts.
    return ArcBox(a, b).adjusted(-1e-6, -1e-6, 1e-6, 1e-6).intersects(window);
  }
  return BoxOf(a, b).Intersects(MmRectOf(window));
}

// The outline in pattern coordinates, only the edges that may reach window
// (pattern coordinates, normalised) so that a page of a large design carries
// only its part.
QPainterPath OutlinePath(const Outline& outline, const QRectF& window) {
  QPainterPath path;
  const std::size_t n = outline.size();
  std::size_t drawn = 0;
  bool running = false;
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineVertex& a = outline[i];
    const OutlineVertex& b = outline[(i + 1) % n];
    if (!EdgeMayReach(a, b, window)) {
      running = false;
      continue;
    }
    if (!running) {
      path.moveTo(a.x, a.y);
      running = true;
    }
    if (a.bulge != 0) {
      AddArc(path, a, b);
    } else {
      path.lineTo(b.x, b.y);
    }
    ++drawn;
  }
  if (drawn == n && n > 0) {
    path.closeSubpath();
  }
  return path;
}

// An arrow from `from` to `to` with its head at `to`, in page coordinates.
void DrawArrow(QPainter& painter, QPointF from, QPointF to, double headMm) {
  const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
  constexpr double kHalfAngle = 0.45;
  painter.drawLine(from, to);
  for (double side : {-1.0, 1.0}) {
    const double a = angle + kGeometryPi + side * kHalfAngle;
    painter.drawLine(to, to + QPointF(headMm * std::cos(a), headMm * std::sin(a)));
  }
}

// Where a tile's printable area puts a pattern point: x right, y down.
QTransform PageFromPattern(const PatternTile& tile) {
  return QTransform(1, 0, 0, -1, kPageMarginMm - tile.left, kPageMarginMm + tile.top);
}

// Whether a label's text, drawn at `at` on the page, lies wholly on printed
// paper: where the page beside it is left out, the label is too, so that no
// length is read cut short.
bool LabelOnPaper(const PatternTiling& tiling, const QTransform& toPage, QPointF at, double width,
                  double angleDegrees) {
  const QTransform toPattern = toPage.inverted();
  QTransform turn;
  turn.rotate(-angleDegrees);
  for (const QPointF corner : {QPointF(-width / 2, 0), QPointF(width / 2, 0),
                               QPointF(-width / 2, -kTextMm), QPointF(width / 2, -kTextMm)}) {
    const QPointF p = toPattern.map(at + turn.map(corner));
    if (!OnPrintedPaper(tiling, {p.x(), p.y()})) {
      return false;
    }
  }
  return true;
}

// Where the pattern's labels that the page prints lie on it: the upright
// boxes of their turned texts, for the page's own words to keep clear of.
std::vector<QRectF> LabelBoxes(const QPainter& painter, const GorePattern& pattern,
                               const PatternTiling& tiling, const PatternTile& tile,
                               const PatternInfo& info) {
  std::vector<QRectF> boxes;
  if (!tile.holdsPattern) {
    return boxes;
  }
  const QTransform toPage = PageFromPattern(tile);
  const QFont font = PatternFont(painter, kTextMm);
  for (const PatternLabel& label : pattern.labels) {
    const QString text = QString::fromStdString(LabelText(label, info.units, info.locale));
    const double width = TextWidth(painter, font, text);
    const QPointF at = toPage.map(QPointF(label.at.x, label.at.y));
    if (!LabelOnPaper(tiling, toPage, at, width, label.angleDegrees)) {
      continue;
    }
    QTransform turn;
    turn.translate(at.x(), at.y());
    turn.rotate(-label.angleDegrees);
    boxes.push_back(turn.mapRect(QRectF(-width / 2, -kTextMm, width, kTextMm * 1.3)));
  }
  return boxes;
}

void DrawPattern(QPainter& painter, const GorePattern& pattern, const PatternTiling& tiling,
                 const PatternTile& tile, const QRectF& window, const PatternInfo& info) {
  const QTransform toPage = PageFromPattern(tile);
  painter.save();
  painter.setTransform(toPage, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(Pen(kCutStroke));
  painter.drawPath(OutlinePath(pattern.cutLine, window));
  painter.setPen(Pen(kSewStroke));
  painter.drawPath(OutlinePath(pattern.sewLine, window));
  painter.restore();

  painter.setPen(Pen(kMarkStroke));
  const auto page = [&](const PatternPoint& p) { return toPage.map(QPointF(p.x, p.y)); };
  for (const std::vector<PatternLine>* lines :
       {&pattern.grainHead, &pattern.notches, &pattern.centreDimension, &pattern.bottomChord}) {
    for (const PatternLine& line : *lines) {
      painter.drawLine(page(line.from), page(line.to));
    }
  }
  painter.drawLine(page(pattern.grainLine.from), page(pattern.grainLine.to));
  const QFont font = PatternFont(painter, kTextMm);
  for (const PatternLabel& label : pattern.labels) {
    const QString text = QString::fromStdString(LabelText(label, info.units, info.locale));
    if (LabelOnPaper(tiling, toPage, page(label.at), TextWidth(painter, font, text),
                     label.angleDegrees)) {
      DrawText(painter, page(label.at), text, font, Align::Centre, label.angleDegrees);
    }
  }
}

// Each page lies over the neighbours to its left and above: it is trimmed
// there, on a dash-dot line, and those neighbours show the band
// it covers shaded. The trim line's middle lies this far inside the
// printable area, wholly on the paper, and the shaded band begins as far
// inside the overlap, so that the trimmed edge goes onto the band's edge.
constexpr double kTrimInsetMm = 0.5;
// The scale bar begins this far along the top band, past its middle's arrow.
constexpr double kScaleBarFrom = 0.56;
constexpr double kScaleBarMm = 50;
constexpr double kScaleTickMm = 1.2;
constexpr double kScissorsMm = 4.5;
const QColor kGlueShade(225, 225, 225);
constexpr double kGlueTextAt[] = {0.25, 0.75};
// How far a "glue here" may move from its place to free paper, in mm.
constexpr double kGlueShifts[] = {0, 8, -8, 16, -16, 24, -24, 32, -32, 40, -40};

// The printable area on the page, y down.
MmRect PrintableBox(const PatternTiling& tiling) {
  return {kPageMarginMm, kPageMarginMm, kPageMarginMm + tiling.printableWidthMm,
          kPageMarginMm + tiling.printableHeightMm};
}

// The pieces of the pattern's lines (cut, sew and grain line, the grain
// line's heads, the centre line's dimension line, the notches) that pass
// through a rectangle of the tile's page, in page coordinates.
std::vector<QLineF> PatternLinesIn(const GorePattern& pattern, const PatternTile& tile,
                                   const QRectF& onPage) {
  std::vector<QLineF> lines;
  if (!tile.holdsPattern) {
    return lines;
  }
  const QTransform toPage = PageFromPattern(tile);
  const MmRect page = MmRectOf(onPage);
  const auto keep = [&](PatternPoint a, PatternPoint b) {
    const QLineF line(toPage.map(QPointF(a.x, a.y)), toPage.map(QPointF(b.x, b.y)));
    if (BoxOf(PointOf(line.p1()), PointOf(line.p2())).Intersects(page)) {
      lines.push_back(line);
    }
  };
  // Only the edges that may reach the rectangle are sampled: a page of a large
  // design then costs what its own part of the outline costs.
  const QRectF inPattern = toPage.inverted().mapRect(onPage);
  for (const Outline* outline : {&pattern.cutLine, &pattern.sewLine}) {
    const std::size_t n = outline->size();
    for (std::size_t i = 0; i < n; ++i) {
      const OutlineVertex& a = (*outline)[i];
      OutlineVertex b = (*outline)[(i + 1) % n];
      if (!EdgeMayReach(a, b, inPattern)) {
        continue;
      }
      if (a.bulge == 0) {
        keep(a, b);
        continue;
      }
      b.bulge = 0;  // the edge alone, not the way back
      const std::vector<PatternPoint> points = SampleOutline(Outline{a, b}, 0.1);
      for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        keep(points[k], points[k + 1]);
      }
    }
  }
  keep(pattern.grainLine.from, pattern.grainLine.to);
  for (const std::vector<PatternLine>* marks :
       {&pattern.grainHead, &pattern.centreDimension, &pattern.notches, &pattern.bottomChord}) {
    for (const PatternLine& line : *marks) {
      keep(line.from, line.to);
    }
  }
  return lines;
}

// Segment ab has a point in the rectangle (edges included): the pattern's
// own test, in page coordinates.
bool LineMeetsRect(QPointF a, QPointF b, const QRectF& r) {
  return SegmentTouches(PointOf(a), PointOf(b), MmRectOf(r));
}
bool LineMeetsRect(const QLineF& line, const QRectF& r) {
  return LineMeetsRect(line.p1(), line.p2(), r);
}

// Where a page's scale bars go: the left end of the bars and the top of the
// band that holds them.
struct ScaleBarPlace {
  double x = 0;
  double bandTop = 0;
  bool shown = true;
};

// The bars, their texts and room around them.
constexpr double kScaleBarsExtentMm = 2 * kMmPerInch + 10;

// The room the bars take in their band; none where they are left out.
QRectF BarsRoom(const ScaleBarPlace& bars) {
  return bars.shown ? QRectF(bars.x - 1, bars.bandTop, kScaleBarsExtentMm + 2, kPageBandMm)
                    : QRectF();
}

// The bands the right and lower neighbours lie on: shaded, "glue here".
// Returns where its words stand, for the neighbour arrows to keep clear of.
std::vector<QRectF> DrawGlueBands(QPainter& painter, const PatternTiling& tiling,
                                  const PatternTile& tile, const GorePattern& pattern,
                                  const std::vector<QRectF>& taken) {
  std::vector<QRectF> words;
  const MmRect b = PrintableBox(tiling);
  const double band = kTileOverlapMm - kTrimInsetMm;
  const QFont font = PatternFont(painter, kSmallTextMm);
  const QString glue = QStringLiteral("glue here");
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGlueShade);
  if (!tile.rightOf.empty()) {
    painter.drawRect(QRectF(b.maxX - band, b.minY, band, b.Height()));
  }
  if (!tile.below.empty()) {
    painter.drawRect(QRectF(b.minX, b.maxY - band, b.Width(), band));
  }
  painter.restore();
  // A quarter of the way in from each end, or as near there as is clear of
  // the crosses, which move along the band, and of the label block and the
  // scale bars (`taken`).
  const double height = b.Height();
  const double width = b.Width();
  const QTransform toPage = PageFromPattern(tile);
  std::vector<QLineF> lines =
      PatternLinesIn(pattern, tile, QRectF(b.maxX - band, b.minY, band, height));
  const std::vector<QLineF> lower =
      PatternLinesIn(pattern, tile, QRectF(b.minX, b.maxY - band, width, band));
  lines.insert(lines.end(), lower.begin(), lower.end());
  const auto clear = [&](const QRectF& text) {
    for (const PatternPoint& c : tile.crosses) {
      const QPointF at = toPage.map(QPointF(c.x, c.y));
      if (text.adjusted(-kCrossArmMm - 1, -kCrossArmMm - 1, kCrossArmMm + 1, kCrossArmMm + 1)
              .contains(at)) {
        return false;
      }
    }
    for (const QRectF& r : taken) {
      if (text.intersects(r)) {
        return false;
      }
    }
    for (const QLineF& line : lines) {
      if (LineMeetsRect(line, text)) {
        return false;
      }
    }
    return true;
  };
  constexpr double kHalfTextMm = 8;
  for (const double f : kGlueTextAt) {
    for (const double shift : kGlueShifts) {
      const double y = b.minY + f * height + shift;
      const QRectF room(b.maxX - band, y - kHalfTextMm, band, 2 * kHalfTextMm);
      if (!tile.rightOf.empty() && clear(room)) {
        DrawText(painter, QPointF(b.maxX - band / 2 + kSmallTextMm * 0.35, y), glue, font,
                 Align::Centre, 90);
        words.push_back(room);
        break;
      }
    }
    for (const double shift : kGlueShifts) {
      const double x = b.minX + f * width + shift;
      const QRectF room(x - kHalfTextMm, b.maxY - band, 2 * kHalfTextMm, band);
      if (!tile.below.empty() && clear(room)) {
        DrawText(painter, QPointF(x, b.maxY - band / 2 + kSmallTextMm * 0.35), glue, font,
                 Align::Centre);
        words.push_back(room);
        break;
      }
    }
  }
  return words;
}

// The trim lines on the edges that go over a neighbour, dash-dot: the
// paper's own line, which no one takes for the fabric's cut line.
void DrawTrimLines(QPainter& painter, const PatternTiling& tiling, const PatternTile& tile) {
  const MmRect b = PrintableBox(tiling);
  const double x = b.minX + kTrimInsetMm;
  const double y = b.minY + kTrimInsetMm;
  painter.save();
  painter.setPen(Pen(kTrimStroke));
  if (!tile.leftOf.empty()) {
    painter.drawLine(QPointF(x, b.minY), QPointF(x, b.maxY));
  }
  if (!tile.above.empty()) {
    painter.drawLine(QPointF(b.minX, y), QPointF(b.maxX, y));
  }
  painter.restore();
}

// Scissors beside the cut line, outside the piece with the blades along the
// line, as sewing patterns mark the line the fabric is cut on: once a page,
// near the middle of the cut line's run across the page's inner part, where
// they cover no line of the pattern, no cross and nothing in `taken`.
void DrawCutScissors(QPainter& painter, const PatternTiling& tiling, const PatternTile& tile,
                     const GorePattern& pattern, const std::vector<QRectF>& taken) {
  const MmRect b = PrintableBox(tiling);
  const QRectF inner(b.minX + kPageBandMm + 5, b.minY + kPageBandMm + 5,
                     b.Width() - 2 * kPageBandMm - 10, b.Height() - 2 * kPageBandMm - 10);
  if (inner.width() <= 0 || inner.height() <= 0) {
    return;
  }
  const QTransform toPage = PageFromPattern(tile);
  const QRectF window = toPage.inverted().mapRect(inner);
  // The cut line's points on the inner part, in runs along the outline.
  std::vector<std::vector<std::pair<QPointF, QPointF>>> runs;  // page point, outward on the page
  const std::size_t n = pattern.cutLine.size();
  bool running = false;
  for (std::size_t i = 0; i < n; ++i) {
    const OutlineVertex& a = pattern.cutLine[i];
    OutlineVertex e = pattern.cutLine[(i + 1) % n];
    if (!EdgeMayReach(a, e, window)) {
      running = false;
      continue;
    }
    e.bulge = 0;
    const std::vector<PatternPoint> points = SampleOutline(Outline{a, e}, 0.1, 2);
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
      const PatternPoint d = points[k + 1] - points[k];
      const double length = Length(d);
      if (!(length > 0)) {
        continue;
      }
      const PatternPoint out = OutwardNormal((1 / length) * d);
      // Every 2 mm along the chord.
      const int pieces = static_cast<int>(std::clamp(std::ceil(length / 2), 1.0, 1e5));
      for (int j = 0; j < pieces; ++j) {
        const PatternPoint p = points[k] + ((j + 0.5) / pieces) * d;
        const QPointF onPage = toPage.map(QPointF(p.x, p.y));
        if (!inner.contains(onPage)) {
          running = false;
          continue;
        }
        if (!running) {
          runs.emplace_back();
          running = true;
        }
        runs.back().emplace_back(onPage, QPointF(out.x, -out.y));
      }
    }
  }
  if (runs.empty()) {
    return;
  }
  const auto longest = std::max_element(
      runs.begin(), runs.end(), [](const auto& u, const auto& v) { return u.size() < v.size(); });
  const std::vector<std::pair<QPointF, QPointF>>& run = *longest;
  const QFont font = PatternFont(painter, kScissorsMm);
  const QString scissors(QChar(0x2702));
  // The upright box around the turned glyph clears a line at any slope.
  const double away = kScissorsMm * 0.85 + 0.5;
  // From the run's middle outwards, every few millimetres.
  const std::size_t middle = run.size() / 2;
  for (std::size_t step = 0; step <= middle; step += 2) {
    for (const std::size_t k : {middle + step, middle - step}) {
      if (k >= run.size()) {
        continue;
      }
      const auto& [at, out] = run[k];
      const QPointF centre = at + away * out;
      const QRectF box(centre - QPointF(kScissorsMm * 0.6, kScissorsMm * 0.6),
                       QSizeF(kScissorsMm * 1.2, kScissorsMm * 1.2));
      bool free = inner.contains(box);
      for (const QLineF& line : PatternLinesIn(pattern, tile, box)) {
        free = free && !LineMeetsRect(line, box);
      }
      for (const QRectF& r : taken) {
        free = free && !box.intersects(r);
      }
      if (!free) {
        continue;
      }
      // Blades along the line, pointing along the outline's way round.
      const double angle = std::atan2(out.x(), out.y()) * kDegreesPerRadian;
      painter.save();
      painter.setFont(font);
      painter.setPen(kInk);
      painter.translate(centre);
      painter.rotate(-angle);
      const QRectF glyph = QFontMetricsF(font, painter.device()).tightBoundingRect(scissors);
      painter.drawText(-glyph.center(), scissors);
      painter.restore();
      return;
    }
  }
}

void DrawCrosses(QPainter& painter, const PatternTile& tile) {
  const QTransform toPage = PageFromPattern(tile);
  painter.setPen(Pen(kFineStroke));
  painter.setBrush(Qt::NoBrush);
  for (const PatternPoint& p : tile.crosses) {
    const QPointF c = toPage.map(QPointF(p.x, p.y));
    painter.drawLine(c - QPointF(kCrossArmMm, 0), c + QPointF(kCrossArmMm, 0));
    painter.drawLine(c - QPointF(0, kCrossArmMm), c + QPointF(0, kCrossArmMm));
    painter.drawEllipse(c, kCrossCircleMm, kCrossCircleMm);
  }
}

// The page's label in the band's top-left corner, its number beside it and
// an arrow to each printed neighbour in the middle of the edge they share;
// all within the band that the registration crosses leave free.

// The bars' lengths written beside them.
QRectF BarsWords(const ScaleBarPlace& bars) {
  return QRectF(bars.x + kScaleBarMm + 1, bars.bandTop + 1, kScaleBarsExtentMm - kScaleBarMm - 2,
                kPageBandMm - 2);
}

bool WordsClear(const GorePattern& pattern, const PatternTile& tile, const QRectF& words) {
  for (const QLineF& line : PatternLinesIn(pattern, tile, words)) {
    if (LineMeetsRect(line, words)) {
      return false;
    }
  }
  return true;
}

// In the top band past the page's number, else in the bottom band: where no
// line of the pattern runs, nor a cross or the arrow to the neighbour
// there. Where no place is clear of the pattern's lines, the first where they meet none of the
// words (a bar may cross a line), else the first clear of the rest. For the label block (extent its
// width) and for the bars (`scaleBars`) clear of that block (`taken`). The first `most` places in
// that order; the fallback where none is clear.
std::vector<ScaleBarPlace> PlacesInBands(const PatternTiling& tiling, const PatternTile& tile,
                                         const GorePattern& pattern,
                                         const std::vector<QRectF>& labels, double extent,
                                         double firstTop, bool scaleBars, const QRectF& taken,
                                         ScaleBarPlace fallback, std::size_t most) {
  const double w = tiling.printableWidthMm;
  const double last = kPageMarginMm + w - 1 - extent;
  const QTransform toPage = PageFromPattern(tile);
  const double midX = kPageMarginMm + w / 2;
  const double bottomBand = kPageMarginMm + tiling.printableHeightMm - kPageBandMm;
  const std::vector<QLineF> lines[2] = {
      PatternLinesIn(pattern, tile, QRectF(kPageMarginMm, kPageMarginMm, w, kPageBandMm)),
      PatternLinesIn(pattern, tile, QRectF(kPageMarginMm, bottomBand, w, kPageBandMm))};
  const auto clear = [&](const QRectF& room, bool top) {
    const auto apart = [&](double lo, double hi) { return room.right() < lo || room.left() > hi; };
    const std::string& neighbour = top ? tile.above : tile.below;
    if (!neighbour.empty() && !apart(midX - 4, midX + 12)) {
      return false;
    }
    for (const PatternPoint& c : tile.crosses) {
      const QPointF at = toPage.map(QPointF(c.x, c.y));
      if (room.adjusted(-kCrossArmMm, -kCrossArmMm, kCrossArmMm, kCrossArmMm).contains(at)) {
        return false;
      }
    }
    for (const QRectF& label : labels) {
      if (room.intersects(label)) {
        return false;
      }
    }
    return !room.intersects(taken);
  };
  // The words alone: the bars' lengths, or the label block less the room
  // around it.
  const auto words = [&](double at, double y0) {
    return scaleBars ? BarsWords({at, y0}) : QRectF(at, y0 + 0.5, extent, kPageBandMm - 1);
  };
  // Clear of the lines with room around, else the words clear of them, else
  // clear of the rest only.
  std::vector<ScaleBarPlace> places;
  for (const int pass : {0, 1, 2}) {
    for (const bool top : {true, false}) {
      const double y0 = top ? kPageMarginMm : bottomBand;
      for (double at = kPageMarginMm + (top ? firstTop : 4); at <= last; at += 1) {
        const QRectF room(at - 1, y0, extent + 2, kPageBandMm);
        bool free = clear(room, top);
        for (const QLineF& line : lines[top ? 0 : 1]) {
          free = free && (pass == 2 || !LineMeetsRect(line, pass == 0 ? room : words(at, y0)));
        }
        if (free) {
          places.push_back({at, y0});
          if (places.size() >= most) {
            return places;
          }
        }
      }
    }
  }
  if (places.empty()) {
    places.push_back(fallback);
  }
  return places;
}

// A 50 mm scale bar, and 2 in below it where the units are inches, each with
// its ticks at the ends and its length beside it.
void DrawScaleBars(QPainter& painter, const ScaleBarPlace& place, const PatternInfo& info) {
  if (!place.shown) {
    return;
  }
  const double x = place.x;
  const QFont font = PatternFont(painter, kSmallTextMm);
  painter.save();
  painter.setPen(Pen(kPageMarkStroke));
  const auto bar = [&](double y, double length, const QString& text) {
    painter.drawLine(QPointF(x, y), QPointF(x + length, y));
    for (const double end : {x, x + length}) {
      painter.drawLine(QPointF(end, y - kScaleTickMm), QPointF(end, y + kScaleTickMm));
    }
    DrawText(painter, QPointF(x + length + 1.5, y + kSmallTextMm * 0.35), text, font);
  };
  const bool inches = info.units == PatternUnits::Inches;
  const double top = place.bandTop + (inches ? 3 : kPageBandMm / 2);
  bar(top, kScaleBarMm, QStringLiteral("50 mm"));
  if (inches) {
    bar(top + 4, 2 * kMmPerInch, QStringLiteral("2 in"));
  }
  painter.restore();
}

// The page's label and its number, side by side. How many pieces to cut
// is the title block's to say: beside a page's number it read as an
// instruction about the page.
struct LabelBlock {
  QString label, number;
  QFont labelFont, numberFont;
  double labelWidth = 0, numberWidth = 0;
  double Width() const { return labelWidth + 2.5 + numberWidth; }
};

LabelBlock LabelBlockOf(const QPainter& painter, const PatternTiling& tiling,
                        const PatternTile& tile, int page) {
  LabelBlock b;
  b.label = QString::fromStdString(tile.label);
  b.number = QStringLiteral("Page %1 of %2").arg(page + 1).arg(tiling.tiles.size());
  b.labelFont = PatternFont(painter, kPageLabelMm, true);
  b.numberFont = PatternFont(painter, kSmallTextMm);
  b.labelWidth = TextWidth(painter, b.labelFont, b.label);
  b.numberWidth = TextWidth(painter, b.numberFont, b.number);
  return b;
}

// The label block in the top band, from its top-left corner at the band's
// start where no line of the pattern runs under it, else as near there as
// is clear; the neighbour arrows in the middle of the edges they point to.
void DrawPageLabels(QPainter& painter, const PatternTiling& tiling, const PatternTile& tile,
                    const GorePattern& pattern, const LabelBlock& block, const ScaleBarPlace& place,
                    const std::vector<QRectF>& taken) {
  const double left = kPageMarginMm;
  const double top = kPageMarginMm;
  const double right = left + tiling.printableWidthMm;
  const double bottom = top + tiling.printableHeightMm;
  const double midX = (left + right) / 2;
  const double midY = (top + bottom) / 2;
  DrawText(painter, QPointF(place.x, place.bandTop + 1 + kPageLabelMm * 0.75), block.label,
           block.labelFont);
  const QPointF numberAt(place.x + block.labelWidth + 2.5, place.bandTop + 1 + kSmallTextMm);
  DrawText(painter, numberAt, block.number, block.numberFont);

  const QFont font = PatternFont(painter, kTextMm, true);
  painter.setPen(Pen(kPageMarkStroke));
  constexpr double kInset = 1.5;
  constexpr double kLength = kPageBandMm - 2 * kInset;
  const QTransform toPage = PageFromPattern(tile);
  // Whether a box on the page is clear of the pattern's lines, of the
  // crosses and of what `taken` holds.
  const auto clear = [&](const QRectF& box) {
    for (const QLineF& line : PatternLinesIn(pattern, tile, box)) {
      if (LineMeetsRect(line, box)) {
        return false;
      }
    }
    for (const PatternPoint& c : tile.crosses) {
      const QPointF at = toPage.map(QPointF(c.x, c.y));
      if (box.adjusted(-kCrossArmMm, -kCrossArmMm, kCrossArmMm, kCrossArmMm).contains(at)) {
        return false;
      }
    }
    for (const QRectF& r : taken) {
      if (box.intersects(r)) {
        return false;
      }
    }
    return true;
  };
  // An arrow to a neighbour and the neighbour's name beside it, both clear
  // of every line: at the middle of the edge, else moved together along it,
  // else both left out, so that no arrow stands without its name. The arrow
  // runs from `tail` to `head`; the name's base line starts at `at` on one
  // side of it or at `other` on the other; `along` is the edge's direction.
  const auto arrow = [&](const std::string& label, QPointF tail, QPointF head, QPointF at,
                         QPointF other, QPointF along) {
    const QString text = QString::fromStdString(label);
    const double w = TextWidth(painter, font, text);
    const auto box = [&](QPointF p) { return QRectF(p.x(), p.y() - kTextMm * 0.75, w, kTextMm); };
    // Each side also a little further from the arrow.
    const QPointF away = at.y() == other.y() ? QPointF(4, 0) : QPointF(0, 4);
    const QPointF sign = (at.x() > other.x() || at.y() > other.y()) ? away : -away;
    for (const double shift :
         {0.0, 10.0, -10.0, 20.0, -20.0, 30.0, -30.0, 40.0, -40.0, 50.0, -50.0, 60.0, -60.0}) {
      const QPointF by = shift * along;
      const QRectF shaft = QRectF(tail + by, head + by)
                               .normalized()
                               .adjusted(-kArrowHeadMm * 0.5, -kArrowHeadMm * 0.5,
                                         kArrowHeadMm * 0.5, kArrowHeadMm * 0.5);
      if (!clear(shaft)) {
        continue;
      }
      for (const QPointF& p : {at, other, at + sign, other - sign}) {
        if (clear(box(p + by))) {
          DrawArrow(painter, tail + by, head + by, kArrowHeadMm);
          DrawText(painter, p + by, text, font);
          return;
        }
      }
    }
  };
  const QPointF down(0, 1);
  const QPointF across(1, 0);
  if (!tile.rightOf.empty()) {
    const double w = TextWidth(painter, font, QString::fromStdString(tile.rightOf));
    arrow(tile.rightOf, QPointF(right - kInset - kLength, midY), QPointF(right - kInset, midY),
          QPointF(right - kInset - w, midY - 2),
          QPointF(right - kInset - w, midY + 2 + kTextMm * 0.75), down);
  }
  if (!tile.leftOf.empty()) {
    arrow(tile.leftOf, QPointF(left + kInset + kLength, midY), QPointF(left + kInset, midY),
          QPointF(left + kInset, midY - 2), QPointF(left + kInset, midY + 2 + kTextMm * 0.75),
          down);
  }
  if (!tile.above.empty()) {
    const double w = TextWidth(painter, font, QString::fromStdString(tile.above));
    arrow(tile.above, QPointF(midX, top + kInset + kLength), QPointF(midX, top + kInset),
          QPointF(midX + 2, top + kInset + kLength), QPointF(midX - 2 - w, top + kInset + kLength),
          across);
  }
  if (!tile.below.empty()) {
    const double w = TextWidth(painter, font, QString::fromStdString(tile.below));
    arrow(tile.below, QPointF(midX, bottom - kInset - kLength), QPointF(midX, bottom - kInset),
          QPointF(midX + 2, bottom - kInset), QPointF(midX - 2 - w, bottom - kInset), across);
  }
}

// The legend, inside the 100 mm square where nothing else is: a sample of
// each line and mark as the pages draw it, and its name.
void DrawLegend(QPainter& painter, QPointF topLeft, const GorePattern& pattern) {
  constexpr double kRowMm = 6;
  constexpr double kSampleMm = 14;
  const QFont font = PatternFont(painter, kSmallTextMm);
  double y = topLeft.y();
  for (const LegendEntry& entry : LegendEntries(pattern)) {
    const QPointF from(topLeft.x(), y);
    const QPointF to(topLeft.x() + kSampleMm, y);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    switch (entry.mark) {
      case LegendMark::Cut:
      case LegendMark::Sew:
      case LegendMark::Trim:
        painter.setPen(Pen(entry.mark == LegendMark::Cut   ? kCutStroke
                           : entry.mark == LegendMark::Sew ? kSewStroke
                                                           : kTrimStroke));
        painter.drawLine(from, to);
        break;
      case LegendMark::Notch:
        painter.setPen(Pen(kMarkStroke));
        painter.drawLine(from + QPointF(kSampleMm / 2, -2), from + QPointF(kSampleMm / 2, 2));
        break;
      case LegendMark::Grain:
        painter.setPen(Pen(kMarkStroke));
        DrawArrow(painter, to, from, kArrowHeadMm);
        DrawArrow(painter, from, to, kArrowHeadMm);
        break;
      case LegendMark::Overlap:
        painter.setPen(Qt::NoPen);
        painter.setBrush(kGlueShade);
        painter.drawRect(QRectF(from - QPointF(0, 2), QSizeF(kSampleMm, 4)));
        break;
    }
    painter.restore();
    DrawText(painter, to + QPointF(3, kSmallTextMm * 0.35), QString::fromStdString(entry.name),
             font);
    y += kRowMm;
  }
}

// The 4 in square around the 100 mm one, sharing its centre: their sides are
// 0.8 mm apart, which a ruler shows as plainly as either size.
void DrawScaleSquares(QPainter& painter, QPointF topLeft, const GorePattern& pattern,
                      const PatternTiling& tiling, const PatternInfo& info) {
  const double inset = (kInchSquareMm - kSquareMm) / 2;
  painter.setPen(Pen(kPageMarkStroke));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(topLeft, QSizeF(kInchSquareMm, kInchSquareMm)));
  painter.drawRect(QRectF(topLeft + QPointF(inset, inset), QSizeF(kSquareMm, kSquareMm)));
  const double midX = topLeft.x() + kInchSquareMm / 2;
  const QFont font = PatternFont(painter, kTextMm, true);
  DrawText(painter, QPointF(midX, topLeft.y() + 10), QStringLiteral("100 mm"), font, Align::Centre);
  DrawText(painter, QPointF(midX, topLeft.y() + kInchSquareMm - 7), QStringLiteral("4 in"), font,
           Align::Centre);
  DrawLegend(painter, topLeft + QPointF(inset + 10, inset + 20), pattern);
  const QFont small = PatternFont(painter, kSmallTextMm);
  // How the pages go together, below the legend: only where there are
  // pages to tape.
  int taped = 0;
  for (const PatternTile& t : tiling.tiles) {
    taped += t.holdsPattern ? 1 : 0;
  }
  if (taped > 1) {
    double y = topLeft.y() + inset + 62;
    for (const std::string& step : AssemblySteps()) {
      for (const QString& line :
           WrappedLines(painter, small, QString::fromStdString(step), kSquareMm - 20)) {
        DrawText(painter, QPointF(topLeft.x() + inset + 10, y), line, small);
        y += kStepLineMm;
      }
    }
  }
  const double below = topLeft.y() + kInchSquareMm + 5;
  DrawText(painter, QPointF(topLeft.x(), below), QString::fromStdString(PrintInstruction(tiling)),
           small);
  DrawText(painter, QPointF(topLeft.x(), below + 4),
           QString::fromStdString(MeasureInstruction(info.locale)), small);
}

// 8.2 pt: a title block read at arm's length, never smaller.
constexpr double kTitleTextMm = 2.9;
constexpr double kTitleLineMm = 3.7;
constexpr double kTitlePadMm = 2;
constexpr double kBlockGapMm = 4;
// A line that does not fit goes on below, indented.
constexpr double kTitleIndentMm = 3;

// The title block in a framed box at `topLeft`, as wide as `width`; a line
// too long for it breaks at a space. Returns its height.
double DrawTitleBlock(QPainter& painter, const DesignRecord& record, const GorePattern& pattern,
                      const PatternInfo& info, QPointF topLeft, double width, bool draw = true) {
  const QFont titleFont = PatternFont(painter, kTitleTextMm * 1.25, true);
  const QFont font = PatternFont(painter, kTitleTextMm);
  const double inner = width - 2 * kTitlePadMm;
  // Each line, and how far it is indented.
  std::vector<std::pair<QString, double>> lines;
  for (const std::string& line : TitleLines(record, pattern, info)) {
    const std::vector<QString> parts =
        WrappedLines(painter, font, QString::fromStdString(line), inner - kTitleIndentMm);
    for (std::size_t i = 0; i < parts.size(); ++i) {
      lines.emplace_back(parts[i], i == 0 ? 0 : kTitleIndentMm);
    }
  }
  const std::vector<QString> title =
      WrappedLines(painter, titleFont, QString::fromLatin1(kPatternTitle), inner);
  const double height =
      (static_cast<double>(lines.size() + title.size()) + 0.5) * kTitleLineMm + 2 * kTitlePadMm;
  if (!draw) {
    return height;
  }
  painter.setPen(Pen(kFineStroke));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(topLeft, QSizeF(width, height)));
  double y = topLeft.y() + kTitlePadMm + kTitleLineMm;
  for (const QString& line : title) {
    DrawText(painter, QPointF(topLeft.x() + kTitlePadMm, y), line, titleFont);
    y += kTitleLineMm;
  }
  y += kTitleLineMm * 0.5;
  for (const auto& [line, indent] : lines) {
    DrawText(painter, QPointF(topLeft.x() + kTitlePadMm + indent, y), line, font);
    y += kTitleLineMm;
  }
  return height;
}

struct MapGeometry {
  double scale = 1;  // map mm per pattern mm
  double stepX = 1;  // pattern mm from one column to the next
  double stepY = 1;
  double left0 = 0;  // pattern coordinates of the grid's top-left corner
  double top0 = 0;
  int columns = 1;
  int rows = 1;
};

MapGeometry MapOf(const PatternTiling& tiling) {
  MapGeometry m;
  m.columns = std::max(1, tiling.columns);
  m.rows = std::max(1, tiling.rows);
  // A lone column or row is drawn as its whole printable area.
  m.stepX = m.columns > 1 ? tiling.StepXMm() : tiling.printableWidthMm;
  m.stepY = m.rows > 1 ? tiling.StepYMm() : tiling.printableHeightMm;
  for (const PatternTile& t : tiling.tiles) {
    if (t.holdsPattern) {
      m.left0 = t.left - t.column * m.stepX;
      m.top0 = t.top + t.row * m.stepY;
      break;
    }
  }
  return m;
}

// The heading and the page count, then the column letters above the grid
// and the row numbers left of it: names no line of the map ever crosses.
constexpr double kMapHeadingMm = 5;
constexpr double kMapCountMm = kStepLineMm;
constexpr double kMapLettersMm = 5.5;
constexpr double kMapNumbersGapMm = 1.5;
// The map keeps this far from the page's outline and from the squares and
// the title block.
constexpr double kMapClearanceMm = 4;
// A map larger than this helps nobody (a single sheet's page 1 is vast).
constexpr double kMapLargestMm = 250;

std::string ColumnLetters(int column) {
  std::string letters;
  for (int c = column + 1; c > 0; c = (c - 1) / 26) {
    letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  }
  return letters;
}

struct MapPlace {
  MapGeometry geometry;
  QRectF box;  // the whole map, heading to the grid's last row
  QPointF gridTopLeft;
  std::vector<QString> count;
  bool found = false;
};

double RowNumbersWidth(const QPainter& painter, int rows) {
  return TextWidth(painter, PatternFont(painter, kSmallTextMm), QString::number(rows)) +
         kMapNumbersGapMm;
}

// The largest map page 1 has room for: inside the band, clear of the
// squares, the title block and the outline; its top-left corner tried on a
// grid over the whole page, each corner grown as far as it goes. The slot
// below the title block, inside the info block, is always there.
MapPlace PlaceAssemblyMap(const QPainter& painter, const GorePattern& pattern,
                          const PatternTiling& tiling, const std::vector<QRectF>& taken,
                          const QRectF& slot) {
  MapPlace place;
  place.geometry = MapOf(tiling);
  const MapGeometry& m = place.geometry;
  const PatternTile& tile = tiling.tiles.front();
  const QRectF inner(kPageMarginMm + kPageBandMm, kPageMarginMm + kPageBandMm,
                     tiling.printableWidthMm - 2 * kPageBandMm,
                     tiling.printableHeightMm - 2 * kPageBandMm);
  QPolygonF outline;
  if (tile.holdsPattern) {
    for (const PatternPoint& p : SampleOutline(pattern.cutLine, 0.1, 1)) {
      outline << QPointF(kPageMarginMm + p.x - tile.left, kPageMarginMm + tile.top - p.y);
    }
  }
  std::vector<std::pair<QPointF, QPointF>> pieces;
  const QRectF near =
      inner.adjusted(-kMapClearanceMm, -kMapClearanceMm, kMapClearanceMm, kMapClearanceMm);
  for (qsizetype i = 0; i < outline.size(); ++i) {
    const QPointF a = outline[i];
    const QPointF b = outline[(i + 1) % outline.size()];
    if (LineMeetsRect(a, b, near)) {
      pieces.emplace_back(a, b);
    }
  }
  const double numbers = RowNumbersWidth(painter, m.rows);
  // The page count, which names the pages left out, in lines no wider than
  // the title block.
  const QFont small = PatternFont(painter, kSmallTextMm);
  place.count = WrappedLines(painter, small, QString::fromStdString(PageCountText(tiling) + ":"),
                             kInfoBlockWidthMm - kInchSquareMm - kBlockGapMm);
  double countWidth = 0;
  for (const QString& line : place.count) {
    countWidth = std::max(countWidth, TextWidth(painter, small, line));
  }
  const double header =
      kMapHeadingMm + kMapCountMm * static_cast<double>(place.count.size()) + kMapLettersMm;
  const auto boxAt = [&](QPointF at, double scale) {
    return QRectF(at, QSizeF(std::max(numbers + m.columns * m.stepX * scale, countWidth),
                             header + m.rows * m.stepY * scale));
  };
  const auto freeBox = [&](const QRectF& box) {
    if (!inner.contains(box) || box.width() > kMapLargestMm || box.height() > kMapLargestMm) {
      return false;
    }
    for (const QRectF& r : taken) {
      if (r.intersects(box)) {
        return false;
      }
    }
    const QRectF wide =
        box.adjusted(-kMapClearanceMm, -kMapClearanceMm, kMapClearanceMm, kMapClearanceMm);
    for (const auto& [a, b] : pieces) {
      if (LineMeetsRect(a, b, wide)) {
        return false;
      }
    }
    return outline.isEmpty() || !outline.containsPoint(box.center(), Qt::OddEvenFill);
  };
  const double step = std::max(2.0, std::max(inner.width(), inner.height()) / 150);
  double best = 0;
  for (double y = inner.top(); y < inner.bottom(); y += step) {
    for (double x = inner.left(); x < inner.right(); x += step) {
      const QPointF at(x, y);
      double low = best * 1.01;
      if (!freeBox(boxAt(at, low > 0 ? low : 1e-6))) {
        continue;
      }
      double high = kMapLargestMm / (m.rows * m.stepY);
      while (high - low > low * 0.002 + 1e-9) {
        const double mid = (low + high) / 2;
        (freeBox(boxAt(at, mid)) ? low : high) = mid;
      }
      best = low;
      place.box = boxAt(at, low);
      place.found = true;
    }
  }
  const double inSlot = std::min((slot.width() - numbers) / (m.columns * m.stepX),
                                 (slot.height() - header) / (m.rows * m.stepY));
  if (inSlot > best) {
    best = inSlot;
    place.box = boxAt(slot.topLeft(), inSlot);
    place.found = true;
  }
  place.geometry.scale = best;
  place.gridTopLeft = place.box.topLeft() + QPointF(numbers, header);
  return place;
}

// Where a cell's label stands clear of the map's outline and of the cell's
// frame, nearest the cell's centre; nothing where no place is clear.
std::optional<QPointF> CellLabelAt(const QRectF& cell, QSizeF size, const QPolygonF& outline) {
  constexpr double kClearMm = 0.8;
  const QRectF room = cell.adjusted(kClearMm + size.width() / 2, kClearMm + size.height() / 2,
                                    -kClearMm - size.width() / 2, -kClearMm - size.height() / 2);
  if (room.width() < 0 || room.height() < 0) {
    return std::nullopt;
  }
  std::vector<QPointF> centres;
  constexpr int kTries = 6;
  for (int j = 0; j <= kTries; ++j) {
    for (int i = 0; i <= kTries; ++i) {
      centres.emplace_back(room.left() + room.width() * i / kTries,
                           room.top() + room.height() * j / kTries);
    }
  }
  std::stable_sort(centres.begin(), centres.end(), [&](QPointF a, QPointF b) {
    return QLineF(a, cell.center()).length() < QLineF(b, cell.center()).length();
  });
  for (const QPointF& c : centres) {
    const QRectF box(c - QPointF(size.width() / 2 + kClearMm, size.height() / 2 + kClearMm),
                     QSizeF(size.width() + 2 * kClearMm, size.height() + 2 * kClearMm));
    bool clear = true;
    for (qsizetype i = 0; clear && i + 1 < outline.size(); ++i) {
      clear = !LineMeetsRect(outline[i], outline[i + 1], box);
    }
    if (clear && !outline.isEmpty()) {
      clear = !LineMeetsRect(outline.back(), outline.front(), box);
    }
    if (clear) {
      return c;
    }
  }
  return std::nullopt;
}

// The tiles as they are taped together, page 1's shaded, and the cut line
// over them; a printed cell also named inside where its name has a place
// clear of the line.
void DrawAssemblyMap(QPainter& painter, const GorePattern& pattern, const PatternTiling& tiling,
                     const MapPlace& place) {
  const QRectF& area = place.box;
  DrawText(painter, area.topLeft() + QPointF(0, kTextMm), QStringLiteral("Assembly"),
           PatternFont(painter, kTextMm, true));
  const QFont small = PatternFont(painter, kSmallTextMm);
  double y = area.top() + kMapHeadingMm + kSmallTextMm;
  for (const QString& line : place.count) {
    DrawText(painter, QPointF(area.left(), y), line, small);
    y += kMapCountMm;
  }
  const MapGeometry& m = place.geometry;
  const QPointF origin = place.gridTopLeft;
  const double cellW = m.stepX * m.scale;
  const double cellH = m.stepY * m.scale;
  const QFontMetricsF metrics(small, painter.device());
  // Letters and numbers with their descent a millimetre off the grid; where
  // the cells are too small for each to have its own, every second, third...
  // with room between them.
  const double letterWidth =
      metrics.horizontalAdvance(QString::fromStdString(ColumnLetters(m.columns - 1)));
  const int columnStride = std::max(1, static_cast<int>(std::ceil((letterWidth + 1.5) / cellW)));
  const int rowStride = std::max(1, static_cast<int>(std::ceil((metrics.height() + 1.5) / cellH)));
  for (int c = 0; c < m.columns; c += columnStride) {
    DrawText(painter, QPointF(origin.x() + (c + 0.5) * cellW, origin.y() - 1 - metrics.descent()),
             QString::fromStdString(ColumnLetters(c)), small, Align::Centre);
  }
  const double middle = (metrics.ascent() - metrics.descent()) / 2;
  for (int r = 0; r < m.rows; r += rowStride) {
    DrawText(painter,
             QPointF(origin.x() - kMapNumbersGapMm, origin.y() + (r + 0.5) * cellH + middle),
             QString::number(r + 1), small, Align::Right);
  }
  painter.setPen(Pen(kGuideStroke));
  painter.setBrush(Qt::NoBrush);
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.columns; ++c) {
      painter.drawRect(QRectF(origin + QPointF(c * cellW, r * cellH), QSizeF(cellW, cellH)));
    }
  }
  // Points 0.3 mm apart on the map, arcs within a tenth of that.
  const double spacing = 0.3 / m.scale;
  QPolygonF outline;
  for (const PatternPoint& p : SampleOutline(pattern.cutLine, spacing / 10, spacing)) {
    outline << origin + QPointF((p.x - m.left0) * m.scale, (m.top0 - p.y) * m.scale);
  }
  for (std::size_t i = 0; i < tiling.tiles.size(); ++i) {
    const PatternTile& t = tiling.tiles[i];
    if (!t.holdsPattern) {
      continue;
    }
    const QRectF cell(origin + QPointF(t.column * cellW, t.row * cellH), QSizeF(cellW, cellH));
    painter.setPen(Pen(kFineStroke));
    painter.setBrush(i == 0 ? QColor(225, 225, 225) : QColor(Qt::transparent));
    painter.drawRect(cell);
    const QString label = QString::fromStdString(t.label);
    const QSizeF size(metrics.horizontalAdvance(label), metrics.ascent() + metrics.descent());
    if (const std::optional<QPointF> at = CellLabelAt(cell, size, outline)) {
      DrawText(painter, *at + QPointF(0, middle), label, small, Align::Centre);
    }
  }
  painter.setPen(Pen(kFineStroke));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolygon(outline);
}

// Page 1's squares and title block in the place the tiling keeps for them
// (the squares on the left, the title block on the right); the assembly map
// wherever page 1 has the most room for it.
struct InfoParts {
  QRectF squares;
  QRectF title;
  MapPlace map;
};

InfoParts InfoPartsOf(QPainter& painter, const DesignRecord& record, const GorePattern& pattern,
                      const PatternTiling& tiling, const PatternInfo& info) {
  InfoParts parts;
  const MmRect& r = tiling.infoBlock;
  if (r.Width() <= 0 || r.Height() <= 0) {
    return parts;
  }
  // The squares and the two lines of instructions below them.
  parts.squares = QRectF(r.minX, r.minY, kInchSquareMm, kInchSquareMm + 5 + 4 + kSmallTextMm);
  const double rightX = r.minX + kInchSquareMm + kBlockGapMm;
  const double rightWidth = r.maxX - rightX;
  const double titleHeight =
      DrawTitleBlock(painter, record, pattern, info, QPointF(rightX, r.minY), rightWidth, false);
  parts.title = QRectF(rightX, r.minY, rightWidth, titleHeight);
  const auto gap = [](const QRectF& box) {
    return box.adjusted(-kBlockGapMm, -kBlockGapMm, kBlockGapMm, kBlockGapMm);
  };
  const double slotTop = r.minY + titleHeight + kBlockGapMm;
  parts.map = PlaceAssemblyMap(painter, pattern, tiling, {gap(parts.squares), gap(parts.title)},
                               QRectF(rightX, slotTop, rightWidth, r.maxY - slotTop));
  return parts;
}

void DrawInfoBlock(QPainter& painter, const DesignRecord& record, const GorePattern& pattern,
                   const PatternTiling& tiling, const PatternInfo& info, const InfoParts& parts) {
  if (parts.squares.isEmpty()) {
    return;
  }
  DrawScaleSquares(painter, parts.squares.topLeft(), pattern, tiling, info);
  DrawTitleBlock(painter, record, pattern, info, parts.title.topLeft(), parts.title.width());
  if (parts.map.found) {
    DrawAssemblyMap(painter, pattern, tiling, parts.map);
  }
}

}  // namespace

void PaintPatternPage(QPainter& painter, const DesignRecord& record, const GorePattern& pattern,
                      const PatternTiling& tiling, int page, const PatternInfo& info) {
  if (page < 0 || static_cast<std::size_t>(page) >= tiling.tiles.size()) {
    return;
  }
  const PatternTile& tile = tiling.tiles[static_cast<std::size_t>(page)];
  const QRectF printable(kPageMarginMm, kPageMarginMm, tiling.printableWidthMm,
                         tiling.printableHeightMm);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setClipRect(printable, Qt::IntersectClip);
  const LabelBlock block = LabelBlockOf(painter, tiling, tile, page);
  const std::vector<QRectF> labelBoxes = LabelBoxes(painter, pattern, tiling, tile, info);
  const InfoParts parts =
      page == 0 ? InfoPartsOf(painter, record, pattern, tiling, info) : InfoParts();
  // The label block first; where that leaves the bars no place whose words
  // cross no line, the bars first at such a place and the block beside them;
  // where no such pair is clear, the bars are left out and the block stays.
  const ScaleBarPlace barsFallback{kPageMarginMm + kScaleBarFrom * tiling.printableWidthMm,
                                   kPageMarginMm};
  const ScaleBarPlace labelFallback{kPageMarginMm + 1, kPageMarginMm};
  const auto roomOf = [&](const ScaleBarPlace& p) {
    return QRectF(p.x - 1, p.bandTop, block.Width() + 2, kPageBandMm);
  };
  const auto labelWords = [&](const ScaleBarPlace& p) {
    return QRectF(p.x, p.bandTop + 0.5, block.Width(), kPageBandMm - 1);
  };
  ScaleBarPlace labels = PlacesInBands(tiling, tile, pattern, labelBoxes, block.Width(), 1, false,
                                       QRectF(), labelFallback, 1)
                             .front();
  ScaleBarPlace bars = PlacesInBands(tiling, tile, pattern, labelBoxes, kScaleBarsExtentMm, 4, true,
                                     roomOf(labels), barsFallback, 1)
                           .front();
  if (!WordsClear(pattern, tile, BarsWords(bars))) {
    for (const ScaleBarPlace& b :
         PlacesInBands(tiling, tile, pattern, labelBoxes, kScaleBarsExtentMm, 4, true, QRectF(),
                       barsFallback, std::numeric_limits<std::size_t>::max())) {
      if (!WordsClear(pattern, tile, BarsWords(b))) {
        continue;
      }
      const ScaleBarPlace l = PlacesInBands(tiling, tile, pattern, labelBoxes, block.Width(), 1,
                                            false, BarsRoom(b), labelFallback, 1)
                                  .front();
      if (WordsClear(pattern, tile, labelWords(l))) {
        bars = b;
        labels = l;
        break;
      }
    }
    bars.shown = WordsClear(pattern, tile, BarsWords(bars));
  }
  const QRectF labelRoom = roomOf(labels);
  const std::vector<QRectF> taken = {labelRoom, BarsRoom(bars)};
  // And the glue bands' words, which the neighbour arrows keep clear of.
  std::vector<QRectF> busy = taken;
  if (tile.holdsPattern) {
    const QRectF window = QRectF(tile.left, tile.top - tiling.printableHeightMm,
                                 tiling.printableWidthMm, tiling.printableHeightMm)
                              .adjusted(-2, -2, 2, 2);
    const std::vector<QRectF> glue = DrawGlueBands(painter, tiling, tile, pattern, taken);
    busy.insert(busy.end(), glue.begin(), glue.end());
    DrawPattern(painter, pattern, tiling, tile, window, info);
    DrawCrosses(painter, tile);
    DrawTrimLines(painter, tiling, tile);
    if (page == 0) {
      const MmRect& r = tiling.infoBlock;
      busy.emplace_back(QPointF(r.minX, r.minY), QPointF(r.maxX, r.maxY));
      if (parts.map.found) {
        busy.push_back(parts.map.box);
      }
    }
    DrawCutScissors(painter, tiling, tile, pattern, busy);
  }
  DrawPageLabels(painter, tiling, tile, pattern, block, labels, busy);
  DrawScaleBars(painter, bars, info);
  if (page == 0) {
    DrawInfoBlock(painter, record, pattern, tiling, info, parts);
  }
  painter.restore();
}

bool PaintPatternPages(QPagedPaintDevice& device, const DesignRecord& record,
                       const GorePattern& pattern, const PatternTiling& tiling,
                       const PatternInfo& info, const std::string& deviceName, std::string& error,
                       const PatternPagesOptions& options) {
  QPainter painter;
  if (!painter.begin(&device)) {
    error = deviceName + " cannot start drawing";
    return false;
  }
  const double dotsPerMm = device.logicalDpiX() / kMmPerInch;
  bool first = true;
  for (int page = 0; page < static_cast<int>(tiling.tiles.size()); ++page) {
    if (options.wanted && !options.wanted(page)) {
      continue;
    }
    if (options.cancelled && options.cancelled()) {
      error = "cancelled";
      return false;
    }
    if (!first && !device.newPage()) {
      error = deviceName + " cannot start page " + std::to_string(page + 1);
      return false;
    }
    first = false;
    painter.save();
    painter.scale(dotsPerMm, dotsPerMm);
    painter.translate(0, options.shiftDownMm);
    PaintPatternPage(painter, record, pattern, tiling, page, info);
    painter.restore();
  }
  if (!painter.end()) {
    error = deviceName + " cannot finish the file";
    return false;
  }
  return true;
}
