// velgora-cli layout: its line, its JSON, and the marker and the map it
// writes, read back by real readers.
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "pattern/pattern.h"
#include "tests/pattern_files/file_readers.h"
#include "tests/support/design_inputs.h"
#include "tests/tools/run_tool.h"

namespace {

// The hemisphere worked by hand in the geometry's tests: diameter 100 cm,
// height 50, no overhang, 8 panels, no allowances.
const std::vector<std::string> kHemisphere = {"--locale",        "C",  "--diameter",       "100",
                                              "--height",        "50", "--overhang",       "0",
                                              "--panels",        "8",  "--points",         "2000",
                                              "--precision",     "3",  "--seam-allowance", "0",
                                              "--hem-allowance", "0",  "--vent-allowance", "0"};

// One entry of the JSON's placements, turned from centimetres into millimetres, the unit of the
// pattern's outlines. The pair says where on the roll the pattern's origin (x = 0, y = 0) comes to
// lie; the cut line is then reached through FirstCutVertex.
struct Placement {
  double along = 0;  // mm
  double across = 0;
  bool turned = false;
};

// Runs the layout command on the hemisphere and checks its files against a pattern built directly
// from the library. That pattern is shared by the suite, since the tests just read it; the folder
// is new for each test, so Entries sees what one test's runs left behind.
class LayoutCliTest : public testing::Test {
 protected:
  // The design here has to stay the one kHemisphere types on the command line. If one changes
  // without the other, FirstCutVertex works from a different gore and the file comparisons fail
  // although the command is right.
  static void SetUpTestSuite() {
    DesignInputs in;
    in.diameter = 100;
    in.height = 50;
    in.overhang = 0;
    in.panels = 8;
    in.points = 2000;
    in.precision = "3";
    DesignRecord record;
    GenerateDesign(record, in);
    pattern_ = new GorePattern(BuildPattern(record, PatternOptions{0, 0, 0, 0}));
  }
  static void TearDownTestSuite() { delete pattern_; }

  // Joins the names without creating anything, so a name with a folder in it, such as
  // missing/layout.svg, gives a path whose folder does not exist.
  std::string PathOf(const std::string& name) const {
    return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
  }
  // Hidden entries are listed too, so that a temporary file whose name starts with a dot counts as
  // left behind.
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Puts the caller's options after the hemisphere's. The C locale comes with kHemisphere, which
  // is why the expected texts can hold a decimal point.
  static ToolResult Layout(std::vector<std::string> more) {
    std::vector<std::string> args = {"layout"};
    args.insert(args.end(), kHemisphere.begin(), kHemisphere.end());
    args.insert(args.end(), more.begin(), more.end());
    return RunTool(args);
  }
  // A function that returns a value cannot use ASSERT, so a parse error is noted here and the
  // caller goes on with an empty object. Its lookups then give zeros and empty arrays, and further
  // failures follow from that first one.
  static QJsonObject Json(const ToolResult& r) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
    return doc.object();
  }
  // Keeps the order of the array, by which the tests match placements with the paths and polylines
  // of the files. A missing key would read as 0 or false without an error here; the keys have a
  // test of their own.
  static std::vector<Placement> PlacementsOf(const QJsonObject& json) {
    std::vector<Placement> out;
    for (const QJsonValue& v : json["placements"].toArray()) {
      const QJsonObject p = v.toObject();
      out.push_back(
          {p["along_cm"].toDouble() * 10, p["across_cm"].toDouble() * 10, p["turned"].toBool()});
    }
    return out;
  }
  // Where a piece along the grain puts the cut line's first vertex: the
  // pattern's y along the roll, its x across it, both reversed when turned.
  static std::pair<double, double> FirstCutVertex(const Placement& p) {
    // With the piece at along 500, across 300 and a first vertex at x 20, y 5, the point is (505,
    // 280), or (495, 320) when turned: a half turn changes the sign of both offsets.
    const OutlineVertex& v = pattern_->cutLine.front();
    return p.turned ? std::pair{p.along - v.y, p.across + v.x}
                    : std::pair{p.along + v.y, p.across - v.x};
  }

