/*
 * Reads PDF, DXF and SVG files back and turns what they hold into plain structs that tests can
 * compare. The PDF catalog is parsed from the raw bytes; words, page sizes and rasters come from
 * command-line tools run as child processes. Page measurements rasterise a window with RasterOf,
 * locate lines by their ink and turn pixels back into page mm through the raster's own origin and
 * scale. DXF arrives as dxflib callbacks and SVG as a stream of XML elements, and in both a reused
 * shape is drawn out at each place that uses it. Where a helper records a test failure it still
 * returns a value, so its caller runs on.
 */
#include "tests/pattern_files/file_readers.h"

#include <dl_creationadapter.h>
#include <dl_dxf.h>
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

namespace {

// Runs a program to its end within a minute; the test fails where it hangs.
struct ToolRun {
  // Stays false on a timeout and also where the program could not be started, as waitForFinished
  // gives false for both; out and err are then empty.
  bool finished = false;
  bool exited = false;  // normally, with status 0
  QByteArray out;
  QByteArray err;
};
ToolRun RunProgram(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  ToolRun run;
  if (!process.waitForFinished(60000)) {
    ADD_FAILURE() << program.toStdString() << " did not finish";
    process.kill();
    // Waits for the killed child to be gone before the QProcess is destroyed at the return.
    process.waitForFinished(5000);
    return run;
  }
  run.finished = true;
  // The exit code means something only after a normal exit, so both are checked.
  run.exited = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

}  // namespace

QByteArray RunTool(const QString& program, const QStringList& arguments) {
  const ToolRun run = RunProgram(program, arguments);
  // A run that did not finish has already been reported by RunProgram; this adds the bad exits.
  // The output is returned in either case.
  if (run.finished && !run.exited) {
    ADD_FAILURE() << program.toStdString() << " failed: " << run.err.toStdString();
  }
  return run.out;
}

// Leaves the exit status out of account: a program that complains and ends with an error is no
// test failure here, one that does not finish is.
QByteArray ToolErrors(const QString& program, const QStringList& arguments) {
  return RunProgram(program, arguments).err;
}

std::vector<PdfWord> PdfWords(const std::string& path, int page) {
  const QString out = QString::fromUtf8(
      RunTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l", QString::number(page),
                            QString::fromStdString(path), "-"}));
  // Groups 1 to 4 are the box in points, group 5 the text, which is kept as it stands in the
  // output, XML escapes included.
  static const QRegularExpression word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  constexpr double kMmPerPoint = 25.4 / 72;
  std::vector<PdfWord> words;
  for (auto it = word.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    words.push_back({m.captured(5).toStdString(), m.captured(1).toDouble() * kMmPerPoint,
                     m.captured(2).toDouble() * kMmPerPoint, m.captured(3).toDouble() * kMmPerPoint,
                     m.captured(4).toDouble() * kMmPerPoint});
  }
  return words;
}

