// The cutter profile's SVG and DXF, read back as a laser's or a vinyl
// cutter's software reads them: Qt's XML reader for the SVG, ezdxf and
// dxflib for the DXF, Inkscape for the sheet's size.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "design/design_record.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "tests/pattern_files/file_readers.h"
#include "tests/support/design_inputs.h"
#include "tests/support/scoped_locale.h"

namespace {

struct Point {
  double x = 0;
  double y = 0;
};

double Distance(Point a, Point b) {
  return std::hypot(a.x - b.x, a.y - b.y);
}

double SegmentDistance(Point p, Point a, Point b) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double t =
      std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return Distance(p, {a.x + t * dx, a.y + t * dy});
}

// One edge of a closed path as the file states it: a straight line, or an
// arc with its circle worked out from the file's own terms.
struct Edge {
  Point from, to;
  bool arc = false;
  Point centre;
  double radius = 0;
};

Edge Line(Point a, Point b) {
  Edge e;
  e.from = a;
  e.to = b;
  return e;
}

// The centre of an SVG arc from its ends, radius and flags (the SVG
// standard's conversion from endpoint to centre form, y down).
Point SvgArcCentre(Point a, Point b, double r, bool large, bool sweep) {
  const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  const double half = Distance(a, b) / 2;
  const double h = std::sqrt(std::max(0.0, r * r - half * half));
  const Point unit{(b.x - a.x) / (2 * half), (b.y - a.y) / (2 * half)};
  const double sign = large != sweep ? 1 : -1;
  return {mid.x - sign * h * unit.y, mid.y + sign * h * unit.x};
}

// The circle of a DXF bulge edge: radius c (1 + b^2) / (4 |b|), the centre
// on the chord's perpendicular, to the left for a positive bulge.
Edge BulgeEdge(Point a, Point b, double bulge) {
  Edge e{a, b, true, {}, 0};
  const double c = Distance(a, b);
  e.radius = c * (1 + bulge * bulge) / (4 * std::fabs(bulge));
  const double toCentre = (c / 2) * (1 - bulge * bulge) / (2 * bulge);
  e.centre = {(a.x + b.x) / 2 - toCentre * (b.y - a.y) / c,
              (a.y + b.y) / 2 + toCentre * (b.x - a.x) / c};
  return e;
}

// How far p lies from the straight edges.
double FromStraightEdges(Point p, const std::vector<Edge>& edges) {
  double nearest = 1e300;
  for (const Edge& e : edges) {
    if (!e.arc) {
      nearest = std::min(nearest, SegmentDistance(p, e.from, e.to));
    }
  }
  return nearest;
}

// A cut path at half the kerf outside the cut line: every straight edge's
// middle that far from the nearest straight edge of the cut line, every arc
// about an arc's centre of the cut line with its radius that much larger.
void ExpectOffset(const std::vector<Edge>& path, const std::vector<Edge>& cutLine, double by) {
  int arcs = 0;
  for (const Edge& e : path) {
    if (!e.arc) {
      const Point middle{(e.from.x + e.to.x) / 2, (e.from.y + e.to.y) / 2};
      EXPECT_NEAR(FromStraightEdges(middle, cutLine), by, 0.001)
          << "edge from " << e.from.x << " " << e.from.y;
      continue;
    }
    ++arcs;
    bool matched = false;
    for (const Edge& c : cutLine) {
      // The file's three decimals move a centre worked out from them by a
      // little more than its radius.
      if (c.arc && Distance(c.centre, e.centre) < 0.005) {
        EXPECT_NEAR(e.radius, c.radius + by, 0.001);
        matched = true;
      }
    }
    EXPECT_TRUE(matched) << "an arc about no arc's centre of the cut line";
  }
  int cutArcs = 0;
  for (const Edge& c : cutLine) {
    cutArcs += c.arc ? 1 : 0;
  }
  EXPECT_EQ(arcs, cutArcs) << "arcs stay arcs";
}

// The layers of an SVG as Qt's XML reader finds them: each group's
// attributes and the paths and texts inside it.
struct SvgLayerRead {
  std::map<std::string, std::string> attributes;
  std::vector<std::string> paths;
  int texts = 0;
};
struct SvgRead {
  bool wellFormed = false;
  std::string width, height;
  std::map<std::string, SvgLayerRead> layers;
  std::vector<std::string> order;
};

