// The cutting map (the one painter routine for the window and the PDF), the
// marker's contents and the choice of format.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "pattern_files/layout_files.h"
#include "pattern_files/layout_writers.h"
#include "pattern_files/pattern_style.h"
#include "pattern_files/pattern_texts.h"
#include "pattern_files/sheet_writer.h"
#include "pattern_files/writer_helpers.h"

namespace {

constexpr double kMapMarginMm = 10;
const QColor kInk = Colour(kPatternInk);
const QColor kPieceFill(225, 225, 225);

FabricWidthUnit WidthUnitOf(PatternUnits units) {
  return units == PatternUnits::Inches ? FabricWidthUnit::Inches : FabricWidthUnit::Centimetres;
}

// The point is on the base line, at the text's left end or, when centred, at its middle. The pen
// is left set to the ink colour, so callers that draw shapes afterwards must set their own.
void DrawText(QPainter& painter, QPointF at, const std::string& text, const QFont& font,
              bool centred = false) {
  const QString s = QString::fromStdString(text);
  painter.setFont(font);
  painter.setPen(kInk);
  painter.drawText(at - QPointF(centred ? TextWidth(painter, font, s) / 2 : 0, 0), s);
}

std::string GrainText(FabricGrain grain) {
  switch (grain) {
    case FabricGrain::Along:
      return "Grain: along the roll (centre lines parallel to the selvage)";
    case FabricGrain::Across:
      return "Grain: across the roll";
    case FabricGrain::Bias:
      break;
  }
  return "Grain: on the bias (centre lines at 45 degrees to the selvage)";
}

// The piece's number, upright on the sheet, beside its grain line rather than
// on it: the text's box moved off the centre line, at height y, by its own
// half extent across the line and a clearance. A digit of the pattern font is
// about 0.64 em wide and 0.73 em tall.
template <typename Placed>
MarkerText PieceNumber(const Placed& placed, double y, const std::string& number) {
  constexpr double kDigitWidthEm = 0.65;
  constexpr double kDigitHeightEm = 0.75;
  constexpr double kClearEm = 0.3;
  // Placing two points one unit apart shows which way the pattern's x runs on the roll, so the
  // offset below works for every grain and for turned pieces without a case for each.
  const PatternPoint centre = placed({0, y});
  const PatternPoint beside = placed({1, y});
  const double nx = beside.x - centre.x;  // the pattern's x on the roll, a unit vector
  const double ny = beside.y - centre.y;
  const double halfWidth = kDigitWidthEm * kPieceNumberMm * static_cast<double>(number.size()) / 2;
  const double halfHeight = kDigitHeightEm * kPieceNumberMm / 2;
  // The upright box's half extent in the direction (nx, ny), plus the clearance. For one digit at
  // 10 mm the halves are 3.25 and 3.75 and the clearance is 3, so the number moves 6.25 mm when
  // the pattern's x runs along the roll and 6.75 mm when it runs across.
  const double off =
      std::fabs(nx) * halfWidth + std::fabs(ny) * halfHeight + kClearEm * kPieceNumberMm;
  // The text is placed by its base line, so half its height is taken off to bring the box's middle
  // to the wanted point.
  return {{centre.x + off * nx, centre.y + off * ny - halfHeight}, kPieceNumberMm, true, number};
}

// The page's column that the map's parts stand in: its left edge and width.
struct MapColumn {
  double left = 0;
  double width = 0;
};

// The title, and "Not to scale" at the right, on the base line y; gives the
// top of what follows.
double DrawMapHeading(QPainter& painter, const MapColumn& column, double y) {
  DrawText(painter, QPointF(column.left, y), "Velgora fabric layout",
           PatternFont(painter, 6, true));
  const QFont warning = PatternFont(painter, 5, true);
  const std::string notToScale = "Not to scale";
  DrawText(painter,
           QPointF(column.left + column.width -
                       TextWidth(painter, warning, QString::fromStdString(notToScale)),
                   y),
           notToScale, warning);
  return y + 8;
}

// The roll along the page from `top`, at most mapHeight tall, its edge at
// across 0 below, so that no piece is mirrored: every piece shaded and
// numbered, and the point each position gives marked with the pattern's
// symbol for the middle of the bottom chord. Gives the top of what follows.
double DrawRollMap(QPainter& painter, const GorePattern& pattern, const FabricLayout& layout,
                   const MapColumn& column, double top, double mapHeight) {
  const double left = column.left;
  const double length = std::max(layout.lengthMm, 1.0);
  const double width = std::max(layout.rollWidthMm, 1.0);
  const double scale = std::min(column.width / length, mapHeight / width);
  const auto map = [&](PatternPoint p) {
    return QPointF(left + p.x * scale, top + (width - p.y) * scale);
  };
  painter.setPen(QPen(Colour(kRollStroke.ink), kRollStroke.widthMm));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(map({0, width}), map({length, 0})));
  const double pieceMm = std::min(pattern.bounds.Width(), pattern.bounds.Height()) * scale;
  const double numberMm = std::clamp(0.3 * pieceMm, 1.2, 4.0);
  // The symbol's ring, small beside the number.
  const double dotMm = std::clamp(0.08 * pieceMm, 0.6, kMidpointRingMm);
  const QFont numberFont = PatternFont(painter, numberMm, true);
  const std::vector<PatternPoint> outline = SampleOutline(pattern.cutLine, 0.2 / scale);
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const FabricPlacement& p = layout.placements[i];
    QPolygonF polygon;
    for (const PatternPoint& q : outline) {
      polygon << map(PlacedPoint(q, p));
    }
    painter.setPen(QPen(kInk, kFineStroke.widthMm));
    painter.setBrush(kPieceFill);
    painter.drawPolygon(polygon);
    const QPointF middle =
        map(PlacedPoint({0, (pattern.bounds.minY + pattern.bounds.maxY) / 2}, p));
    DrawText(painter, middle + QPointF(0, numberMm * 0.35), std::to_string(i + 1), numberFont,
             true);
  }
  painter.setPen(QPen(kInk, kFineStroke.widthMm));
  painter.setBrush(Qt::NoBrush);
  for (const FabricPlacement& p : layout.placements) {
    const QPointF at = map({p.alongMm, p.acrossMm});
    for (const PatternLine& stroke : MidpointSymbol({at.x(), at.y()}, dotMm)) {
      painter.drawLine(QPointF(stroke.from.x, stroke.from.y), QPointF(stroke.to.x, stroke.to.y));
    }
  }
  return top + width * scale + 8;
}