PdfCatalog ReadPdfCatalog(const std::string& path) {
  PdfCatalog catalog;
  const std::string pdf = ReadFileBytes(path);
  // A PDF updated in place has one startxref per revision and the last one counts, hence the
  // search from the end. The 9 below is the keyword's length; strtoull skips the line break after
  // it.
  const std::size_t startKey = pdf.rfind("startxref");
  if (startKey == std::string::npos) {
    return catalog;
  }
  const std::size_t xref = std::strtoull(pdf.c_str() + startKey + 9, nullptr, 10);
  // The range is checked first because compare throws for a position past the end. A file whose
  // cross-reference is a stream instead of a table also stops here, with an empty catalog.
  if (xref >= pdf.size() || pdf.compare(xref, 4, "xref") != 0) {
    return catalog;
  }
  // One subsection from object 0: "xref", "0 count", then 20 bytes each.
  char* end = nullptr;
  const char* header = pdf.c_str() + xref + 4;
  const unsigned long long first = std::strtoull(header, &end, 10);
  const unsigned long long count = std::strtoull(end, &end, 10);
  const std::size_t entries = pdf.find('\n', static_cast<std::size_t>(end - pdf.c_str())) + 1;
  // The whole table has to lie within the file before it is cut into entries: 12 objects need 240
  // bytes from here.
  if (first != 0 || entries + count * 20 > pdf.size()) {
    return catalog;
  }
  // Offset 0 stands for an entry not in use; the lookup of the root object below relies on it.
  std::vector<std::size_t> offsets(count, 0);
  catalog.xrefSound = true;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string entry = pdf.substr(entries + i * 20, 20);
    // An entry is a 10-digit offset, a space, a 5-digit generation and a space, 17 characters, so
    // the type letter is at index 17: n in use, f free.
    if (entry[17] != 'n') {
      continue;
    }
    offsets[i] = std::strtoull(entry.c_str(), nullptr, 10);
    const std::string opening = std::to_string(i) + " 0 obj";
    // Entry 3 has to point exactly at the bytes "3 0 obj". One miss makes the result false for
    // good, whatever the later entries hold.
    catalog.xrefSound = catalog.xrefSound && pdf.compare(offsets[i], opening.size(), opening) == 0;
  }
  // Starts behind the table, so that a "/Root " in some earlier object is not taken for the
  // trailer's.
  const std::size_t root = pdf.find("/Root ", entries + count * 20);
  if (root == std::string::npos) {
    return catalog;
  }
  const std::size_t object = std::strtoull(pdf.c_str() + root + 6, nullptr, 10);
  // From here on a failure leaves the text empty while xrefSound keeps what the table's check
  // found.
  if (object >= count || offsets[object] == 0) {
    return catalog;
  }
  const std::size_t objectEnd = pdf.find("endobj", offsets[object]);
  if (objectEnd != std::string::npos) {
    catalog.text = pdf.substr(offsets[object], objectEnd - offsets[object]);
  }
  return catalog;
}

std::vector<std::pair<double, double>> PdfPageSizes(const std::string& path) {
  const QString out = QString::fromUtf8(
      RunTool("pdfinfo", {"-f", "1", "-l", "100000", QString::fromStdString(path)}));
  std::vector<std::pair<double, double>> sizes;
  // The page number is required, so what matches is the line given for each page of a range, not a
  // single "Page size:" line. The order of the output is the order of the pages.
  static const QRegularExpression line(R"(Page\s+\d+\s+size:\s+([0-9.]+) x ([0-9.]+) pts)");
  for (auto it = line.globalMatch(out); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
  }
  return sizes;
}

Raster RasterOf(const std::string& path, int page, int dpi, double leftMm, double topMm,
                double widthMm, double heightMm) {
  Raster raster;
  // There are 25.4 mm to the inch, so 254 dpi gives 10 px per mm and 2540 dpi gives 100.
  raster.pxPerMm = dpi / 25.4;
  QStringList args = {"-r", QString::number(dpi),  "-f",   QString::number(page),
                      "-l", QString::number(page), "-gray"};
  if (widthMm > 0) {
    // The tool takes whole pixels, so the window's corner is rounded down and leftMm and topMm are
    // set from the rounded one. At 10 px per mm a left of 17.96 mm becomes pixel 179 and leftMm
    // 17.9; adding the asked 17.96 to a pixel result instead would shift it by 0.06 mm.
    const int x = static_cast<int>(std::floor(leftMm * raster.pxPerMm));
    const int y = static_cast<int>(std::floor(topMm * raster.pxPerMm));
    args << "-x" << QString::number(x) << "-y" << QString::number(y) << "-W"
         << QString::number(static_cast<int>(widthMm * raster.pxPerMm)) << "-H"
         << QString::number(static_cast<int>(heightMm * raster.pxPerMm));
    raster.leftMm = x / raster.pxPerMm;
    raster.topMm = y / raster.pxPerMm;
  }
  args << QString::fromStdString(path);
  const QByteArray pgm = RunTool("pdftoppm", args);
  // Binary PGM: "P5", width, height, maximum, one whitespace, the bytes.
  std::istringstream in(pgm.toStdString());
  std::string magic;
  int maximum = 0;
  in >> magic >> raster.width >> raster.height >> maximum;
  // Takes exactly one character. Skipping whitespace here could swallow first pixels whose values
  // happen to be those of a space or a line break.
  in.get();
  // A maximum of 255 means one byte per pixel, which the read below depends on. On failure the
  // raster is empty, with width and height 0.
  if (magic != "P5" || maximum != 255) {
    ADD_FAILURE() << "pdftoppm gave no grey raster";
    return {};
  }
  raster.pixels.resize(static_cast<std::size_t>(raster.width) * raster.height);
  in.read(reinterpret_cast<char*>(raster.pixels.data()),
          static_cast<std::streamsize>(raster.pixels.size()));
  return raster;
}

