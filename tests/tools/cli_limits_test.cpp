// velgora-cli at the edges of what it takes: designs too coarse to fly,
// choices that only a later step refuses, numbers beyond any roll.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "tests/pattern_files/file_readers.h"
#include "tests/tools/run_tool.h"

namespace {

using Words = std::vector<std::string>;

Words Joined(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class CliLimitsTest : public testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return QDir(dir_.path()).filePath(QString::fromStdString(name)).toStdString();
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    QFile file(QString::fromStdString(PathOf(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return PathOf(name);
  }

  QTemporaryDir dir_;
};

// Angle Repetition at precision 0 on five points: the outline crosses the
// centre line and the fabric area comes out at -0.2257 m^2.
const Words kCoarse = {"--locale", "C",        "--algorithm", "angle",      "--precision",
                       "0",        "--points", "5",           "--overhang", "0"};

TEST_F(CliLimitsTest, ADesignOfNoPositiveAreaIsRefusedByEveryFlightCommand) {
  const std::string refusal =
      "The descent cannot be calculated because the panel's outline crosses its centre line.  "
      "Generate the design again with a higher precision factor.\n";
  const Words commands[] = {
      {"descent", "--payload-mass", "100"},
      {"descent", "--payload-mass", "100", "--json"},
      {"cd", "--payload-mass", "100", "--measured-rate", "3"},
      {"size", "--payload-mass", "100", "--descent-rate", "3", "--json"},
      {"size", "--payload-mass", "100", "--descent-time", "8", "--no-canopy-mass"},
  };
  for (const Words& command : commands) {
    const ToolResult r = RunTool(Joined(command, kCoarse));
    EXPECT_EQ(r.status, 2) << command[0] << " " << command.back();
    EXPECT_EQ(r.err, refusal) << command[0] << " " << command.back();
    EXPECT_EQ(r.out, "") << command[0] << " " << command.back();
  }
}

TEST_F(CliLimitsTest, ASizeBelowTheDesignsLimitsNamesTheSmallest) {
  // Some 0.0003 cm across; its overhang, a tenth of it, must be at least
  // 0.1 cm, so 1 cm is the smallest.
  const ToolResult r = RunTool({"size", "--locale", "C", "--payload-mass", "0.001",
                                "--descent-rate", "1000", "--no-canopy-mass"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "The canopy for that descent would be less than 1.00 cm across, the smallest of this "
            "design's proportions that can be generated.\n");
}

// The file holds the choices; the layout refuses what it cannot lay out
// when it is asked for.
TEST_F(CliLimitsTest, ChoicesThatOnlyTheLayoutRefusesAreSavedAndOpened) {
  const struct {
    const char* name;
    Words options;
    std::string layoutRefusal;
  } cases[] = {
      {"wide.velgora",
       {"--diameter", "300", "--height", "150", "--panels", "4"},
       "The fabric layout cannot be made because the roll width is narrower than one piece along "
       "the grain: the narrowest roll that works is 237.88 cm.\n"},
      {"many.velgora",
       {"--panels", "1001", "--overhang", "0"},
       "The fabric layout cannot be made because the number of pieces must be from 1 to 1000.\n"},
  };
  for (const auto& c : cases) {
    const std::string path = PathOf(c.name);
    const ToolResult saved =
        RunTool(Joined({"save", "--locale", "C", "--output", path}, c.options));
    EXPECT_EQ(saved.status, 0) << c.name << ": " << saved.err;
    const ToolResult opened = RunTool({"analysis", "--locale", "C", "--design", path});
    EXPECT_EQ(opened.status, 0) << c.name << ": " << opened.err;
    const ToolResult laid = RunTool({"layout", "--locale", "C", "--design", path});
    EXPECT_EQ(laid.status, 2) << c.name;
    EXPECT_EQ(laid.err, c.layoutRefusal) << c.name;
  }
}

TEST_F(CliLimitsTest, AFilesSinglePaperLeavesTheLayoutMapOnTheLocalesPaper) {
  const std::string path = PathOf("single.velgora");
  ASSERT_EQ(RunTool({"save", "--locale", "C", "--output", path, "--paper", "single"}).status, 0);
  const ToolResult r = RunTool(
      {"layout", "--locale", "C", "--design", path, "--output", PathOf("map.pdf"), "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "velgora-cli: the layout's map is printed on the locale's paper: the file's paper, "
            "single, is not one it takes\n");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(PathOf("map.pdf"))));
  // Typed beside the file, the paper is the user's own: refused as typed.
  const ToolResult typed =
      RunTool({"layout", "--locale", "C", "--design", path, "--paper", "single"});
  EXPECT_EQ(typed.status, 64);
}

TEST_F(CliLimitsTest, RollWidthsAndGapsBeyondAnyRollAreRefusedWithTheirRange) {
  const struct {
    Words options;
    int status;
    std::string err;
  } cases[] = {
      {{"--roll-width", "1e15"},
       2,
       "The fabric layout cannot be made because the roll width must be at most 1000 cm.\n"},
      {{"--roll-width", "1e400"},
       2,
       "The fabric layout cannot be made because the roll width must be at most 1000 cm.\n"},
      {{"--roll-width", "1000.001"},
       2,
       "The fabric layout cannot be made because the roll width must be at most 1000 cm.\n"},
      {{"--roll-width", "152.4", "--gap", "1e308"},
       2,
       "The fabric layout cannot be made because the gap must be at most 100 mm.\n"},
      {{"--roll-width", "152.4", "--gap", "100.5"},
       2,
       "The fabric layout cannot be made because the gap must be at most 100 mm.\n"},
      {{"--roll-width", "1000", "--gap", "100"}, 0, ""},
  };
  for (const auto& c : cases) {
    const ToolResult r = RunTool(Joined({"layout", "--locale", "C"}, c.options));
    EXPECT_EQ(r.status, c.status) << c.options[1];
    EXPECT_EQ(r.err, c.err) << c.options[1];
  }
  const ToolResult saved =
      RunTool({"save", "--locale", "C", "--output", PathOf("x.velgora"), "--gap", "1e308"});
  EXPECT_EQ(saved.status, 2);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(PathOf("x.velgora"))));
}

TEST_F(CliLimitsTest, AFileBeyondTheCalculatorsLimitsIsRefusedNamingIt) {
  const std::string path =
      Write("dense.velgora",
            R"({"format": "velgora-design", "version": 1, "material": {"density": 1e308}})");
  for (const char* command : {"all", "record", "descent"}) {
    const ToolResult r = RunTool({command, "--locale", "C", "--design", path});
    EXPECT_EQ(r.status, 2) << command;
    EXPECT_EQ(r.err,
              "dense.velgora cannot be opened.  The volume and mass cannot be calculated because "
              "they are too large for this thickness and density.\n")
        << command;
  }
}

// Every piece is the same outline: the marker holds it once and places it
// for each piece, so that twenty pieces add a few hundred bytes each, not
// an outline each. Read back, every piece is there on its layers.
TEST_F(CliLimitsTest, AMarkerHoldsThePiecesOutlineOnce) {
  const Words design = {"--locale",    "C", "--points",     "400",
                        "--precision", "2", "--roll-width", "300"};
  for (const char* extension : {"svg", "dxf"}) {
    qint64 size[2] = {0, 0};
    const char* pieces[2] = {"1", "20"};
    for (int k = 0; k < 2; ++k) {
      const std::string path = PathOf(std::string("marker") + pieces[k] + "." + extension);
      const ToolResult r =
          RunTool(Joined({"layout", "--pieces", pieces[k], "--output", path}, design));
      ASSERT_EQ(r.status, 0) << r.err;
      size[k] = QFileInfo(QString::fromStdString(path)).size();
    }
    // One outline of some 800 vertices is more than ten kilobytes.
    EXPECT_GT(size[0], 10000) << extension;
    EXPECT_LT(size[1] - size[0], 19 * 1000) << extension;
  }
  const SvgContents svg = ReadSvg(PathOf("marker20.svg"));
  EXPECT_EQ(svg.uses, 60);
  int cuts = 0;
  for (const SvgPath& path : svg.paths) {
    cuts += path.layer == "cut" ? 1 : 0;
  }
  EXPECT_EQ(cuts, 20);
  DxfContents dxf;
  ASSERT_TRUE(ReadDxf(PathOf("marker20.dxf"), dxf));
  EXPECT_EQ(dxf.inserts, 20);
  int cutLines = 0;
  for (const DxfPolyline& polyline : dxf.polylines) {
    cutLines += polyline.layer == "CUT" ? 1 : 0;
  }
  EXPECT_EQ(cutLines, 20);
}

// The map draws every piece: a thousand of the largest design would make a
// PDF of gigabytes, refused before the layout is searched for.
TEST_F(CliLimitsTest, ALayoutFileBeyondItsBoundIsRefusedBeforeAnyWork) {
  const std::string path = PathOf("map.pdf");
  const ToolResult r = RunTool({"layout", "--locale", "C", "--roll-width", "152.4", "--pieces",
                                "1000", "--points", "32767", "--precision", "1", "--output", path});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(QString::fromStdString(r.err).contains(QRegularExpression(
      "^The fabric layout's PDF would be about [0-9]+ MB, more than the 200 MB a layout file may "
      "have: lay out fewer pieces, write the marker as SVG or DXF, or generate the design with "
      "fewer points.\n$")))
      << r.err;
  EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
}

}  // namespace
