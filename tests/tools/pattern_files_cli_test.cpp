// velgora-cli pattern in the Qt build: the files it writes, read back by real
// readers, and its refusals.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "design/design_record.h"
#include "pattern/pattern.h"
#include "pattern_files/pattern_files.h"
#include "pattern_files/pattern_style.h"
#include "tests/pattern_files/file_readers.h"
#include "tests/support/design_inputs.h"
#include "tests/support/scoped_environment.h"
#include "tests/support/scoped_locale.h"
#include "tests/tools/run_tool.h"
#include "tools/cli.h"

namespace {

// Runs the pattern command into a folder of its own for each test and reads the result back. The
// source date is set for as long as the fixture lives, so the files written by the command and
// those written directly by a test carry the same date.
class PatternCliTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
  }
  // Includes hidden files, so a test that expects one file or none also notices a temporary file
  // left beside it.
  QStringList Entries() const {
    return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  // Fixes the locale and writes into the test's folder; the options in more come last. Tests that
  // need the environment's locale, another output or none call RunTool themselves.
  ToolResult Pattern(const std::string& name, std::vector<std::string> more = {}) {
    std::vector<std::string> args = {"pattern", "--locale", "C", "--output", PathOf(name)};
    args.insert(args.end(), more.begin(), more.end());
    return RunTool(args);
  }

  QTemporaryDir dir_;
  // The title block's date.
  const ScopedEnvironment date_{"SOURCE_DATE_EPOCH", "1797984000"};
};

// The default design's pattern and tiling as the geometry makes them.
struct DefaultGore {
  // Each step needs the one before: the pattern is built from the generated record, the tiling
  // from the pattern. The tiling is for A4, so tests that compare it with a file ask for --paper
  // a4. The dereference presumes that the default gore can be tiled.
  DefaultGore() {
    GenerateDesign(record);
    pattern = BuildPattern(record, PatternOptions{});
    tiling = *TilePattern(pattern, PaperKind::A4, [](const std::string&) {});
  }
  DesignRecord record;
  GorePattern pattern;
  PatternTiling tiling;
};