  // A pointer, because the pattern can be built only once SetUpTestSuite runs; the tests and
  // FirstCutVertex may use it from then until TearDownTestSuite.
  static GorePattern* pattern_;
  QTemporaryDir dir_;
};
GorePattern* LayoutCliTest::pattern_ = nullptr;

// The figures hang together: the hemisphere's 2 pi 50² = 15708 cm² over 152.4 cm gives 103.1 cm at
// best, and 103.07 / 146.68 is 70.3 %. The percentage is thus of the exact length, not of the 147
// cm shown, which would give 70.1 %.
TEST_F(LayoutCliTest, PrintsOneLineForPeople) {
  const ToolResult r = Layout({"--roll-width", "152.4"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "8 gores on 1.47 m (147 cm) of 152.4 cm fabric (70.3 % used; at best 103.1 cm)\n");
  EXPECT_EQ(r.err, "");
}

// The default canopy on a 60 in roll: 179.61 cm of it, 1.964 yd, so 2 yd to
// buy. --units in prints in inches and yards, the map the same figure; a bare
// 60 stays 60 cm, as the usage line says.
TEST_F(LayoutCliTest, InchesPrintTheLengthToBuyInYardsAsTheMapDoes) {
  SKIP_WITHOUT_POPPLER();
  const std::string map = PathOf("map.pdf");
  const ToolResult r = RunTool(
      {"layout", "--locale", "C", "--units", "in", "--roll-width", "60in", "--output", map});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "8 gores on 2 yd (72 in) of 60.00 in fabric (72.9 % used; at best 51.53 in)\n");
  std::string words;
  // The reader gives single words, so they are joined with a space after each; that is also why
  // the phrase looked for below can end in a space.
  for (const PdfWord& w : PdfWords(map, 1)) {
    words += w.text + " ";
  }
  EXPECT_NE(words.find("Length to buy: 2 yd (72 in) "), std::string::npos) << words;
  // The length in centimetres, 179.61, would round to 180.0. Its absence shows that the map does
  // not mix the two systems.
  EXPECT_EQ(words.find("180.0"), std::string::npos) << words;
  // Without --units the JSON is in centimetres, and the inch suffix on the roll width still
  // counts: 60 x 2.54 = 152.4.
  const ToolResult json = RunTool({"layout", "--locale", "C", "--json", "--roll-width", "60in"});
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
  EXPECT_EQ(root.value("roll_width_cm").toDouble(), 152.4);
  // Within the eighth of a yard below 2 yd: 1 7/8 yd is 171.45 cm.
  const double length = root.value("fabric_length_cm").toDouble();
  // The JSON keeps the exact length, here 179.61 cm, where the line for people gives the amount to
  // buy.
  EXPECT_GT(length, 171.45);
  EXPECT_LE(length, 182.88);
  const ToolResult bare =
      RunTool({"layout", "--locale", "C", "--units", "in", "--roll-width", "60"});
  // 60 cm / 2.54 = 23.62 in: --units changes how the width is printed, not how a bare number is
  // read.
  EXPECT_NE(bare.out.find(" of 23.62 in fabric"), std::string::npos) << bare.out;
}