SvgRead ReadLayers(const QByteArray& bytes) {
  SvgRead svg;
  QXmlStreamReader xml(bytes);
  std::string layer;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const QString name = xml.name().toString();
      const QXmlStreamAttributes a = xml.attributes();
      if (name == QLatin1String("svg")) {
        svg.width = a.value(QLatin1String("width")).toString().toStdString();
        svg.height = a.value(QLatin1String("height")).toString().toStdString();
      } else if (name == QLatin1String("g")) {
        layer = a.value(QLatin1String("id")).toString().toStdString();
        svg.order.push_back(layer);
        for (const QXmlStreamAttribute& attribute : a) {
          svg.layers[layer].attributes[attribute.qualifiedName().toString().toStdString()] =
              attribute.value().toString().toStdString();
        }
      } else if (name == QLatin1String("path")) {
        svg.layers[layer].paths.push_back(a.value(QLatin1String("d")).toString().toStdString());
      } else if (name == QLatin1String("text")) {
        ++svg.layers[layer].texts;
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("g")) {
      layer.clear();
    }
  }
  svg.wellFormed = !xml.hasError();
  return svg;
}

// A closed path's edges, in the sheet's coordinates (y down); closed is
// false unless it is one subpath ending in Z.
std::vector<Edge> SvgEdges(const std::string& d, bool& closed) {
  std::vector<Edge> edges;
  closed = false;
  Point at, start;
  int moves = 0;
  for (const PathCommand& c : ParsePathData(d)) {
    if (c.letter == 'M' && c.numbers.size() == 2) {
      at = start = {c.numbers[0], c.numbers[1]};
      ++moves;
    } else if (c.letter == 'L' && c.numbers.size() == 2) {
      const Point to{c.numbers[0], c.numbers[1]};
      edges.push_back(Line(at, to));
      at = to;
    } else if (c.letter == 'A' && c.numbers.size() == 7) {
      const Point to{c.numbers[5], c.numbers[6]};
      Edge e{at, to, true, {}, c.numbers[0]};
      e.centre = SvgArcCentre(at, to, c.numbers[0], c.numbers[3] != 0, c.numbers[4] != 0);
      edges.push_back(e);
      at = to;
    } else if (c.letter == 'Z') {
      if (Distance(at, start) > 0) {
        edges.push_back(Line(at, start));
      }
      closed = moves == 1;
    } else {
      ADD_FAILURE() << "unexpected path command " << c.letter;
    }
  }
  return edges;
}

std::vector<Edge> OutlineEdges(const std::vector<OutlineVertex>& outline, double scale) {
  std::vector<Edge> edges;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const OutlineVertex& a = outline[i];
    const OutlineVertex& b = outline[(i + 1) % outline.size()];
    const Point from{a.x * scale, a.y * scale};
    const Point to{b.x * scale, b.y * scale};
    edges.push_back(a.bulge != 0 ? BulgeEdge(from, to, a.bulge) : Line(from, to));
  }
  return edges;
}

// What ezdxf reads of a DXF: each layer's colour, line weight and line
// type, each entity's kind and layer, and the closed polylines' vertices.
struct EzdxfRead {
  std::map<std::string, int> colour;
  std::map<std::string, int> weight;  // -100 where none is given
  std::map<std::string, std::string> lineType;
  std::map<std::string, std::vector<std::string>> entities;  // layer -> kinds
  std::map<std::string, std::vector<std::vector<OutlineVertex>>> closedPolylines;
  int openPolylines = 0;
  int insUnits = -1;
};

constexpr const char* kEzdxfScript = R"py(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("units", doc.header.get("$INSUNITS", -1))
for layer in doc.layers:
    w = layer.dxf.get("lineweight")
    print("layer", layer.dxf.name, layer.dxf.color, -100 if w is None else w, layer.dxf.linetype)