// The darkness-weighted centre of a line crossing the window [from, to) of
// one raster row (horizontal = true) or column, in pixels.
double LineCentre(const Raster& r, bool alongRow, int fixed, int from, int to) {
  double sum = 0;
  double weighted = 0;
  // Raster::At does not check its indices, so the window and the fixed row or column have to lie
  // inside the raster.
  for (int i = from; i < to; ++i) {
    const int ink = 255 - (alongRow ? r.At(i, fixed) : r.At(fixed, i));
    sum += ink;
    // Pixel i covers i to i + 1, so its ink counts at i + 0.5. Ink 50 in pixel 4 and 150 in pixel
    // 5 gives (225 + 825) / 200 = 5.25, finer than a pixel.
    weighted += ink * (i + 0.5);
  }
  EXPECT_GT(sum, 0) << "no line at " << fixed;
  return sum > 0 ? weighted / sum : 0;
}

ScaleSquares MeasureScaleSquares(const std::string& pdf, int page) {
  ScaleSquares squares;
  const Raster r = RasterOf(pdf, page, 254);  // 10 px per mm
  // The inner square's top side: the first row with a dark run 100 mm long
  // (its line width adds a little).
  int top = -1;
  int left = 0;
  for (int y = 0; y < r.height && top < 0; ++y) {
    int run = 0;
    for (int x = 0; x < r.width; ++x) {
      run = r.At(x, y) < 128 ? run + 1 : 0;
      // The run must also end here. The outer square's side is about 1016 px long and passes
      // through 1000 to 1004 with a dark pixel still following, so it is not taken for the inner
      // one.
      if (run >= 1000 && run <= 1004 && (x + 1 == r.width || r.At(x + 1, y) >= 128)) {
        top = y;
        // The run's first pixel: 1002 dark pixels ending at x = 1301 start at 300.
        left = x - run + 1;
        break;
      }
    }
  }
  if (top < 0) {
    return squares;
  }
  squares.found = true;
  // Halfway along the sides, the row and the column cross them well away from the corners.
  const int midY = top + 500;
  const int midX = left + 500;
  // The inner sides lie 8 px inside the outer ones: windows of +-3 px around
  // each keep them apart.
  squares.innerWidthMm = (LineCentre(r, true, midY, left + 998, left + 1005) -
                          LineCentre(r, true, midY, left - 2, left + 5)) /
                         10;
  squares.innerHeightMm = (LineCentre(r, false, midX, top + 998, top + 1005) -
                           LineCentre(r, false, midX, top - 2, top + 5)) /
                          10;
  // The same windows moved 8 px outwards on each side, so 1016 px, or 101.6 mm, is what the
  // spacing leads to.
  squares.outerWidthMm = (LineCentre(r, true, midY, left + 1006, left + 1013) -
                          LineCentre(r, true, midY, left - 10, left - 3)) /
                         10;
  return squares;
}

// A registration cross's centre on a page, in mm, from a 100 px/mm raster of
// its neighbourhood: the arms' centres between 60 % and 90 % of their length
// from the middle, clear of the circle around it.
std::pair<double, double> CrossCentre(const std::string& path, int page, double xMm, double yMm) {
  // The window is 12 mm square, 1200 px, with the expected centre in its middle. The 6 mm on each
  // side must exceed 0.9 of the arm, or the sampled rows and columns fall off the raster.
  const Raster r = RasterOf(path, page, 2540, xMm - 6, yMm - 6, 12, 12);
  const double px = r.pxPerMm;
  const int cx = static_cast<int>((xMm - r.leftMm) * px);
  const int cy = static_cast<int>((yMm - r.topMm) * px);
  double x = 0;
  double y = 0;
  int n = 0;
  for (int d = static_cast<int>(0.6 * kCrossArmMm * px);
       d < static_cast<int>(0.9 * kCrossArmMm * px); d += 10) {
    // A row above the centre crosses the upright arm and gives x; a column left of it crosses the
    // level arm and gives y. The line may be up to 1 mm, 100 px, from its expected place.
    x += LineCentre(r, true, cy - d, cx - 100, cx + 100);
    y += LineCentre(r, false, cx - d, cy - 100, cy + 100);
    ++n;
  }
  return {r.leftMm + x / n / px, r.topMm + y / n / px};
}

