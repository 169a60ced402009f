#pragma once

// Real readers for the three formats, for the tests: dxflib's own reader,
// QXmlStreamReader, and poppler's command-line tools.
#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

#include "pattern/pattern.h"

// A test that reads a file back with poppler's tools or python3 skips where
// they cannot run: a Windows build's tests under Wine cannot start and wait
// for a Linux program. scripts/test-windows compares the Windows files with
// the Linux build's instead.
#ifdef _WIN32
#define SKIP_WITHOUT_POPPLER() \
  GTEST_SKIP() << "poppler's tools and python3 (Linux programs) cannot be run from a Windows test"
#else
#define SKIP_WITHOUT_POPPLER() static_cast<void>(0)
#endif

// Runs a program and gives its standard output; fails the test on a bad exit.
QByteArray RunTool(const QString& program, const QStringList& arguments);

// What a program writes on standard error (a reader's warnings).
QByteArray ToolErrors(const QString& program, const QStringList& arguments);

// A PDF's document catalog, found as a reader finds it: startxref, the
// cross-reference table, the trailer's /Root and that object's offset.
// xrefSound: every entry in use points at its own object.
struct PdfCatalog {
  std::string text;  // from "N 0 obj" to "endobj"; empty where not found
  bool xrefSound = false;
};
PdfCatalog ReadPdfCatalog(const std::string& path);

// The words poppler finds on a page, each with its box in mm from the
// page's top-left corner (pdftotext -bbox).
struct PdfWord {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
};
std::vector<PdfWord> PdfWords(const std::string& path, int page);

// Page sizes in points, one per page, from pdfinfo.
std::vector<std::pair<double, double>> PdfPageSizes(const std::string& path);

// A grey raster of (part of) a page from pdftoppm: 0 black, 255 white.
struct Raster {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
  double pxPerMm = 0;
  // Where the raster's pixel (0, 0) sits on the page, in mm.
  double leftMm = 0;
  double topMm = 0;
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};
// page counts from 1; the window is in mm; an empty window is the whole page.
Raster RasterOf(const std::string& path, int page, int dpi, double leftMm = 0, double topMm = 0,
                double widthMm = 0, double heightMm = 0);

// The darkness-weighted centre, in pixels, of a line crossing the window
// [from, to) of one raster row (alongRow) or column.
double LineCentre(const Raster& r, bool alongRow, int fixed, int from, int to);

// Page 1's scale check measured from a 10 px/mm raster: the inner square's
// sides and the outer square's width, between the lines' centres.
struct ScaleSquares {
  bool found = false;
  double innerWidthMm = 0;
  double innerHeightMm = 0;
  double outerWidthMm = 0;
};
ScaleSquares MeasureScaleSquares(const std::string& pdf, int page);

// A registration cross's centre on a page, in mm, from a 100 px/mm raster
// around where it should be.
std::pair<double, double> CrossCentre(const std::string& pdf, int page, double xMm, double yMm);

// Measures every registration cross that tiles a and b (labels) share on
// both pages: each where its tile puts it (+-0.02 mm), the two a tile step
// apart (+-0.01 mm). Returns how many they share.
int CheckSharedCrosses(const std::string& pdf, const PatternTiling& tiling, const std::string& a,
                       const std::string& b);

// Two neighbouring pages taped by what they print: the upper page `over`
// trimmed on its solid trim line, its edge laid on the shaded band's edge
// of `under`, slid along it until the crosses they share lie on each other.
// Measured from 10 px/mm rasters. Gives where a point of `over`'s page lands
// on `under`'s page: add (dx, dy); crossesApart is how far the crosses then
// still lie from each other at most.
struct Taped {
  bool found = false;
  double dx = 0;
  double dy = 0;
  double crossesApart = 0;
};
Taped TapeByWhatIsPrinted(const std::string& pdf, const PatternTiling& tiling,
                          const std::string& over, const std::string& under);

struct DxfPolyline {
  std::string layer;
  int flags = 0;
  std::vector<OutlineVertex> vertices;
};
struct DxfText {
  std::string layer;
  std::string text;
};
struct DxfLine {
  std::string layer;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
struct DxfContents {
  std::map<std::string, int> intVariables;  // $INSUNITS, $MEASUREMENT...
  std::map<std::string, int> layerColours;
  std::map<std::string, std::string> layerLineTypes;
  std::map<std::string, int> layerWeights;  // hundredths of a mm; -1 where none
  // Each line type of the LTYPE table: its dashes (gaps negative) and the
  // pattern's length.
  std::map<std::string, std::vector<double>> lineTypeDashes;
  std::map<std::string, double> lineTypeLengths;
  std::vector<DxfPolyline> polylines;
  std::vector<std::string> lineLayers;
  std::vector<DxfLine> lines;
  std::vector<DxfText> texts;
  int entitiesWithoutLayer = 0;
  int inserts = 0;  // the block inserts, each drawn into the polylines and lines above
};
// Reads through dxflib; false when dxflib cannot read the file.
bool ReadDxf(const std::string& path, DxfContents& contents);

struct SvgPath {
  std::string layer;  // the id of the enclosing <g>
  std::string d;
};
struct SvgText {
  double x = 0;
  double y = 0;
  bool anchored = false;  // centred or turned: a label on the pattern
  std::string text;
};
struct SvgContents {
  std::string width;
  std::string height;
  std::string viewBox;
  std::vector<std::string> layerIds;
  std::map<std::string, std::string> layerModes;   // id -> inkscape:groupmode
  std::map<std::string, std::string> layerLabels;  // id -> inkscape:label
  std::vector<SvgPath> paths;
  std::vector<std::string> textLayers;  // the layer of each <text>
  std::vector<SvgText> texts;
  int uses = 0;  // the <use>s, each drawn into the paths above
  bool wellFormed = false;
};
SvgContents ReadSvg(const std::string& path);

// One command of a path's data: its letter and its numbers.
struct PathCommand {
  char letter = 0;
  std::vector<double> numbers;
};
std::vector<PathCommand> ParsePathData(const std::string& d);

std::string ReadFileBytes(const std::string& path);