TEST_F(LayoutCliTest, JsonHasTheFiguresAndEveryPlacement) {
  const ToolResult r = Layout({"--roll-width", "152.4", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject json = Json(r);
  // Held in a variable because keys() returns a new list at each call, and begin and end must come
  // from the same one.
  const QStringList keys = json.keys();
  // Comparing whole sets makes an extra key fail as well as a missing one.
  EXPECT_EQ(std::set<QString>(keys.begin(), keys.end()),
            (std::set<QString>{"pieces", "roll_width_cm", "fabric_length_cm", "lower_bound_cm",
                               "used_percent", "placements"}));
  EXPECT_EQ(json["pieces"].toInt(), 8);
  EXPECT_DOUBLE_EQ(json["roll_width_cm"].toDouble(), 152.4);
  // Shorter than the two rows of 50 pi cm: the last three gores reach into
  // the first band (see the hemisphere's case in the pattern tests).
  EXPECT_LT(json["fabric_length_cm"].toDouble(), 50 * std::acos(-1.0) - 10);
  EXPECT_NEAR(json["fabric_length_cm"].toDouble(), 146.68, 0.05);
  const std::vector<Placement> placements = PlacementsOf(json);
  // Stops the test here if the count is wrong, since the next checks index into the list.
  ASSERT_EQ(placements.size(), 8u);
  // sqrt 2 pi 50 / 8 cm between neighbours' centre lines.
  EXPECT_NEAR(placements[1].across - placements[0].across, 277.68, 0.05);
  // The neighbour is turned end for end so that the two nest: their centre lines are 27.77 cm
  // apart although a gore is 39.27 cm wide.
  EXPECT_TRUE(placements[1].turned);
  for (const QJsonValue& v : json["placements"].toArray()) {
    const QStringList pieceKeys = v.toObject().keys();
    EXPECT_EQ(std::set<QString>(pieceKeys.begin(), pieceKeys.end()),
              (std::set<QString>{"along_cm", "across_cm", "turned"}));
  }
}

TEST_F(LayoutCliTest, SvgAndDxfPlaceEveryPieceWhereTheJsonSays) {
  const ToolResult svgRun =
      Layout({"--roll-width", "152.4", "--output", PathOf("layout.svg"), "--json"});
  ASSERT_EQ(svgRun.status, 0) << svgRun.err;
  const ToolResult dxfRun =
      Layout({"--roll-width", "152.4", "--output", PathOf("layout.dxf"), "--json"});
  ASSERT_EQ(dxfRun.status, 0) << dxfRun.err;
  // The JSON must not depend on the file's format. Because the two are equal, the placements read
  // from the SVG run can also judge the DXF below.
  EXPECT_EQ(svgRun.out, dxfRun.out);
  const QJsonObject json = Json(svgRun);
  const std::vector<Placement> placements = PlacementsOf(json);
  const double width = 1524;
  const double length = json["fabric_length_cm"].toDouble() * 10;

  const SvgContents svg = ReadSvg(PathOf("layout.svg"));
  ASSERT_TRUE(svg.wellFormed);
  // True size: the roll and a 10 mm margin around it.
  EXPECT_NEAR(std::stod(svg.width), length + 20, 0.001);
  EXPECT_EQ(svg.height, "1544.000mm");
  for (const char* layer : {"roll", "cut", "sew", "marks", "text"}) {
    EXPECT_EQ(svg.layerModes.at(layer), "layer") << layer;
  }
  std::vector<SvgPath> cuts;
  for (const SvgPath& path : svg.paths) {
    if (path.layer == "cut") {
      cuts.push_back(path);
    }
  }
  // The paths are compared with the placements by index, so the marker has to write its pieces in
  // the JSON's order as well as in the right number.
  ASSERT_EQ(cuts.size(), placements.size());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    const std::vector<PathCommand> commands = ParsePathData(cuts[i].d);
    ASSERT_FALSE(commands.empty());
    // A capital M is an absolute move, so its two numbers are sheet coordinates and can be
    // converted directly.
    ASSERT_EQ(commands[0].letter, 'M');
    // The sheet's y runs down from the roll's far edge.
    const double along = commands[0].numbers[0] - 10;
    // A sheet y of 10 is the far edge, across = 1524, and a y of 1534 is the near edge, across =
    // 0.
    const double across = width + 10 - commands[0].numbers[1];
    const auto [expectedAlong, expectedAcross] = FirstCutVertex(placements[i]);
    EXPECT_NEAR(along, expectedAlong, 0.001) << "piece " << i + 1;
    EXPECT_NEAR(across, expectedAcross, 0.001) << "piece " << i + 1;
  }

  DxfContents dxf;
  ASSERT_TRUE(ReadDxf(PathOf("layout.dxf"), dxf));
  // In DXF the value 4 stands for millimetres, the unit of the placements here.
  EXPECT_EQ(dxf.intVariables.at("$INSUNITS"), 4);
  std::vector<DxfPolyline> cutLines;
  int sewLines = 0;
  for (const DxfPolyline& polyline : dxf.polylines) {
    if (polyline.layer == "CUT") {
      cutLines.push_back(polyline);
    }
    sewLines += polyline.layer == "SEW" ? 1 : 0;
  }
  EXPECT_EQ(sewLines, 8);
  ASSERT_EQ(cutLines.size(), placements.size());
  for (std::size_t i = 0; i < cutLines.size(); ++i) {
    const auto [expectedAlong, expectedAcross] = FirstCutVertex(placements[i]);
    // The DXF has no margin and its y runs upward, so the vertices compare with the roll's
    // coordinates without conversion.
    EXPECT_NEAR(cutLines[i].vertices[0].x, expectedAlong, 1e-4) << "piece " << i + 1;
    EXPECT_NEAR(cutLines[i].vertices[0].y, expectedAcross, 1e-4) << "piece " << i + 1;
  }
  int numbers = 0;
  for (const DxfText& text : dxf.texts) {
    // Piece numbers are told from other writing by their length: 1 to 8 take one character, and
    // longer texts on the layer are passed over.
    numbers += text.layer == "TEXT" && text.text.size() <= 2 ? 1 : 0;
  }
  EXPECT_EQ(numbers, 8);
  const int rollLines = static_cast<int>(
      std::count(dxf.lineLayers.begin(), dxf.lineLayers.end(), std::string("ROLL")));
  // Four separate lines, one for each side of the roll's frame.
  EXPECT_EQ(rollLines, 4);
}

// The marker's pieces lie on the pattern file's layers as that file defines
// them, in millimetres and in inches: a cutter set up for one reads the other.
TEST_F(LayoutCliTest, TheMarkersLayersAreThePatternFilesLayers) {
  for (const char* units : {"mm", "in"}) {
    const std::string layout = PathOf(std::string("layout-") + units + ".dxf");
    const std::string gore = PathOf(std::string("gore-") + units + ".dxf");
    ASSERT_EQ(Layout({"--roll-width", "152.4", "--units", units, "--output", layout}).status, 0);
    // The same design goes through the pattern command, so the two files differ by the command and
    // not by the gore.
    std::vector<std::string> args = {"pattern", "--units", units, "--output", gore};
    args.insert(args.end(), kHemisphere.begin(), kHemisphere.end());
    ASSERT_EQ(RunTool(args).status, 0);
    DxfContents marker;
    DxfContents pattern;
    ASSERT_TRUE(ReadDxf(layout, marker));
    ASSERT_TRUE(ReadDxf(gore, pattern));
    for (const char* layer : {"CUT", "SEW", "MARK", "TEXT"}) {
      EXPECT_EQ(marker.layerColours.at(layer), pattern.layerColours.at(layer)) << layer;
      EXPECT_EQ(marker.layerLineTypes.at(layer), pattern.layerLineTypes.at(layer)) << layer;
      EXPECT_EQ(marker.layerWeights.at(layer), pattern.layerWeights.at(layer)) << layer;
      // The layer names its line type, and that name must be defined in the marker too. The ASSERT
      // comes first because at() would throw on a missing name.
      const std::string& type = pattern.layerLineTypes.at(layer);
      ASSERT_TRUE(marker.lineTypeDashes.contains(type)) << layer << " " << type;
      EXPECT_EQ(marker.lineTypeDashes.at(type), pattern.lineTypeDashes.at(type)) << type;
      EXPECT_EQ(marker.lineTypeLengths.at(type), pattern.lineTypeLengths.at(type)) << type;
    }
    EXPECT_EQ(marker.layerLineTypes.at("ROLL"), "CONTINUOUS");
  }
}

TEST_F(LayoutCliTest, PdfIsOneMapPageListingEveryPiece) {
  SKIP_WITHOUT_POPPLER();
  const ToolResult r =
      Layout({"--roll-width", "40", "--output", PathOf("map.pdf"), "--paper", "letter", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto sizes = PdfPageSizes(PathOf("map.pdf"));
  ASSERT_EQ(sizes.size(), 1u);
  // Letter in points, upright: 8.5 x 72 = 612 and 11 x 72 = 792.
  EXPECT_NEAR(sizes[0].first, 612, 0.01);
  EXPECT_NEAR(sizes[0].second, 792, 0.01);
  // The final dash makes pdftotext write to its standard output, and -layout keeps the words of a
  // row together, which the search for each entry relies on.
  const std::string text = RunTool(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"),
                                    QString::fromStdString(PathOf("map.pdf")), QStringLiteral("-")})
                               .toStdString();
  EXPECT_NE(text.find("Not to scale"), std::string::npos) << text;
  EXPECT_NE(text.find("Roll width: 40 cm"), std::string::npos) << text;
  const std::vector<Placement> placements = PlacementsOf(Json(r));
  ASSERT_EQ(placements.size(), 8u);
  for (std::size_t i = 0; i < placements.size(); ++i) {
    // A 40 cm roll is 0.73 cm wider than a gore: each lies against one
    // selvage or the other, 19.63 or 20.37 cm in.
    const std::string entry = std::to_string(i + 1) + ": ";
    const std::size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos) << entry << "\n" << text;
    // Half a gore is 6.25 pi = 19.635 cm. The roll's middle, 200 mm, tells which selvage the piece
    // lies against: 19.635 from one edge, or 40 - 19.635 = 20.365.
    const std::string across = placements[i].across < 200 ? "19.63" : "20.37";
    EXPECT_NEAR(placements[i].across, across == "19.63" ? 196.35 : 203.65, 0.01) << entry;
    // The first " cm across" after the entry must follow directly on the expected number, so a
    // figure from a later piece cannot satisfy the check.
    EXPECT_EQ(text.find(" cm across", at), text.find(across + " cm across", at) + across.size())
        << entry;
  }
}

// The map says where its positions are measured from, and marks the point of
// each piece they give: with an overhang and allowances, as here, that point
// lies inside the cut piece, on no line of the map.
TEST_F(LayoutCliTest, TheMapMarksWhereEachPositionIsMeasured) {
  SKIP_WITHOUT_POPPLER();
  // Calls RunTool directly, as Layout would set the overhang and the allowances to zero, and the
  // measured point would then lie on the cut line.
  const ToolResult r = RunTool({"layout", "--locale", "C", "--roll-width", "152.4", "--output",
                                PathOf("map.pdf"), "--paper", "a4", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject json = Json(r);
  const std::string text = RunTool(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"),
                                    QString::fromStdString(PathOf("map.pdf")), QStringLiteral("-")})
                               .toStdString();
  EXPECT_NE(text.find("the start line (the map's left end)"), std::string::npos) << text;
  EXPECT_NE(text.find("the lower edge (its foot)"), std::string::npos) << text;

  // The roll's frame, measured: the outermost ink between the title and the text under the map.
  const Raster page = RasterOf(PathOf("map.pdf"), 1, 254);
  // The limits start inverted, so the first dark pixel sets all four. On a page without ink left
  // stays above right, and the ASSERT below ends the test before the scale is worked out.
  int left = page.width, right = -1, top = page.height, bottom = -1;
  for (int y = static_cast<int>(20 * page.pxPerMm); y < static_cast<int>(150 * page.pxPerMm); ++y) {
    for (int x = 0; x < page.width; ++x) {
      if (page.At(x, y) < 160) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  ASSERT_LT(left, right);
  const double scale = (right - left) / (json["fabric_length_cm"].toDouble() * 10);
  // The scale comes from the width of the frame alone, so its height is a real check: it must give
  // the roll's 1524 mm to within 1 %, about 15 mm.
  EXPECT_NEAR((bottom - top) / scale, 1524, 1524 * 0.01) << "the frame is the roll's";
  const std::vector<Placement> placements = PlacementsOf(json);
  ASSERT_EQ(placements.size(), 8u);
  for (std::size_t i = 0; i < placements.size(); ++i) {
    const int x = left + static_cast<int>(std::lround(placements[i].along * scale));
    // Pixel rows count downward from the page's top while across counts up from the lower edge,
    // hence the subtraction from bottom.
    const int y = bottom - static_cast<int>(std::lround(placements[i].across * scale));
    int darkest = 255;
    // Looks at 5 x 5 pixels, because rounding and the frame line's own thickness can shift the
    // mark a little. The limit of 80 is stricter than the 160 that counted as ink above.
    for (int dy = -2; dy <= 2; ++dy) {
      for (int dx = -2; dx <= 2; ++dx) {
        darkest = std::min(darkest, page.At(x + dx, y + dy));
      }
    }
    EXPECT_LT(darkest, 80) << "piece " << i + 1 << " at " << x << ", " << y;
  }
}

TEST_F(LayoutCliTest, RefusalsHaveThePatternCommandsStatuses) {
  // An empty message leaves the wording unchecked; the status and the empty standard output are
  // tested in each case.
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const std::string cannot = "The fabric layout cannot be made because ";
  // Status 64 goes to a command line that is wrong in itself, 2 to a value the layout cannot be
  // made with. The narrow roll's limit is the gore's width, 100 pi / 8 = 39.27 cm, just above the
  // 39 given.
  const Case cases[] = {
      {"NoRollWidth",
       {},
       64,
       "velgora-cli: layout needs --roll-width CM (or with its unit: 60in)\n"},
      {"UnknownGrain",
       {"--roll-width", "150", "--grain", "diagonal"},
       64,
       "velgora-cli: --grain takes along, across or bias\n"},
      {"SingleSheetMap", {"--roll-width", "150", "--paper", "single"}, 64, ""},
      {"Extension", {"--roll-width", "150", "--output", "layout.png"}, 64, ""},
      {"WidthNotANumber",
       {"--roll-width", "wide"},
       2,
       cannot + "the roll width is not a number.\n"},
      {"NegativeGap",
       {"--roll-width", "150", "--gap", "-1"},
       2,
       cannot + "the gap must not be negative.\n"},
      {"TooManyPieces",
       {"--roll-width", "150", "--pieces", "1001"},
       2,
       cannot + "the number of pieces must be from 1 to 1000.\n"},
      {"NarrowRoll",
       {"--roll-width", "39"},
       2,
       cannot + "the roll width is narrower than one piece along the grain: the narrowest roll "
                "that works is 39.27 cm.\n"},
  };
  for (const Case& c : cases) {
    const ToolResult r = Layout(c.args);
    EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
    if (!c.message.empty()) {
      EXPECT_EQ(r.err, c.message) << c.name;
    }
    EXPECT_EQ(r.out, "") << c.name;
  }
}

TEST_F(LayoutCliTest, AFileThatCannotBeWrittenExitsWithOneAndLeavesNothing) {
  // The folder is absent, so a well-formed command fails at the writing: status 1, apart from the
  // 64 and 2 of the refusals.
  const ToolResult r = Layout({"--roll-width", "152.4", "--output", PathOf("missing/layout.svg")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write"), std::string::npos) << r.err;
  // Nothing at all may appear, neither the missing folder nor a temporary file.
  EXPECT_TRUE(Entries().isEmpty()) << Entries().join(", ").toStdString();
}

TEST_F(LayoutCliTest, AMarkerToStandardOutputPutsTheLineOnStandardError) {
  // A dash has no extension to tell the format by, so --format names it.
  const ToolResult r = Layout({"--roll-width", "152.4", "--output", "-", "--format", "svg"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The marker must start at the very first byte, with no line for people ahead of it, or a
  // program reading the output would not get a well-formed SVG.
  EXPECT_TRUE(r.out.starts_with("<?xml")) << r.out.substr(0, 80);
  EXPECT_NE(r.out.find("<title>Velgora fabric layout</title>"), std::string::npos);
  EXPECT_EQ(r.err,
            "8 gores on 1.47 m (147 cm) of 152.4 cm fabric (70.3 % used; at best 103.1 cm)\n");
}

}  // namespace