int CheckSharedCrosses(const std::string& pdf, const PatternTiling& tiling, const std::string& a,
                       const std::string& b) {
  int pageA = -1;
  int pageB = -1;
  // Tile i is printed on page i + 1. The last tile with a matching label wins.
  for (std::size_t i = 0; i < tiling.tiles.size(); ++i) {
    if (tiling.tiles[i].label == a) {
      pageA = static_cast<int>(i);
    }
    if (tiling.tiles[i].label == b) {
      pageB = static_cast<int>(i);
    }
  }
  if (pageA < 0 || pageB < 0) {
    ADD_FAILURE() << "no tile " << (pageA < 0 ? a : b);
    return 0;
  }
  const PatternTile& ta = tiling.tiles[static_cast<std::size_t>(pageA)];
  const PatternTile& tb = tiling.tiles[static_cast<std::size_t>(pageB)];
  int shared = 0;
  for (const PatternPoint& p : ta.crosses) {
    bool onB = false;
    for (const PatternPoint& q : tb.crosses) {
      // Compared exactly: a cross counts as shared only where both tiles hold the very same
      // coordinates, without any rounding between them.
      onB = onB || (q.x == p.x && q.y == p.y);
    }
    if (!onB) {
      continue;
    }
    ++shared;
    // The pattern's y grows upwards and the page's downwards, so a cross 30 mm below the tile's
    // top lies 30 mm below the top margin.
    const double ax = kPageMarginMm + p.x - ta.left;
    const double ay = kPageMarginMm + ta.top - p.y;
    const auto onA = CrossCentre(pdf, pageA + 1, ax, ay);
    const auto onBPage =
        CrossCentre(pdf, pageB + 1, kPageMarginMm + p.x - tb.left, kPageMarginMm + tb.top - p.y);
    EXPECT_NEAR(onA.first, ax, 0.02) << a;
    EXPECT_NEAR(onA.second, ay, 0.02) << a;
    // p.x drops out of the difference of the two page positions, which leaves the distance between
    // the tiles' left edges.
    EXPECT_NEAR(onA.first - onBPage.first, tb.left - ta.left, 0.01) << a << " " << b;
    EXPECT_NEAR(onA.second - onBPage.second, ta.top - tb.top, 0.01) << a << " " << b;
  }
  return shared;
}

namespace {

// Gives the page number counted from 1, so 0 is free to mean that no such tile was found. Tiles
// that hold no pattern are passed over.
int PageOf(const PatternTiling& tiling, const std::string& label) {
  for (std::size_t i = 0; i < tiling.tiles.size(); ++i) {
    if (tiling.tiles[i].holdsPattern && tiling.tiles[i].label == label) {
      return static_cast<int>(i) + 1;
    }
  }
  ADD_FAILURE() << "no tile " << label;
  return 0;
}

// Where, along a raster row (or column) from `from` on, the shading first
// reaches half its darkness: the band's edge, in pixels, between pixels.
double ShadeEdge(const Raster& r, bool alongRow, int fixed, int from, int to) {
  const auto at = [&](int i) { return alongRow ? r.At(i, fixed) : r.At(fixed, i); };
  // The window's last pixel sets the shade's darkness, so the window has to end inside the band.
  const int shade = at(to - 1);
  const double half = (255 + shade) / 2.0;
  for (int i = from + 1; i < to; ++i) {
    if (at(i) <= half && at(i - 1) > half) {
      // Interpolates between the centres of pixels i - 1 and i. With a shade of 205 half is 230;
      // values 255 and 205 at pixels 19 and 20 give 19.5 + 25 / 50 = 20. The divisor is above 0
      // because the two values lie on different sides of half.
      return i - 0.5 + (at(i - 1) - half) / (at(i - 1) - at(i));
    }
  }
  ADD_FAILURE() << "no shaded band at " << fixed;
  return 0;
}

}  // namespace

