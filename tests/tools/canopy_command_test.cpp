// velgora-cli's --family: each family's pattern and layout, read back by
// real readers; its options refused where they do not belong.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <string>
#include <vector>

#include "tests/pattern_files/file_readers.h"
#include "tests/tools/run_tool.h"

namespace {

// Shoelace formula: adds the cross product of each vertex with the next, and the modulo joins the
// last to the first, so the outline needs no repeated closing vertex. The unit square (0,0),
// (1,0), (1,1), (0,1) adds 0 + 1 + 1 + 0 = 2 and gives 1. The sign follows the direction:
// counterclockwise is positive, clockwise negative. An empty outline gives 0, as the loop never
// reaches the modulo.
double PolygonArea(const std::vector<OutlineVertex>& v) {
  double twice = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    twice += v[i].x * v[(i + 1) % v.size()].y - v[i].y * v[(i + 1) % v.size()].x;
  }
  return twice / 2;
}

// Each test writes into a temporary folder of its own, which Qt removes with the fixture, so a
// file found there comes from that test's own runs.
class CanopyCliTest : public testing::Test {
 protected:
  std::string Path(const char* name) const {
    return QDir(dir_.path()).filePath(name).toStdString();
  }
  QTemporaryDir dir_;
};

// A hexagon 60.96 cm across flats holds 3218.2557 cm^2 (6 a^2 tan 30 with
// a = 30.48); its sew line in the DXF, in millimetres, holds that area.
TEST_F(CanopyCliTest, ParasheetSizedAcrossFlatsReadsBackFromTheDxf) {
  const std::string dxfPath = Path("hex.dxf");
  const ToolResult r =
      RunTool({"pattern", "--locale", "C", "--family", "parasheet", "--sides", "6", "--across",
               "flats", "--natural-size", "60.96", "--output", dxfPath});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dxfPath + ": 1 sheet\n");
  DxfContents dxf;
  ASSERT_TRUE(ReadDxf(dxfPath, dxf));
  // Remembers that a sew line was seen. Without the check after the loop, a drawing with no
  // polyline on SEW would pass with nothing measured.
  bool sew = false;
  for (const DxfPolyline& polyline : dxf.polylines) {
    if (polyline.layer == "SEW") {
      sew = true;
      ASSERT_EQ(polyline.vertices.size(), 6u);
      // 3218.2557 cm^2 is 321825.57 mm^2, as one cm^2 holds 100 mm^2. The area is signed, so this
      // also requires the vertices to run counterclockwise.
      EXPECT_NEAR(PolygonArea(polyline.vertices), 321825.57091520744, 0.5);
    }
  }
  EXPECT_TRUE(sew);
}

TEST_F(CanopyCliTest, EveryFamilyWritesItsPatternAndLaysItOut) {
  SKIP_WITHOUT_POPPLER();
  // The piece counts are those of the families' defaults, since the runs give neither gores nor
  // sides: eight gores for flat, conical and annular, one piece for parasheet and cross.
  const struct {
    const char* family;
    int pieces;
  } cases[] = {{"flat", 8}, {"parasheet", 1}, {"conical", 8}, {"cross", 1}, {"annular", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.family);
    const ToolResult pdf = RunTool({"pattern", "--locale", "C", "--family", c.family, "--paper",
                                    "a4", "--output", Path("piece.pdf")});
    // Every family writes to the same piece.pdf, so a failed run must end the test here, before
    // the pages of the family before it are read as its own.
    ASSERT_EQ(pdf.status, 0) << pdf.err;
    EXPECT_FALSE(PdfPageSizes(Path("piece.pdf")).empty());
    const ToolResult layout =
        RunTool({"layout", "--locale", "C", "--family", c.family, "--roll-width", "150", "--json"});
    ASSERT_EQ(layout.status, 0) << layout.err;
    const QJsonObject json =
        QJsonDocument::fromJson(QByteArray::fromStdString(layout.out)).object();
    // toInt gives 0 for a missing key or for output that is not JSON, which matches none of the
    // expected counts.
    EXPECT_EQ(json["pieces"].toInt(), c.pieces);
  }
  // A one-piece canopy is a piece on the roll, not a gore.
  const ToolResult line =
      RunTool({"layout", "--locale", "C", "--family", "parasheet", "--roll-width", "150"});
  ASSERT_EQ(line.status, 0) << line.err;
  EXPECT_TRUE(line.out.starts_with("1 piece on ")) << line.out;
  // Two strips for the cross.
  const ToolResult strips = RunTool({"layout", "--locale", "C", "--family", "cross", "--cut",
                                     "two-strips", "--roll-width", "150", "--json"});
  ASSERT_EQ(strips.status, 0) << strips.err;
  EXPECT_EQ(
      QJsonDocument::fromJson(QByteArray::fromStdString(strips.out)).object()["pieces"].toInt(), 2);
}