// The length to buy, the roll, the grain and the gap, the summary and how to
// read the list, from the base line y; gives the top of what follows.
double DrawLayoutFacts(QPainter& painter, const FabricLayout& layout, const PatternInfo& info,
                       const MapColumn& column, double y) {
  const FabricWidthUnit unit = WidthUnitOf(info.units);
  const QFont font = PatternFont(painter, 3.5);
  const std::vector<std::string> lines = {
      "Length to buy: " + FabricToBuy(layout, unit, info.locale).text,
      "Roll width: " + LengthText(layout.rollWidthMm, info.units, info.locale),
      GrainText(layout.grain),
      "Gap between pieces: " + LengthText(layout.gapMm, info.units, info.locale),
      FabricSummary(layout, unit, info.locale),
      "Each piece by the middle of its bottom chord (the ringed cross), along from",
      "the start line (the map's left end) and across from the lower edge (its foot):"};
  for (const std::string& line : lines) {
    DrawText(painter, QPointF(column.left, y), line, font);
    y += 5;
  }
  return y;
}

// Every piece from listTop down to listBottom, in as many columns as that
// room needs, the text made smaller until they fit.
void DrawPlacementList(QPainter& painter, const FabricLayout& layout, const PatternInfo& info,
                       const MapColumn& column, double listTop, double listBottom) {
  const std::size_t count = layout.placements.size();
  std::vector<QString> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    entries.push_back(
        QString::fromStdString(FabricPlacementText(layout, i, info.units, info.locale)));
  }
  const double listHeight = listBottom - listTop;
  double textMm = 3;
  std::size_t rows = 1;
  double columnWidth = column.width;
  while (true) {
    const QFont f = PatternFont(painter, textMm);
    double widest = 0;
    for (const QString& e : entries) {
      widest = std::max(widest, TextWidth(painter, f, e));
    }
    columnWidth = widest + 3 * textMm;
    rows = static_cast<std::size_t>(std::max(1.0, std::floor(listHeight / (1.35 * textMm))));
    const auto columns =
        static_cast<std::size_t>(std::max(1.0, std::floor(column.width / columnWidth)));
    if (rows * columns >= count || textMm < 0.5) {
      break;
    }
    textMm *= 0.9;
  }
  const QFont listFont = PatternFont(painter, textMm);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t listColumn = i / rows;
    const std::size_t row = i % rows;
    painter.setFont(listFont);
    painter.setPen(kInk);
    painter.drawText(
        QPointF(column.left + static_cast<double>(listColumn) * columnWidth,
                listTop + static_cast<double>(row + 1) * 1.35 * textMm - 0.35 * textMm),
        entries[i]);
  }
}

}  // namespace

// The index counts from 0 and must be below the number of placements, as it is not checked here.
// The text shows it one higher, the same number that the map and the marker put on the piece.
std::string FabricPlacementText(const FabricLayout& layout, std::size_t index, PatternUnits units,
                                const NumberLocale& locale) {
  const FabricPlacement& p = layout.placements[index];
  return std::to_string(index + 1) + ": " + LengthText(p.alongMm, units, locale) + " along, " +
         LengthText(p.acrossMm, units, locale) + " across, " + (p.turned ? "turned" : "upright");
}