Taped TapeByWhatIsPrinted(const std::string& pdf, const PatternTiling& tiling,
                          const std::string& over, const std::string& under) {
  Taped taped;
  const int overPage = PageOf(tiling, over);
  const int underPage = PageOf(tiling, under);
  if (overPage == 0 || underPage == 0) {
    return taped;
  }
  const PatternTile& top = tiling.tiles[static_cast<std::size_t>(overPage - 1)];
  const PatternTile& bottom = tiling.tiles[static_cast<std::size_t>(underPage - 1)];
  // Side by side, the trim line is read at the left margin of the page on top and the band at the
  // right of the one below it; otherwise at the top margin and towards the bottom.
  const bool sideBySide = top.leftOf == under;
  if (!sideBySide && top.above != under) {
    ADD_FAILURE() << over << " does not lie over " << under;
    return taped;
  }
  const double w = tiling.printableWidthMm;
  const double h = tiling.printableHeightMm;
  // Across the shared edge, a fifth of the way along it, on the dash-dot
  // trim line's dash there: the first of the 10 mm along it that is inked.
  double along = kPageMarginMm + 0.2 * (sideBySide ? h : w);
  for (const double step : {0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0}) {
    const Raster probe =
        sideBySide ? RasterOf(pdf, overPage, 254, kPageMarginMm - 2, along + step, 5, 0.1)
                   : RasterOf(pdf, overPage, 254, along + step, kPageMarginMm - 2, 0.1, 5);
    // Where none of the ten steps meets ink, along keeps its first value.
    if (*std::min_element(probe.pixels.begin(), probe.pixels.end()) < 128) {
      along += step;
      break;
    }
  }
  const Raster trim = sideBySide ? RasterOf(pdf, overPage, 254, kPageMarginMm - 2, along, 5, 1)
                                 : RasterOf(pdf, overPage, 254, along, kPageMarginMm - 2, 1, 5);
  const double trimMm =
      (sideBySide ? trim.leftMm : trim.topMm) +
      LineCentre(trim, sideBySide, 0, 0, sideBySide ? trim.width : trim.height) / trim.pxPerMm;
  // The window starts 2 mm before the band's expected edge and is 6 mm long, so it ends 4 mm into
  // the band, where ShadeEdge takes its shade.
  const double bandFrom = kPageMarginMm + (sideBySide ? w : h) - kTileOverlapMm - 2;
  const Raster band = sideBySide ? RasterOf(pdf, underPage, 254, bandFrom, along, 6, 1)
                                 : RasterOf(pdf, underPage, 254, along, bandFrom, 1, 6);
  const double bandMm =
      (sideBySide ? band.leftMm : band.topMm) +
      ShadeEdge(band, sideBySide, 0, 0, sideBySide ? band.width : band.height) / band.pxPerMm;
  // The crosses both pages hold, measured on each.
  std::vector<std::pair<std::pair<double, double>, std::pair<double, double>>> pairs;
  for (const PatternPoint& p : top.crosses) {
    for (const PatternPoint& q : bottom.crosses) {
      if (p.x == q.x && p.y == q.y) {
        pairs.push_back({CrossCentre(pdf, overPage, kPageMarginMm + p.x - top.left,
                                     kPageMarginMm + top.top - p.y),
                         CrossCentre(pdf, underPage, kPageMarginMm + p.x - bottom.left,
                                     kPageMarginMm + bottom.top - p.y)});
      }
    }
  }
  if (pairs.empty()) {
    ADD_FAILURE() << over << " and " << under << " share no cross";
    return taped;
  }
  // Across the edge the trim line meets the band's edge; along it the
  // crosses' mean offset.
  double slide = 0;
  for (const auto& [a, b] : pairs) {
    slide += sideBySide ? b.second - a.second : b.first - a.first;
  }
  slide /= static_cast<double>(pairs.size());
  // A trim line at 10 mm and a band edge at 190 mm give 180: what is at 10 on the upper page lands
  // at 190 on the lower. The other direction takes the crosses' mean offset.
  taped.dx = sideBySide ? bandMm - trimMm : slide;
  taped.dy = sideBySide ? slide : bandMm - trimMm;
  for (const auto& [a, b] : pairs) {
    // The slide has already taken out the mean offset along the edge. What is left is the crosses'
    // scatter along it and any disagreement across it between them and the trim line and band.
    taped.crossesApart = std::max(taped.crossesApart, std::hypot(a.first + taped.dx - b.first,
                                                                 a.second + taped.dy - b.second));
  }
  taped.found = true;
  return taped;
}