// save keeps the family in the file; a command given the file works on the
// family, and the same command with the family's options gives the same bytes.
TEST_F(CanopyCliTest, SaveKeepsTheFamilyThatTheFileThenGivesEveryCommand) {
  const std::string design = Path("flat.velgora");
  // Twelve gores rather than the default eight, so that the value read back can only have come
  // from the options given here.
  const ToolResult saved =
      RunTool({"save", "--locale", "C", "--family", "flat", "--gores", "12", "--vent-diameter",
               "10", "--nominal-diameter", "120", "--output", design});
  ASSERT_EQ(saved.status, 0) << saved.err;
  QFile file(QString::fromStdString(design));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  EXPECT_EQ(root["version"].toInt(), 2);
  const QJsonObject canopy = root["canopy"].toObject();
  EXPECT_EQ(canopy["family"].toString(), "flat");
  EXPECT_EQ(canopy["gores"].toDouble(), 12);
  EXPECT_EQ(canopy["vent_diameter"].toDouble(), 10);
  // The file keeps the number given as --nominal-diameter under the name size.
  EXPECT_EQ(canopy["size"].toDouble(), 120);
  // The dome's own vent stays as it was.
  EXPECT_EQ(root["pattern"].toObject()["vent_diameter"].toDouble(), 0);

  // Both runs write the SVG to standard output, so the two patterns can be compared byte for byte
  // without files between them.
  const ToolResult fromFile =
      RunTool({"pattern", "--locale", "C", "--design", design, "--output", "-", "--format", "svg"});
  const ToolResult typed =
      RunTool({"pattern", "--locale", "C", "--family", "flat", "--gores", "12", "--vent-diameter",
               "10", "--nominal-diameter", "120", "--output", "-", "--format", "svg"});
  ASSERT_EQ(fromFile.status, 0) << fromFile.err;
  EXPECT_EQ(fromFile.out, typed.out);
  // Equal outputs alone would not show which canopy was drawn; the title shows that it is the flat
  // one.
  EXPECT_NE(fromFile.out.find("Canopy: Flat circular"), std::string::npos);

  // No --family is given here: the family read from the design file decides that --sides does not
  // belong.
  const ToolResult strayed = RunTool({"save", "--locale", "C", "--design", design, "--sides", "6",
                                      "--output", Path("other.velgora")});
  EXPECT_EQ(strayed.status, 64);
  EXPECT_EQ(strayed.err, "velgora-cli: --sides does not apply to the flat canopy\n");
}

// The figures worked in Python: v = sqrt(2 m g / (rho Cd S0)) with S0 of
// D0 = 1 m and 7.854 g of cloth; at Cd 0.80, 3.597 m/s. Sized for 5 m/s, a
// 200 g payload needs S0 = 2 g m / (rho Cd v^2 - 2 g s), D0 46.83 cm.
TEST_F(CanopyCliTest, DescentAndSizeWorkOnTheFamilysCanopy) {
  // S0 is pi/4 = 0.7854 m^2 and the falling mass 500 + 7.854 = 507.854 g. At Cd 0.75, v^2 = 2 x
  // 0.507854 x 9.80665 / (1.225 x 0.75 x 0.7854) = 13.80, so v is 3.72 m/s. The range in the
  // output starts with the higher Cd, which gives the slower descent.
  const ToolResult descent = RunTool({"descent", "--locale", "C", "--family", "flat",
                                      "--payload-mass", "500", "--air-density", "1.225"});
  ASSERT_EQ(descent.status, 0) << descent.err;
  EXPECT_NE(descent.out.find("Canopy: Flat circular\n"), std::string::npos) << descent.out;
  EXPECT_NE(descent.out.find("Drag coefficient: Cd 0.75 on the fabric area\n"), std::string::npos);
  EXPECT_NE(descent.out.find(
                "Descent rate: 3.72 m/s (3.60 to 3.72 over Cd 0.8 to 0.75 on the fabric area)\n"),
            std::string::npos)
      << descent.out;
  EXPECT_NE(descent.out.find("Suspension lines: 8 of 1.000 m, 8.000 m in all\n"),
            std::string::npos);

  const ToolResult size =
      RunTool({"size", "--locale", "C", "--family", "parasheet", "--payload-mass", "200",
               "--descent-rate", "5", "--air-density", "1.225"});
  ASSERT_EQ(size.status, 0) << size.err;
  // The two lengths describe one area: D0 46.83 cm gives S0 = pi/4 x 46.83^2 = 1722.4 cm^2. A
  // hexagon holds 6 a^2 tan 30, so a is 22.30 cm and the distance across flats, 2a, is 44.60 cm.
  EXPECT_TRUE(size.out.starts_with("Nominal diameter (D0): 46.83 cm\nAcross flats: 44.60 cm\n"))
      << size.out;
  EXPECT_NE(size.out.find("Opening area: not known: no inflated diameter is published\n"),
            std::string::npos);

  // A drag coefficient on the opening area needs that area, which the size output above gives as
  // not known for a parasheet, so the command fails with 2 although the option itself is accepted.
  const ToolResult opening = RunTool({"descent", "--locale", "C", "--family", "parasheet",
                                      "--payload-mass", "200", "--cd-area", "opening"});
  EXPECT_EQ(opening.status, 2);
  // With no family the command works on the dome, and there descent refuses --vent-diameter as
  // wrong usage.
  const ToolResult dome = RunTool({"descent", "--payload-mass", "200", "--vent-diameter", "5"});
  EXPECT_EQ(dome.status, 64);
}