for e in doc.modelspace():
    print("entity", e.dxftype(), e.dxf.layer)
    if e.dxftype() == "POLYLINE":
        print("polyline", e.dxf.layer, 1 if e.is_closed else 0, len(e.vertices))
        for v in e.vertices:
            print("vertex", repr(v.dxf.location[0]), repr(v.dxf.location[1]), repr(v.dxf.bulge))
)py";

EzdxfRead ReadWithEzdxf(const std::string& path) {
  // Debian's interpreter, whose packages hold ezdxf, whatever else is first
  // on the search path.
  const QStringList lines =
      QString::fromUtf8(RunTool("/usr/bin/python3", {"-c", QString::fromLatin1(kEzdxfScript),
                                                     QString::fromStdString(path)}))
          .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  EzdxfRead read;
  std::vector<OutlineVertex>* vertices = nullptr;
  for (const QString& line : lines) {
    const QStringList w = line.split(QLatin1Char(' '));
    if (w[0] == QLatin1String("units")) {
      read.insUnits = w[1].toInt();
    } else if (w[0] == QLatin1String("layer") && w.size() == 5) {
      const std::string name = w[1].toStdString();
      read.colour[name] = w[2].toInt();
      read.weight[name] = w[3].toInt();
      read.lineType[name] = w[4].toStdString();
    } else if (w[0] == QLatin1String("entity")) {
      read.entities[w[2].toStdString()].push_back(w[1].toStdString());
    } else if (w[0] == QLatin1String("polyline")) {
      if (w[2] == QLatin1String("1")) {
        auto& list = read.closedPolylines[w[1].toStdString()];
        list.emplace_back();
        vertices = &list.back();
      } else {
        ++read.openPolylines;
        vertices = nullptr;
      }
    } else if (w[0] == QLatin1String("vertex") && vertices != nullptr) {
      vertices->push_back({{w[1].toDouble(), w[2].toDouble()}, w[3].toDouble()});
    }
  }
  return read;
}

class CutterProfileTest : public testing::Test {
 protected:
  CutterProfileTest() {
    // The main window's design with a vent: an arc at the hem, straight
    // sides, the vent's edge across the top.
    GenerateDesign(record_);
    PatternOptions options;
    options.dVentDiameter = 6;
    pattern_ = BuildPattern(record_, options);
    info_.algorithmCaption = "Tangent Points (10/99)";
    info_.date = "2026-12-23";
    info_.profile = PatternProfile::Cutter;
  }