namespace {

// Takes dxflib's callbacks in the file's order. While a block is open, Into() sends polylines and
// lines to a store under the block's name; addInsert later copies them from there into the
// contents. A block therefore has to be read before its inserts.
class DxfCollector : public DL_CreationAdapter {
 public:
  explicit DxfCollector(DxfContents& contents) : contents_(contents) {}

  void setVariableInt(const std::string& key, int value, int) override {
    contents_.intVariables[key] = value;
  }
  void addLayer(const DL_LayerData& data) override {
    contents_.layerColours[data.name] = attributes.getColor();
    contents_.layerLineTypes[data.name] = attributes.getLinetype();
    contents_.layerWeights[data.name] = attributes.getWidth();
  }
  // dxflib hands over a line type's dashes as it reads them, the line type
  // itself at the end of its record.
  void addLinetype(const DL_LinetypeData& data) override {
    contents_.lineTypeDashes[data.name] = std::move(dashes_);
    // A moved-from vector is valid but its content is unspecified; clearing it makes sure the next
    // line type starts with no dashes.
    dashes_.clear();
    contents_.lineTypeLengths[data.name] = data.patternLength;
  }
  void addLinetypeDash(double length) override { dashes_.push_back(length); }
  void addPolyline(const DL_PolylineData& data) override {
    DxfPolyline polyline;
    polyline.layer = Layer();
    polyline.flags = data.flags;
    // Added without vertices; addVertex appends to the last polyline of the same target, so the
    // two calls must follow each other in this order.
    Into().polylines.push_back(polyline);
  }
  void addVertex(const DL_VertexData& data) override {
    if (Into().polylines.empty()) {
      ADD_FAILURE() << "a vertex outside a polyline";
      return;
    }
    Into().polylines.back().vertices.push_back({data.x, data.y, data.bulge});
  }
  void addLine(const DL_LineData& data) override {
    // Both lists grow together, here and in addInsert, so the same index in each means the same
    // line.
    Into().lineLayers.push_back(Layer());
    Into().lines.push_back({Layer(), data.x1, data.y1, data.x2, data.y2});
  }
  // A block's entities are kept apart and drawn where it is inserted: turned
  // by the insert's angle about the block's origin and moved to its point,
  // as a CAD program draws them.
  void addBlock(const DL_BlockData& data) override { block_ = data.name; }
  void endBlock() override { block_.clear(); }
  void addInsert(const DL_InsertData& data) override {
    ++contents_.inserts;
    const auto found = blocks_.find(data.name);
    if (found == blocks_.end()) {
      ADD_FAILURE() << "an insert of the unknown block " << data.name;
      return;
    }
    const double a = data.angle * std::acos(-1.0) / 180;
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Copied by value, so the stored block stays as read and can be inserted again elsewhere.
    for (DxfPolyline polyline : found->second.polylines) {
      for (OutlineVertex& v : polyline.vertices) {
        // Scaled first, then turned, then moved: at 90 degrees, scale 1 and insert point (10, 5)
        // the vertex (2, 0) lands on (10, 7). The bulge stays, as a turn changes neither an arc's
        // angle nor its sense.
        const double x = v.x * data.sx;
        const double y = v.y * data.sy;
        v.x = data.ipx + c * x - s * y;
        v.y = data.ipy + s * x + c * y;
      }
      contents_.polylines.push_back(polyline);
    }
    for (const std::string& layer : found->second.lineLayers) {
      contents_.lineLayers.push_back(layer);
    }
    for (DxfLine line : found->second.lines) {
      for (auto [x, y] : {std::pair{&line.x1, &line.y1}, std::pair{&line.x2, &line.y2}}) {
        // Both coordinates are saved before either is written, since x and y point into the line
        // itself and the new y needs the old x.
        const double px = *x * data.sx;
        const double py = *y * data.sy;
        *x = data.ipx + c * px - s * py;
        *y = data.ipy + s * px + c * py;
      }
      contents_.lines.push_back(line);
    }
  }
  void addText(const DL_TextData& data) override {
    // Goes to the contents directly, inside a block too, so an insert neither moves nor repeats a
    // text.
    contents_.texts.push_back({Layer(), data.text});
  }