TEST_F(CanopyCliTest, WithoutAFamilyTheDomeIsAsBefore) {
  const ToolResult plain = RunTool({"pattern", "--output", "-", "--format", "svg"});
  const ToolResult dome =
      RunTool({"pattern", "--family", "dome", "--output", "-", "--format", "svg"});
  // Checked before the outputs are compared, because two failed runs with nothing on standard
  // output would also be equal.
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(dome.status, 0) << dome.err;
  EXPECT_EQ(dome.out, plain.out);
}

TEST_F(CanopyCliTest, RefusesOptionsThatDoNotGoWithTheFamily) {
  // The status tells the two kinds of refusal apart. 64 stands for wrong usage: an unknown family,
  // an option of another family, or two options that exclude each other. 2 stands for an option
  // that belongs but whose value cannot be used, such as 2 gores where 3 is the least, a cone
  // angle of 35 where 30 is the most, or a word for a number.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"--family", "ringsail"},
       64,
       "velgora-cli: --family takes dome, flat, parasheet, conical, cross or annular\n"},
      {{"--gores", "8"}, 64, "velgora-cli: --gores does not apply to the dome canopy\n"},
      {{"--nominal-diameter", "80"},
       64,
       "velgora-cli: --nominal-diameter needs --family flat, parasheet, conical, cross or "
       "annular\n"},
      {{"--family", "flat", "--sides", "6"},
       64,
       "velgora-cli: --sides does not apply to the flat canopy\n"},
      {{"--family", "cross", "--vent-diameter", "5"},
       64,
       "velgora-cli: --vent-diameter does not apply to the cross canopy\n"},
      {{"--family", "flat", "--diameter", "80"},
       64,
       "velgora-cli: --diameter is the dome's; the flat canopy takes --nominal-diameter or "
       "--natural-size\n"},
      {{"--family", "flat", "--nominal-diameter", "80", "--natural-size", "80"},
       64,
       "velgora-cli: give --nominal-diameter or --natural-size, not both\n"},
      {{"--family", "flat", "--gores", "2"},
       2,
       "The canopy cannot be made because the number of gores must be from 3 to 64.\n"},
      {{"--family", "conical", "--cone-angle", "35"},
       2,
       "The canopy cannot be made because the cone angle must be from 10 to 30 degrees.\n"},
      {{"--family", "parasheet", "--sides", "six"},
       2,
       "The canopy cannot be made because the number of sides is not a number.\n"},
  };
  for (const auto& c : cases) {
    // The arguments shared by the cases form a valid command by themselves, so a refusal can only
    // come from the options that the case adds.
    std::vector<std::string> args = {"pattern", "--locale", "C", "--output", Path("x.svg")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolResult r = RunTool(args);
    // The expected message is printed on failure to show which row it was, as the rows have no
    // names.
    EXPECT_EQ(r.status, c.status) << c.err;
    EXPECT_EQ(r.err, c.err);
    // A refused command must leave no output file. The cases share one path and nothing deletes it
    // between them, so a file written by one case makes the later ones fail too; look at the first
    // failure.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("x.svg"))));
  }
}

}  // namespace