  QByteArray Bytes(PatternFormat format) {
    std::string error;
    const std::optional<QByteArray> bytes =
        PatternFileBytes(format, record_, pattern_, PatternTiling{}, info_, error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(QByteArray());
  }

  std::string Write(const QByteArray& bytes, const char* name) {
    const std::string path = QDir(dir_.path()).filePath(QLatin1String(name)).toStdString();
    std::string error;
    EXPECT_TRUE(WriteFileBytes(path, bytes, error)) << error;
    return path;
  }

  ScopedLocale cLocale_{"C"};
  DesignRecord record_;
  GorePattern pattern_;
  PatternInfo info_;
  QTemporaryDir dir_;
};

TEST_F(CutterProfileTest, SvgCutLayerIsOneClosedRedHairlineAtHalfTheKerfOutside) {
  for (const double kerf : {0.0, 0.3, 1.0}) {
    SCOPED_TRACE(kerf);
    info_.kerfMm = kerf;
    const SvgRead svg = ReadLayers(Bytes(PatternFormat::Svg));
    ASSERT_TRUE(svg.wellFormed);
    EXPECT_EQ(svg.order,
              (std::vector<std::string>{"cut", "sew", "notches", "grain", "marks", "text"}));
    const SvgLayerRead& cut = svg.layers.at("cut");
    EXPECT_EQ(cut.attributes.at("stroke"), "#ff0000");
    EXPECT_EQ(cut.attributes.at("fill"), "none");
    EXPECT_DOUBLE_EQ(std::stod(cut.attributes.at("stroke-width")), 0.025);
    EXPECT_EQ(cut.texts, 0);
    ASSERT_EQ(cut.paths.size(), 1u);
    bool closed = false;
    const std::vector<Edge> path = SvgEdges(cut.paths[0], closed);
    EXPECT_TRUE(closed);
    // The sheet puts the pattern's point (x, y) at (x - left, top - y); the
    // sew path starts at the sew line's first vertex, which gives left and
    // top.
    const SvgLayerRead& sew = svg.layers.at("sew");
    ASSERT_EQ(sew.paths.size(), 1u);
    bool sewClosed = false;
    const std::vector<Edge> sewPath = SvgEdges(sew.paths[0], sewClosed);
    EXPECT_TRUE(sewClosed);
    ASSERT_FALSE(sewPath.empty());
    const double left = pattern_.sewLine[0].x - sewPath[0].from.x;
    const double top = sewPath[0].from.y + pattern_.sewLine[0].y;
    std::vector<Edge> onPattern = path;
    for (Edge& e : onPattern) {
      for (Point* p : {&e.from, &e.to, &e.centre}) {
        *p = {p->x + left, top - p->y};
      }
    }
    ExpectOffset(onPattern, OutlineEdges(pattern_.cutLine, 1), kerf / 2);
    // The other lines on their layers, in the colours cutters act on.
    for (const auto& [id, stroke] :
         {std::pair{"sew", "#0000ff"}, std::pair{"notches", "#0000ff"},
          std::pair{"grain", "#000000"}, std::pair{"marks", "#000000"}}) {
      const SvgLayerRead& layer = svg.layers.at(id);
      EXPECT_EQ(layer.attributes.at("stroke"), stroke) << id;
      EXPECT_EQ(layer.attributes.at("fill"), "none") << id;
      EXPECT_DOUBLE_EQ(std::stod(layer.attributes.at("stroke-width")), 0.025) << id;
      EXPECT_EQ(layer.paths.size(), 1u) << id;
      EXPECT_EQ(layer.texts, 0) << id;
    }
    EXPECT_GE(svg.layers.at("text").texts, 4);
    EXPECT_TRUE(svg.layers.at("text").paths.empty());
  }
}

TEST_F(CutterProfileTest, DxfCutLayerIsOneClosedRedPolylineAtHalfTheKerfOutside) {
  SKIP_WITHOUT_POPPLER();
  const struct {
    double kerf;
    PatternUnits units;
    double scale;  // drawing units a millimetre
  } cases[] = {{0, PatternUnits::Metric, 1},
               {0.4, PatternUnits::Metric, 1},
               {1, PatternUnits::Inches, 1 / 25.4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kerf);
    info_.kerfMm = c.kerf;
    info_.units = c.units;
    const std::string path = Write(Bytes(PatternFormat::Dxf), "gore.dxf");
    const EzdxfRead dxf = ReadWithEzdxf(path);
    EXPECT_EQ(dxf.insUnits, c.units == PatternUnits::Inches ? 1 : 4);
    // Pure red (colour 1) at the thinnest weight; blue score, black engrave.
    const std::map<std::string, int> colours = {
        {"CUT", 1}, {"SEW", 5}, {"NOTCH", 5}, {"GRAIN", 7}, {"MARK", 7}};
    for (const auto& [layer, colour] : colours) {
      EXPECT_EQ(dxf.colour.at(layer), colour) << layer;
      EXPECT_EQ(dxf.weight.at(layer), 0) << layer;
      EXPECT_EQ(dxf.lineType.at(layer), "CONTINUOUS") << layer;
    }
    EXPECT_EQ(dxf.entities.at("CUT"), (std::vector<std::string>{"POLYLINE"}));
    EXPECT_EQ(dxf.openPolylines, 0);
    ASSERT_EQ(dxf.closedPolylines.at("CUT").size(), 1u);
    EXPECT_EQ(dxf.closedPolylines.count("CALIBRATION"), 0u);
    for (const char* layer : {"NOTCH", "GRAIN", "MARK"}) {
      for (const std::string& kind : dxf.entities.at(layer)) {
        EXPECT_EQ(kind, "LINE") << layer;
      }
    }
    for (const std::string& kind : dxf.entities.at("TEXT")) {
      EXPECT_EQ(kind, "TEXT");
    }
    ExpectOffset(OutlineEdges(dxf.closedPolylines.at("CUT")[0], 1 / c.scale),
                 OutlineEdges(pattern_.cutLine, 1), c.kerf / 2);
    // dxflib, the project's own reader, finds the same closed path.
    DxfContents read;
    ASSERT_TRUE(ReadDxf(path, read));
    int cutPaths = 0;
    for (const DxfPolyline& polyline : read.polylines) {
      cutPaths += polyline.layer == "CUT" && (polyline.flags & 1) == 1 ? 1 : 0;
    }
    EXPECT_EQ(cutPaths, 1);
    EXPECT_EQ(read.layerWeights.at("CUT"), 0);
  }
}

TEST_F(CutterProfileTest, CalibrationSquareIsAPathOfItsOwnBesideThePiece) {
  SKIP_WITHOUT_POPPLER();
  info_.kerfMm = 0.2;
  info_.calibrationSquare = true;
  // DXF: a closed square on its layer, 100 mm a side in the drawing's units,
  // clear of the cut path.
  for (const auto& [units, scale] :
       {std::pair{PatternUnits::Metric, 1.0}, std::pair{PatternUnits::Inches, 1 / 25.4}}) {
    info_.units = units;
    const EzdxfRead dxf = ReadWithEzdxf(Write(Bytes(PatternFormat::Dxf), "square.dxf"));
    EXPECT_EQ(dxf.colour.at("CALIBRATION"), 1);
    ASSERT_EQ(dxf.closedPolylines.at("CALIBRATION").size(), 1u);
    const std::vector<OutlineVertex>& square = dxf.closedPolylines.at("CALIBRATION")[0];
    ASSERT_EQ(square.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
      const OutlineVertex& a = square[i];
      const OutlineVertex& b = square[(i + 1) % 4];
      EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y) / scale, 100, 0.001);
      EXPECT_EQ(a.bulge, 0);
      EXPECT_LT(a.x / scale, pattern_.bounds.minX);
    }
    EXPECT_EQ(dxf.closedPolylines.at("CUT").size(), 1u);
  }
  // SVG: the same square on a layer of its own, red hairline; the sheet as
  // wide as the piece, the square and three margins.
  const QByteArray bytes = Bytes(PatternFormat::Svg);
  const SvgRead svg = ReadLayers(bytes);
  const SvgLayerRead& layer = svg.layers.at("calibration");
  EXPECT_EQ(layer.attributes.at("stroke"), "#ff0000");
  ASSERT_EQ(layer.paths.size(), 1u);
  bool closed = false;
  const std::vector<Edge> edges = SvgEdges(layer.paths[0], closed);
  EXPECT_TRUE(closed);
  ASSERT_EQ(edges.size(), 4u);
  for (const Edge& e : edges) {
    EXPECT_NEAR(Distance(e.from, e.to), 100, 0.001);
  }
  EXPECT_EQ(svg.layers.at("cut").paths.size(), 1u);
  const double width = std::stod(svg.width);
  EXPECT_NEAR(width, pattern_.bounds.maxX - pattern_.bounds.minX + 0.2 + 100 + 30, 0.01);

  // Inkscape opens the sheet at its size: at 25.4 dpi one pixel a millimetre.
  const std::string path = Write(bytes, "square.svg");
  const std::string png = path + ".png";
  RunTool("inkscape", {"--export-type=png", "--export-dpi=25.4",
                       QStringLiteral("--export-filename=") + QString::fromStdString(png),
                       QString::fromStdString(path)});
  const QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  EXPECT_NEAR(image.width(), width, 1);
  EXPECT_NEAR(image.height(), std::stod(svg.height), 1);
}

TEST_F(CutterProfileTest, PrintProfileKeepsItsLayersAndHasNoSquare) {
  info_.profile = PatternProfile::Print;
  info_.calibrationSquare = true;
  const SvgRead svg = ReadLayers(Bytes(PatternFormat::Svg));
  EXPECT_EQ(svg.order, (std::vector<std::string>{"cut", "sew", "marks", "text"}));
  EXPECT_EQ(PatternProfileNamed("cutter"), PatternProfile::Cutter);
  EXPECT_EQ(PatternProfileNamed("print"), PatternProfile::Print);
  EXPECT_FALSE(PatternProfileNamed("laser"));
}

}  // namespace