TEST_F(PatternCliTest, DefaultPdfIsTiledOnExactA4Pages) {
  SKIP_WITHOUT_POPPLER();
  const DefaultGore gore;
  const ToolResult r = Pattern("gore.pdf", {"--paper", "a4"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t pages = gore.tiling.tiles.size();
  // The number of pages and the way they lie come from the geometry's tiling, not from fixed
  // figures, so a change in the default design does not need a new text here.
  EXPECT_EQ(r.out, PathOf("gore.pdf") + ": " + std::to_string(pages) + " pages, A4 " +
                       (gore.tiling.landscape ? "landscape" : "portrait") + "\n");
  const auto sizes = PdfPageSizes(PathOf("gore.pdf"));
  ASSERT_EQ(sizes.size(), pages);
  for (const auto& [w, h] : sizes) {
    // A4 in points is 210 x 72 / 25.4 = 595.276 by 297 x 72 / 25.4 = 841.890. On landscape pages
    // the height is the short side, so the two change places.
    EXPECT_NEAR(gore.tiling.landscape ? h : w, 595.276, 0.001);
    EXPECT_NEAR(gore.tiling.landscape ? w : h, 841.890, 0.001);
  }
  // The finished file alone may remain, without any temporary one.
  EXPECT_EQ(Entries(), QStringList{"gore.pdf"});
  // The page carries two squares, one within the other: 100 mm for the inner and 4 in = 101.6 mm
  // for the outer. Measuring them on the page shows that the PDF is at true size.
  const ScaleSquares squares = MeasureScaleSquares(PathOf("gore.pdf"), 1);
  ASSERT_TRUE(squares.found) << "no 100 mm square on page 1";
  EXPECT_NEAR(squares.innerWidthMm, 100.0, 0.05);
  EXPECT_NEAR(squares.innerHeightMm, 100.0, 0.05);
  EXPECT_NEAR(squares.outerWidthMm, 101.6, 0.05);
  // The first sheets with a neighbour to the right and below share their
  // crosses with it, a tile step apart.
  for (const bool right : {true, false}) {
    for (const PatternTile& tile : gore.tiling.tiles) {
      // The labels name the neighbours, and an empty one means there is none on that side. The
      // break leaves one pair of sheets checked for each direction, as a check of all of them
      // would repeat the same step.
      const std::string& other = right ? tile.rightOf : tile.below;
      if (!other.empty()) {
        EXPECT_EQ(CheckSharedCrosses(PathOf("gore.pdf"), gore.tiling, tile.label, other), 2);
        break;
      }
    }
  }
}

// Every date in the PDFs, the file's own creation date too, is the
// epoch's, as pdfinfo reads it; two runs a second apart give the same bytes.
TEST_F(PatternCliTest, PdfsCreationDateIsTheSourceDateEpochs) {
  SKIP_WITHOUT_POPPLER();
  const std::vector<std::string> layout = {"layout",       "--locale", "C",
                                           "--roll-width", "152.4",    "--output"};
  // Both commands that write a PDF go through the same two runs, the pattern first and then the
  // map.
  for (const bool map : {false, true}) {
    std::string bytes[2];
    for (int run = 0; run < 2; ++run) {
      const std::string path = PathOf("run" + std::to_string(run) + ".pdf");
      // Either list ends in --output, so the path pushed next becomes its value.
      std::vector<std::string> args =
          map ? layout : std::vector<std::string>{"pattern", "--locale", "C", "--output"};
      args.push_back(path);
      const ToolResult r = RunTool(args);
      ASSERT_EQ(r.status, 0) << r.err;
      // With -isodates pdfinfo prints the date in the ISO form the expression below looks for. The
      // epoch set by the fixture is 20810 whole days of 86400 seconds, hence the time of midnight.
      const QString info =
          QString::fromUtf8(::RunTool("pdfinfo", {"-isodates", QString::fromStdString(path)}));
      EXPECT_TRUE(info.contains(QRegularExpression("CreationDate:\\s+2026-12-23T00:00:00")))
          << info.toStdString();
      bytes[run] = ReadFileBytes(path);
      // PDF dates count in whole seconds. Waiting more than one second between the runs makes a
      // date taken from the clock differ, where two quick runs might agree by chance.
      if (run == 0) {
        QThread::msleep(1100);
      }
    }
    EXPECT_EQ(bytes[0], bytes[1]) << (map ? "map" : "pattern");
  }
}

TEST_F(PatternCliTest, PaperFollowsTheOptionElseTheLocale) {
  SKIP_WITHOUT_POPPLER();
  // The first case sets the option against the locale, which alone would give A4; the other two
  // leave the choice to the locale.
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* lcAll;
    double shortSidePt;
  } cases[] = {{"Letter by option", {"--paper", "letter"}, "de_DE.UTF-8", 612},
               {"A4 in Germany", {}, "de_DE.UTF-8", 595.276},
               {"Letter in the United States", {}, "en_US.UTF-8", 612}};
  for (const auto& c : cases) {
    // Holds for one round of the loop, so that a case's locale does not reach the next one.
    const ScopedLocale locale(c.lcAll);
    // No --locale: the environment's decides.
    std::vector<std::string> args = {"pattern", "--output", PathOf("gore.pdf")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = RunTool(args);
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.err;
    const auto sizes = PdfPageSizes(PathOf("gore.pdf"));
    ASSERT_FALSE(sizes.empty()) << c.name;
    // The shorter side tells the papers apart whichever way the pages lie: 612 points for Letter,
    // 8.5 in, and 595.276 for A4, 210 mm.
    EXPECT_NEAR(std::min(sizes[0].first, sizes[0].second), c.shortSidePt, 0.001) << c.name;
  }
}

TEST_F(PatternCliTest, DxfHoldsTheGeometrysOutlinesInTheChosenUnits) {
  const DefaultGore gore;
  // The DXF codes for the units are 4 for millimetres and 1 for inches. The scale turns the
  // geometry's millimetres into the file's unit, so 254 mm must read as 10 in the second round.
  for (const auto& [units, insUnits, scale] :
       {std::tuple{"mm", 4, 1.0}, std::tuple{"in", 1, 1 / 25.4}}) {
    const ToolResult r = Pattern("gore.dxf", {"--units", units});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, PathOf("gore.dxf") + ": 1 sheet\n");
    DxfContents dxf;
    ASSERT_TRUE(ReadDxf(PathOf("gore.dxf"), dxf));
    EXPECT_EQ(dxf.intVariables["$INSUNITS"], insUnits);
    ASSERT_EQ(dxf.polylines.size(), 2u);
    for (const DxfPolyline& polyline : dxf.polylines) {
      // With two polylines in the file, whatever is not on CUT is taken for the sew line, and its
      // vertices are compared with that outline.
      const Outline& want = polyline.layer == "CUT" ? gore.pattern.cutLine : gore.pattern.sewLine;
      ASSERT_EQ(polyline.vertices.size(), want.size()) << polyline.layer;
      for (std::size_t i = 0; i < want.size(); ++i) {
        // The tolerance is scaled too, so it stays a thousandth of a millimetre in both units.
        EXPECT_NEAR(polyline.vertices[i].x, want[i].x * scale, 0.001 * scale);
        EXPECT_NEAR(polyline.vertices[i].y, want[i].y * scale, 0.001 * scale);
        // A bulge is the tangent of a quarter of the arc's angle, a ratio without a unit, and so
        // it is not scaled.
        EXPECT_NEAR(polyline.vertices[i].bulge, want[i].bulge, 1e-9);
      }
    }
  }
}

// --grain, and a design file's grain, turn the pattern's grain line the way
// the fabric layout lays it along the selvage: square to the centre line
// across, at 45 degrees on the bias.
TEST_F(PatternCliTest, GrainTurnsTheGrainLineAsTheLayoutLaysIt) {
  // Writes the pattern, finds the grain line among the lines of the DXF and returns its angle to
  // the horizontal in degrees. The file is overwritten at each call. The checks inside are EXPECTs
  // because a lambda that returns a value cannot use ASSERT.
  const auto grainSlope = [&](const std::vector<std::string>& more) {
    const ToolResult r = Pattern("gore.dxf", more);
    EXPECT_EQ(r.status, 0) << r.err;
    DxfContents dxf;
    EXPECT_TRUE(ReadDxf(PathOf("gore.dxf"), dxf));
    // The grain line is the longest line on MARK after the centre line's
    // dimension line, upright at x = 0, and the bottom chord, along y = 0.
    double best = 0;
    double slope = 0;
    for (const DxfLine& line : dxf.lines) {
      const double dx = line.x2 - line.x1;
      const double dy = line.y2 - line.y1;
      const double length = std::hypot(dx, dy);
      // A line counts as a dimension when both its ends lie on the same axis; those can be longer
      // than the grain line and would otherwise be taken for it.
      const bool dimension = (line.x1 == 0 && line.x2 == 0) || (line.y1 == 0 && line.y2 == 0);
      if (line.layer == "MARK" && !dimension && length > best) {
        best = length;
        // Absolute values fold the direction into 0 to 90 degrees, so it does not matter from
        // which end the line was drawn: dx = -70 and dy = 70 give 45.
        slope = std::atan2(std::fabs(dy), std::fabs(dx)) * 180 / 3.14159265358979;
      }
    }
    // Short marks share the layer. A longest line of 100 or less would mean that one of them was
    // measured and not the grain line.
    EXPECT_GT(best, 100);
    return slope;
  };
  EXPECT_NEAR(grainSlope({}), 90, 1e-9);
  EXPECT_NEAR(grainSlope({"--grain", "across"}), 0, 1e-9);
  EXPECT_NEAR(grainSlope({"--grain", "bias"}), 45, 1e-9);
  const std::string design = PathOf("bias.velgora");
  // Saves the grain in a design file. The next call gives no --grain, so the 45 degrees can come
  // only from that file.
  ASSERT_EQ(RunTool({"save", "--output", design, "--grain", "bias", "--roll-width", "150"}).status,
            0);
  EXPECT_NEAR(grainSlope({"--design", design}), 45, 1e-9);
}

TEST_F(PatternCliTest, SvgSheetIsThePatternAtTrueSize) {
  const DefaultGore gore;
  const ToolResult r = Pattern("gore.svg");
  ASSERT_EQ(r.status, 0) << r.err;
  const SvgContents svg = ReadSvg(PathOf("gore.svg"));
  // The gore's own width, a margin on both sides and one column for the text beside it. Nothing is
  // scaled to fit, which is what true size means here.
  const double w =
      gore.pattern.bounds.maxX - gore.pattern.bounds.minX + 2 * kPageMarginMm + kSvgTextColumnMm;
  EXPECT_NEAR(std::stod(svg.width), w, 0.0005);
  // stod above ignores what follows the number, so the unit has to be checked on its own; a viewer
  // would size the sheet differently without it.
  EXPECT_EQ(svg.width.substr(svg.width.size() - 2), "mm");
  // The list is compared in order, and in SVG the order is also that of painting: later layers lie
  // over earlier ones.
  EXPECT_EQ(svg.layerIds, (std::vector<std::string>{"cut", "sew", "marks", "text"}));
}

// The cutter profile from the command line: the cut polyline alone on CUT,
// moved out by half the kerf as typed in the locale's form; the square on a
// layer of its own only when asked for.
TEST_F(PatternCliTest, CutterProfileTakesTheKerfAndTheSquare) {
  const DefaultGore gore;
  // The same kerf twice, without the square and with it, so that the square is the one thing that
  // may differ.
  for (const auto& [args, square] :
       {std::pair{std::vector<std::string>{"--profile", "cutter", "--kerf", "0.5"}, false},
        std::pair{std::vector<std::string>{"--profile", "cutter", "--kerf", "0.5",
                                           "--calibration-square"},
                  true}}) {
    const ToolResult r = Pattern("gore.dxf", args);
    ASSERT_EQ(r.status, 0) << r.err;
    DxfContents dxf;
    ASSERT_TRUE(ReadDxf(PathOf("gore.dxf"), dxf));
    int cut = 0;
    int squares = 0;
    for (const DxfPolyline& polyline : dxf.polylines) {
      if (polyline.layer == "CUT") {
        ++cut;
        // Each corner moves out by half the kerf, or by its mitre, which
        // is at most four times that.
        ASSERT_EQ(polyline.vertices.size(), gore.pattern.cutLine.size());
        for (std::size_t i = 0; i < polyline.vertices.size(); ++i) {
          const double moved = std::hypot(polyline.vertices[i].x - gore.pattern.cutLine[i].x,
                                          polyline.vertices[i].y - gore.pattern.cutLine[i].y);
          // Half of the 0.5 mm kerf is 0.25, the least a corner may move, less a little for
          // rounding. The upper limit of 1.0 is four times 0.25.
          EXPECT_GE(moved, 0.25 - 1e-9) << i;
          EXPECT_LE(moved, 1.0) << i;
        }
      }
      squares += polyline.layer == "CALIBRATION" ? 1 : 0;
    }
    // Counted because the loop's checks would pass unnoticed if the file had no polyline on CUT.
    EXPECT_EQ(cut, 1);
    EXPECT_EQ(squares, square ? 1 : 0);
    // Colour 1 is red in the DXF colour index.
    EXPECT_EQ(dxf.layerColours["CUT"], 1);
  }
}

// What the window's Save writes: WritePatternFile with the same inputs.
TEST_F(PatternCliTest, FilesAreTheBytesWritePatternFileGives) {
  const DefaultGore gore;
  PatternInfo info;
  // The caption and the date are handed over here, while the command finds its own. They must come
  // out the same, or the bytes differ; a change to the default algorithm or precision therefore
  // has to be followed in this text.
  info.algorithmCaption = "Tangent Points (10/99)";
  info.date = PatternDate();
  for (const char* name : {"gore.svg", "gore.dxf", "gore.pdf"}) {
    // A4 is asked for by name because the direct call below passes the A4 tiling of DefaultGore.
    const ToolResult r = Pattern(name, {"--paper", "a4"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string error;
    const std::string direct = PathOf(std::string("direct-") + name);
    // As in the window, a GUI application stands while the file is written.
    int argc = 3;
    char program[] = "tools_tests";
    char platform[] = "-platform";
    char offscreen[] = "offscreen";
    char* argv[] = {program, platform, offscreen, nullptr};
    // Made only after the command has returned, since a process can have just one application at a
    // time, and gone again at the end of each round.
    const QGuiApplication application(argc, argv);
    ASSERT_TRUE(WritePatternFile(direct, *PatternFormatFor(name), gore.record, gore.pattern,
                                 gore.tiling, info, error))
        << error;
    std::string a = ReadFileBytes(PathOf(name));
    std::string b = ReadFileBytes(direct);
    // A PDF's creation date is the moment it was written.
    if (const std::size_t at = a.find("/CreationDate ("); at != std::string::npos) {
      // The position found in the first file serves for the second as well: if the two are the
      // same, the date stands at the same place, and if they differ before it, the comparison
      // fails as it should.
      a.erase(at, a.find(')', at) - at);
      b.erase(at, b.find(')', at) - at);
    }
    // A plain true or false, because EXPECT_EQ would print both files in full when they differ.
    EXPECT_TRUE(a == b) << name;
  }
}

// Runs of the program itself, each with its own random hash seed (by which
// Qt's PDF writer orders its two fonts), write the same bytes but for the
// creation date. Were the seed to matter, six runs would agree by chance
// once in 32.
TEST_F(PatternCliTest, EveryRunWritesTheSamePdf) {
  std::vector<std::string> bytes;
  // The chance in the comment above comes from two possible orders of the fonts: each of the five
  // later runs matches the first with a chance of one half, and 1/2 to the fifth is 1/32.
  for (int run = 0; run < 6; ++run) {
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // A seed of 0 in this variable switches the randomness off, and the runs would then agree
    // without proving anything.
    environment.remove("QT_HASH_SEED");
    cli.setProcessEnvironment(environment);
    const std::string name = "gore-" + std::to_string(run) + ".pdf";
    // Starts the built program as a process of its own, since Qt picks the seed once for each
    // process.
    cli.start(VELGORA_CLI_PATH,
              {"pattern", "--locale", "C", "--output", QString::fromStdString(PathOf(name))});
    ASSERT_TRUE(cli.waitForFinished(60000));
    ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    std::string pdf = ReadFileBytes(PathOf(name));
    const std::size_t at = pdf.find("/CreationDate (");
    ASSERT_NE(at, std::string::npos);
    // Cuts from the key up to the closing bracket, which stays. The ASSERT before it matters, as
    // erase throws when the position is past the end.
    pdf.erase(at, pdf.find(')', at) - at);
    bytes.push_back(pdf);
  }
  for (int run = 1; run < 6; ++run) {
    EXPECT_TRUE(bytes[run] == bytes[0]) << "run " << run;
  }
}

// One refused command line. The name becomes part of the test's name, so it must be unique and
// made of letters and digits. An empty errStart matches any message and leaves the wording open.
struct RefusalCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  std::string errStart;
};

// Adds the parameter to the fixture, so each case gets a fresh folder and the fixed date as the
// other tests do.
class PatternCliRefusalTest : public PatternCliTest,
                              public testing::WithParamInterface<RefusalCase> {};

TEST_P(PatternCliRefusalTest, SaysWhyAndLeavesNoFile) {
  const RefusalCase& c = GetParam();
  std::vector<std::string> args = {"pattern", "--locale", "C"};
  for (const std::string& arg : c.args) {
    // The cases are made before any fixture exists, so they cannot know its folder. DIR/ stands in
    // for it: DIR/gore.pdf loses its first four characters and PathOf puts gore.pdf into the
    // folder.
    args.push_back(arg.starts_with("DIR/") ? PathOf(arg.substr(4)) : arg);
  }
  const ToolResult r = RunTool(args);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(r.err.starts_with(c.errStart)) << r.err;
  // One line.
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(Entries(), QStringList{}) << r.err;
}

// Status 64 is for a wrong command line, 2 for values no design or pattern can be made from, and 1
// for a file that cannot be written. The two values of 1e400 lie beyond the largest double, about
// 1.8e308, yet must be refused as too large and not as something other than a number. The last
// argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, PatternCliRefusalTest,
    testing::Values(
        RefusalCase{"NoOutput", {}, 64, "velgora-cli: pattern needs --output FILE"},
        RefusalCase{"OtherExtension", {"--output", "DIR/gore.png"}, 64, "velgora-cli: "},
        RefusalCase{"UnknownPaper",
                    {"--output", "DIR/gore.pdf", "--paper", "a5"},
                    64,
                    "velgora-cli: --paper takes a4, letter, a3, legal or single"},
        RefusalCase{"UnknownUnits",
                    {"--output", "DIR/gore.dxf", "--units", "cm"},
                    64,
                    "velgora-cli: --units takes mm or in"},
        RefusalCase{"UnknownGrain",
                    {"--output", "DIR/gore.svg", "--grain", "diagonal"},
                    64,
                    "velgora-cli: --grain takes along, across or bias"},
        RefusalCase{"UnknownProfile",
                    {"--output", "DIR/gore.svg", "--profile", "laser"},
                    64,
                    "velgora-cli: --profile takes print or cutter"},
        RefusalCase{"KerfWithoutTheCutterProfile",
                    {"--output", "DIR/gore.svg", "--kerf", "0.2"},
                    64,
                    "velgora-cli: --kerf and --calibration-square need --profile cutter"},
        RefusalCase{"SquareWithoutTheCutterProfile",
                    {"--output", "DIR/gore.dxf", "--calibration-square"},
                    64,
                    "velgora-cli: --kerf and --calibration-square need --profile cutter"},
        RefusalCase{"CutterProfileForThePdf",
                    {"--output", "DIR/gore.pdf", "--profile", "cutter"},
                    64,
                    "velgora-cli: --profile cutter is for .svg and .dxf"},
        RefusalCase{"KerfAboveAMillimetre",
                    {"--output", "DIR/gore.svg", "--profile", "cutter", "--kerf", "1.5"},
                    2,
                    "The pattern cannot be made because the kerf must be a number from 0 to 1 mm."},
        RefusalCase{"KerfNotANumber",
                    {"--output", "DIR/gore.dxf", "--profile", "cutter", "--kerf", "x"},
                    2,
                    "The pattern cannot be made because the kerf must be a number from 0 to 1 mm."},
        RefusalCase{"UnknownOption",
                    {"--output", "DIR/gore.pdf", "--thickness", "1"},
                    64,
                    "velgora-cli: unknown option --thickness"},
        RefusalCase{"DesignRefused",
                    {"--output", "DIR/gore.pdf", "--diameter", "abc"},
                    2,
                    "The parachute cannot be generated because the diameter is not a number."},
        RefusalCase{"SeamNotANumber", {"--output", "DIR/gore.pdf", "--seam-allowance", "x"}, 2, ""},
        RefusalCase{"HemNegative", {"--output", "DIR/gore.svg", "--hem-allowance", "-1"}, 2, ""},
        RefusalCase{
            "CommaInTheCLocale", {"--output", "DIR/gore.svg", "--vent-allowance", "0,5"}, 2, ""},
        RefusalCase{
            "VentAsWideAsTheCanopy", {"--output", "DIR/gore.dxf", "--vent-diameter", "100"}, 2, ""},
        RefusalCase{"SingleSheetTooLarge",
                    {"--output", "DIR/gore.pdf", "--paper", "single", "--diameter", "2000",
                     "--height", "1000"},
                    2,
                    "The pattern cannot be made on a single sheet because "},
        RefusalCase{"Progress",
                    {"--output", "DIR/gore.pdf", "--progress"},
                    64,
                    "velgora-cli: unknown option --progress"},
        RefusalCase{"MoreThan2000TiledPages",
                    {"--output", "DIR/gore.pdf", "--paper", "a4", "--diameter", "10000", "--height",
                     "5000", "--overhang", "1000", "--panels", "3"},
                    2,
                    "The pattern cannot be made because it would print on "},
        RefusalCase{"SeamBeyondTheDoubleRange",
                    {"--output", "DIR/gore.svg", "--seam-allowance", "1e400"},
                    2,
                    "The pattern cannot be made because the seam allowance must be at most 100 "
                    "cm."},
        RefusalCase{"VentBeyondTheDoubleRange",
                    {"--output", "DIR/gore.svg", "--vent-diameter", "1e400"},
                    2,
                    "The pattern cannot be made because the vent diameter must be smaller than the "
                    "diameter (100 cm)."},
        RefusalCase{"UnknownFormat",
                    {"--output", "DIR/gore", "--format", "png"},
                    64,
                    "velgora-cli: --format takes pdf, svg or dxf"},
        RefusalCase{"StandardOutputWithoutFormat",
                    {"--output", "-"},
                    64,
                    "velgora-cli: --output - needs --format pdf, svg or dxf"},
        RefusalCase{"MissingFolder",
                    {"--output", "DIR/missing/gore.pdf"},
                    1,
                    "velgora-cli: cannot write "}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(PatternCliTest, ExtensionRefusalNamesTheThreeFormats) {
  // Without --format the extension decides, and this one is none of the three. The whole message
  // is compared here, with the path in it, where the refusal case above looks at the start alone.
  const ToolResult r = Pattern("gore.png");
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.err, "velgora-cli: " + PathOf("gore.png") +
                       ": the pattern is written as .pdf, .svg or .dxf\n");
}

// What needs no generated design is refused before the generation starts:
// a run whose interrupt came at once still says what is wrong, where it
// used to generate (minutes at a high precision) and then refuse.
TEST_F(PatternCliTest, ChecksThatNeedNoDesignComeBeforeTheGeneration) {
  // Each case has a mistake that can be seen from the options alone. The hem's limit follows the
  // typed diameter: 60 cm is refused at a diameter of 50 with a limit of 50 cm.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {"seam not a number",
       {"--seam-allowance", "abc"},
       2,
       "The pattern cannot be made because the seam allowance is not a number.\n"},
      {"hem beyond the diameter",
       {"--diameter", "50", "--height", "25", "--overhang", "5", "--hem-allowance", "60"},
       2,
       "The pattern cannot be made because the hem allowance must be at most 50 cm.\n"},
      {"vent as wide as the typed diameter",
       {"--vent-diameter", "100"},
       2,
       "The pattern cannot be made because the vent diameter must be smaller than the diameter "
       "(100 cm).\n"},
      {"folder missing",
       {"--output", PathOf("missing/gore.pdf")},
       1,
       "velgora-cli: cannot write " + PathOf("missing/gore.pdf") + ": No such file or directory\n"},
  };
  for (const auto& c : cases) {
    // Common to the cases: a method and a precision that make the generation slow. The case's own
    // options come after these, so for the missing folder the second --output is the one that
    // counts.
    std::vector<std::string> args = {"pattern",  "--locale",         "C",
                                     "--output", PathOf("gore.pdf"), "--algorithm",
                                     "angle",    "--precision",      "9"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The interrupt tells the two orders apart: a run that had got as far as generating would stop
    // with 130 and never name the mistake.
    const ToolResult r = RunTool(args, SIGINT);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.err, c.err) << c.name;
    EXPECT_EQ(Entries(), QStringList{}) << c.name;
  }
}