 private:
  // Not a plain getter: each call for an entity with no layer name adds one to the count.
  std::string Layer() {
    const std::string layer = attributes.getLayer();
    if (layer.empty()) {
      ++contents_.entitiesWithoutLayer;
    }
    return layer;
  }
  DxfContents& Into() { return block_.empty() ? contents_ : blocks_[block_]; }

  // Not owned; it has to outlive the collector.
  DxfContents& contents_;
  std::vector<double> dashes_;
  std::string block_;  // the block being read, or none
  std::map<std::string, DxfContents> blocks_;
};

}  // namespace

// Adds to what the contents already hold, so pass a fresh object for each file.
bool ReadDxf(const std::string& path, DxfContents& contents) {
  DxfCollector collector(contents);
  DL_Dxf dxf;
  return dxf.in(path, &collector);
}

namespace {

// Path data of moves, lines and circular arcs under "translate(x y)
// rotate(a)", as a <use> places it: each point turned by a degrees and
// moved, an arc's radii and flags as they are (a turn keeps its sense).
std::string TransformedPathData(const std::string& d, const std::string& transform) {
  // translate(tx ty) rotate(degrees), its numbers read in any locale.
  double numbers[3] = {0, 0, 0};
  const char* at = transform.c_str();
  const char* end = at + transform.size();
  // Skips to the next digit or minus sign, so "translate(12.5 -3) rotate(90)" yields 12.5, -3 and
  // 90. A number that is absent stays 0, which means no move or no turn.
  for (double& n : numbers) {
    while (at < end && !(std::isdigit(static_cast<unsigned char>(*at)) || *at == '-')) {
      ++at;
    }
    at = std::from_chars(at, end, n).ptr;
  }
  const auto [tx, ty, degrees] = numbers;
  const double a = degrees * std::acos(-1.0) / 180;
  const double c = std::cos(a);
  const double s = std::sin(a);
  std::string out;
  const auto add = [&](double v) {
    char buffer[64];
    out += ' ';
    // to_chars writes the shortest form that reads back as the same double, with a point in any
    // locale, so no precision is lost.
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
  };
  const auto point = [&](double x, double y) {
    add(tx + c * x - s * y);
    add(ty + s * x + c * y);
  };
  for (const PathCommand& command : ParsePathData(d)) {
    out += out.empty() ? "" : " ";
    out += command.letter;
    const std::vector<double>& n = command.numbers;
    if (command.letter == 'A') {
      // An arc has seven numbers: two radii, the axis rotation, two flags and the end point. The
      // rotation grows by the turn and the end point is transformed. One letter may carry several
      // arcs, hence the steps of seven.
      for (std::size_t i = 0; i + 7 <= n.size(); i += 7) {
        add(n[i]);
        add(n[i + 1]);
        add(n[i + 2] + degrees);
        add(n[i + 3]);
        add(n[i + 4]);
        point(n[i + 5], n[i + 6]);
      }
    } else {
      // Takes the numbers as absolute x y pairs, so the data must not use relative commands or
      // ones with a single coordinate. A closing Z has no numbers and passes through as its
      // letter.
      for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
        point(n[i], n[i + 1]);
      }
    }
  }
  return out;
}

}  // namespace