Marker MarkerOf(const GorePattern& pattern, const FabricLayout& layout, const PatternInfo& info) {
  Marker m;
  const double length = layout.lengthMm;
  const double width = layout.rollWidthMm;
  m.roll = {{{0, 0}, {length, 0}},
            {{0, width}, {length, width}},
            {{0, 0}, {0, width}},
            {{length, 0}, {length, width}}};
  m.cutLine = pattern.cutLine;
  m.sewLine = pattern.sewLine;
  const PatternLine& grain = pattern.grainLine;
  // The grain line with the pattern's two heads: along the selvage on every
  // piece, whichever way it lies.
  m.pieceMarks.push_back({grain.from, grain.to});
  for (const PatternLine& stroke : pattern.grainHead) {
    m.pieceMarks.push_back({stroke.from, stroke.to});
  }
  for (const PatternLine& notch : pattern.notches) {
    m.pieceMarks.push_back({notch.from, notch.to});
  }
  // The bottom chord and the symbol at its middle, by which each piece is
  // placed.
  for (const PatternLine& stroke : pattern.bottomChord) {
    m.pieceMarks.push_back({stroke.from, stroke.to});
  }
  m.placements = layout.placements;
  for (std::size_t i = 0; i < layout.placements.size(); ++i) {
    const FabricPlacement& p = layout.placements[i];
    const auto placed = [&](PatternPoint q) { return PlacedPoint(q, p); };
    m.texts.push_back(PieceNumber(placed, (pattern.bounds.minY + pattern.bounds.maxY) / 2,
                                  std::to_string(i + 1)));
  }
  m.texts.push_back(
      {{0, width + 3}, 3.5, false, FabricSummary(layout, WidthUnitOf(info.units), info.locale)});
  return m;
}

void PaintFabricMap(QPainter& painter, const GorePattern& pattern, const FabricLayout& layout,
                    const PatternInfo& info, PaperSize paper) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  const MapColumn column{kMapMarginMm, paper.widthMm - 2 * kMapMarginMm};
  double y = DrawMapHeading(painter, column, kMapMarginMm + 6);
  y = DrawRollMap(painter, pattern, layout, column, y, 0.42 * paper.heightMm);
  y = DrawLayoutFacts(painter, layout, info, column, y);
  DrawPlacementList(painter, layout, info, column, y, paper.heightMm - kMapMarginMm);
  painter.restore();
}

std::optional<QByteArray> FabricLayoutPdf(const GorePattern& pattern, const FabricLayout& layout,
                                          const PatternInfo& info, PaperSize paper,
                                          std::string& error) {
  return SheetPdf(
      QStringLiteral("Velgora fabric layout"), paper.widthMm, paper.heightMm, 1, false,
      [&](QPdfWriter& writer, double shiftMm, std::string& failure) {
        QPainter painter(&writer);
        if (!painter.isActive()) {
          failure = "the PDF writer cannot start drawing";
          return false;
        }
        painter.scale(kPdfDpi / kMmPerInch, kPdfDpi / kMmPerInch);
        painter.translate(0, shiftMm);
        PaintFabricMap(painter, pattern, layout, info, paper);
        if (!painter.end()) {
          failure = "the PDF writer cannot finish the file";
          return false;
        }
        return true;
      },
      error);
}

std::optional<std::string> LayoutFileSizeRefusal(PatternFormat format, const GorePattern& pattern,
                                                 int pieces) {
  // Bytes a vertex takes, and a piece besides its outline, as measured on
  // large designs and rounded up: the PDF's compressed paths, the DXF's
  // VERTEX entities, the SVG's path data; an insert or <use> and a number.
  const double vertices = static_cast<double>(pattern.cutLine.size() + pattern.sewLine.size());
  const double bytes =
      format == PatternFormat::Pdf ? 5 * vertices * pieces : 80 * vertices + 1000.0 * pieces;
  if (bytes <= kMaxLayoutFileBytes) {
    return std::nullopt;
  }
  const char* name = format == PatternFormat::Pdf   ? "PDF"
                     : format == PatternFormat::Svg ? "SVG"
                                                    : "DXF";
  return std::string("The fabric layout's ") + name + " would be about " +
         std::to_string(static_cast<long long>(std::ceil(bytes / 1e6))) + " MB, more than the " +
         std::to_string(static_cast<long long>(kMaxLayoutFileBytes / 1e6)) +
         " MB a layout file may have: lay out fewer pieces, write the marker as SVG or DXF, or "
         "generate the design with fewer points.";
}

std::optional<QByteArray> FabricLayoutBytes(PatternFormat format, const GorePattern& pattern,
                                            const FabricLayout& layout, const PatternInfo& info,
                                            PaperSize paper, std::string& error) {
  if (const std::optional<std::string> refusal =
          LayoutFileSizeRefusal(format, pattern, static_cast<int>(layout.placements.size()))) {
    error = *refusal;
    return std::nullopt;
  }
  switch (format) {
    case PatternFormat::Pdf:
      return FabricLayoutPdf(pattern, layout, info, paper, error);
    case PatternFormat::Svg:
      return QByteArray::fromStdString(FabricLayoutSvg(pattern, layout, info));
    case PatternFormat::Dxf:
      if (const std::optional<std::string> dxf = FabricLayoutDxf(pattern, layout, info, error)) {
        return QByteArray::fromStdString(*dxf);
      }
      return std::nullopt;
  }
  return std::nullopt;
}