TEST_F(PatternCliTest, SheetsAreCountedAsTheyAreMade) {
  // The expected text is what follows the file's path in the command's line. A PDF counts pages,
  // an SVG or DXF sheets, and a count of one takes the singular.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      // Wider than a PDF's largest page, which neither format has.
      {"gore.svg", {"--paper", "single", "--diameter", "2000", "--height", "1000"}, ": 1 sheet"},
      {"gore.dxf", {"--paper", "single", "--diameter", "2000", "--height", "1000"}, ": 1 sheet"},
      // A gore too narrow to hold the info block on it: the sheet widens to
      // hold it beside the gore.
      {"gore.pdf",
       {"--paper", "single", "--diameter", "300", "--height", "100", "--panels", "40"},
       ": 1 page, one sheet"},
      {"gore.pdf", {"--paper", "single", "--panels", "3"}, ": 1 page, one sheet"},
      // Two sheets of A4 would lie wholly inside the panel, with nothing on them.
      {"gore.pdf",
       {"--paper", "a4", "--diameter", "300", "--height", "120", "--overhang", "8", "--panels",
        "16", "--points", "30"},
       ": 26 pages (2 left out: nothing new on them), A4 portrait"},
  };
  for (const auto& c : cases) {
    // The diameter of 2000 cm that the SVG and the DXF take on one sheet here is refused for the
    // PDF among the cases above.
    const ToolResult r = Pattern(c.name, c.args);
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(r.out, PathOf(c.name) + c.out + "\n") << c.name;
  }
}