SvgContents ReadSvg(const std::string& path) {
  SvgContents svg;
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) {
    ADD_FAILURE() << "cannot open " << path;
    return svg;
  }
  QXmlStreamReader xml(&file);
  const QString inkscape = "http://www.inkscape.org/namespaces/inkscape";
  // A stack of the open groups' ids; the innermost one is taken as the layer of a path or text.
  std::vector<std::string> groups;
  std::map<std::string, std::string> defined;  // the data of each path in <defs>, by id
  bool inDefs = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      const auto a = xml.attributes();
      const QStringView name = xml.name();
      if (name == QLatin1String("svg")) {
        svg.width = a.value("width").toString().toStdString();
        svg.height = a.value("height").toString().toStdString();
        svg.viewBox = a.value("viewBox").toString().toStdString();
      } else if (name == QLatin1String("g")) {
        const std::string id = a.value("id").toString().toStdString();
        groups.push_back(id);
        svg.layerIds.push_back(id);
        // Looked up by namespace URI, so the prefix the file binds to it does not matter.
        svg.layerModes[id] = a.value(inkscape, "groupmode").toString().toStdString();
        svg.layerLabels[id] = a.value(inkscape, "label").toString().toStdString();
      } else if (name == QLatin1String("defs")) {
        inDefs = true;
      } else if (name == QLatin1String("path") && inDefs) {
        // Only remembered: a path in the definitions is not drawn until it is used, and it has to
        // come before its first use, as the file is read in one pass.
        defined[a.value("id").toString().toStdString()] = a.value("d").toString().toStdString();
      } else if (name == QLatin1String("path")) {
        svg.paths.push_back(
            {groups.empty() ? "" : groups.back(), a.value("d").toString().toStdString()});
      } else if (name == QLatin1String("use")) {
        ++svg.uses;
        const std::string href =
            a.value("http://www.w3.org/1999/xlink", "href").toString().toStdString();
        const auto found = href.starts_with('#') ? defined.find(href.substr(1)) : defined.end();
        if (found == defined.end()) {
          ADD_FAILURE() << "a <use> of " << href << ", which no <defs> holds";
          continue;
        }
        svg.paths.push_back(
            {groups.empty() ? "" : groups.back(),
             TransformedPathData(found->second, a.value("transform").toString().toStdString())});
      } else if (name == QLatin1String("text")) {
        svg.textLayers.push_back(groups.empty() ? "" : groups.back());
        SvgText text;
        text.x = a.value("x").toDouble();
        text.y = a.value("y").toDouble();
        text.anchored = !a.value("text-anchor").isEmpty() || !a.value("transform").isEmpty();
        // Moves the reader on to the text's end element. By default Qt raises an error on a child
        // element in here, which ends the loop and leaves wellFormed false.
        text.text = xml.readElementText().toStdString();
        svg.texts.push_back(text);
      }
    } else if (xml.isEndElement() && xml.name() == QLatin1String("g") && !groups.empty()) {
      groups.pop_back();
    } else if (xml.isEndElement() && xml.name() == QLatin1String("defs")) {
      inDefs = false;
    }
  }
  // atEnd is also true after an error, so a malformed file ends the loop early and what was read
  // up to there is still returned.
  svg.wellFormed = !xml.hasError();
  if (xml.hasError()) {
    ADD_FAILURE() << xml.errorString().toStdString();
  }
  return svg;
}

std::vector<PathCommand> ParsePathData(const std::string& d) {
  std::vector<PathCommand> commands;
  std::size_t i = 0;
  while (i < d.size()) {
    const char c = d[i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      // Numbers collect under the last letter, so "M10 20L30,5 40,6" gives M with two numbers and
      // L with four. The e of an exponent does not get here, as from_chars takes it along with its
      // number.
      commands.push_back({c, {}});
      ++i;
    } else if (c == ' ' || c == ',') {
      ++i;
    } else {
      // SVG's numbers have a point whatever the locale: no strtod.
      double v = 0;
      const auto [end, error] = std::from_chars(d.data() + i, d.data() + d.size(), v);
      // A number ahead of the first letter has no command to belong to. Separators other than a
      // space or comma, such as a line break, end up here as well; the commands read so far are
      // returned.
      if (error != std::errc() || commands.empty()) {
        ADD_FAILURE() << "bad path data at " << i;
        return commands;
      }
      commands.back().numbers.push_back(v);
      i = static_cast<std::size_t>(end - d.data());
    }
  }
  return commands;
}

std::string ReadFileBytes(const std::string& path) {
  // Binary mode keeps Windows from translating line ends, which would shift the byte offsets
  // ReadPdfCatalog follows. A file that cannot be opened gives an empty string and no test
  // failure.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