// A name that could end a message's line or drive the terminal is quoted.
TEST_F(PatternCliTest, NamesWithControlCharactersAreShownQuoted) {
  // The name holds a line break and the start of a colour sequence. The hexadecimal escape ends
  // before the bracket because that is no hexadecimal digit.
  const ToolResult r = Pattern("a\nb\x1b[31m.png");
  EXPECT_EQ(r.status, 64);
  // The shell's dollar quoting, so the name can be pasted back: the line break becomes backslash n
  // and the escape character, 27, its octal form 033. The doubled backslashes stand for single
  // ones in the message.
  EXPECT_EQ(r.err, "velgora-cli: $'" + PathOf("a") + "\\nb\\033[31m.png'" +
                       ": the pattern is written as .pdf, .svg or .dxf\n");
}

TEST_F(PatternCliTest, WriteProtectedFileIsRefusedWithTheReason) {
  {
    // In a block of its own so that the file is closed, and its text written out, before the
    // permissions are taken away.
    QFile old(QString::fromStdString(PathOf("gore.svg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
  }
  // Takes away the right to write the file but leaves the folder writable, so it is the file's own
  // protection that the command has to respect.
  ASSERT_TRUE(QFile::setPermissions(QString::fromStdString(PathOf("gore.svg")),
                                    QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
  const ToolResult r = Pattern("gore.svg");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "velgora-cli: cannot write " + PathOf("gore.svg") + ": the file is write-protected\n");
  // A refusal must leave the old contents whole, neither emptied nor half overwritten.
  EXPECT_EQ(ReadFileBytes(PathOf("gore.svg")), "old");
}

TEST_F(PatternCliTest, InterruptStopsBeforeAnyFile) {
  const ToolResult r = RunTool({"pattern", "--output", PathOf("gore.pdf")}, SIGINT);
  // The shell's convention for a program stopped by a signal: 128 plus the signal's number, 2 for
  // SIGINT.
  EXPECT_EQ(r.status, 130);
  // The interrupted run may leave neither the PDF nor a part of it under another name.
  EXPECT_EQ(Entries(), QStringList{});
}

}  // namespace
