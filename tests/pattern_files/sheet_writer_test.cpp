// The SVG sheet's coordinates and outline paths, worked by hand: the square
// 0..10 with one arc edge, on a sheet whose top edge is y = 10 of the
// drawing.
#include <gtest/gtest.h>

#include <string>

#include "pattern_files/sheet_writer.h"

namespace {

// tan(270 degrees / 4): the bulge of an arc of three quarters of a circle.
constexpr double kThreeQuarterBulge = 2.414213562373095;

struct ArcCase {
  const char* name;
  double bulge;  // of the edge from (10, 0) to (10, 10)
  const char* arc;
};

// The right-hand edge, from the sheet's (10, 10) up to (10, 0). Bulge 1 is a
// half circle about (10, 5) through the drawing's (15, 5), out of the
// square: on the sheet it runs from straight below the centre through its
// right to straight above, angles falling in SVG's sense, so sweep flag 0.
// Bulge -1 goes through (5, 5), into the square, sweep flag 1. Three
// quarters of a circle on a chord of 10 have the radius 5 / sin(45 degrees)
// and take the large arc.
const ArcCase kArcCases[] = {
    {"HalfCircleOutwards", 1, " A 5.000 5.000 0 0 0 10.000 0.000"},
    {"HalfCircleInwards", -1, " A 5.000 5.000 0 0 1 10.000 0.000"},
    {"ThreeQuartersOutwards", kThreeQuarterBulge, " A 7.071 7.071 0 1 0 10.000 0.000"},
    {"ThreeQuartersInwards", -kThreeQuarterBulge, " A 7.071 7.071 0 1 1 10.000 0.000"},
    {"Straight", 0, " L 10.000 0.000"},
};

TEST(SvgSheetTest, OutlineDataDrawsEachArcWithItsRadiusSizeAndSense) {
  const SvgSheet sheet{20, 10, 0, 10};
  for (const ArcCase& c : kArcCases) {
    const Outline square = {{{0, 0}, 0}, {{10, 0}, c.bulge}, {{10, 10}, 0}, {{0, 10}, 0}};
    // The last edge, back to the start, is the path's close.
    EXPECT_EQ(sheet.OutlineData(square),
              std::string("M 0.000 10.000 L 10.000 10.000") + c.arc + " L 0.000 0.000 Z")
        << c.name;
  }
}

TEST(SvgSheetTest, AClosingArcIsDrawnBeforeTheClose) {
  const SvgSheet sheet{20, 10, 0, 10};
  const Outline dome = {{{0, 0}, 0}, {{10, 0}, 1}};  // the half circle above (5, 0)
  EXPECT_EQ(sheet.OutlineData(dome),
            "M 0.000 10.000 L 10.000 10.000 A 5.000 5.000 0 0 0 0.000 10.000 Z");
  EXPECT_EQ(sheet.OutlineData({}), "");
}

TEST(SvgSheetTest, PointsMoveByTheSheetsCornerAndTurnYDown) {
  // The drawing's x -10 at the left edge, its y 30 at the top.
  const SvgSheet sheet{50, 40, -10, 30};
  EXPECT_EQ(sheet.Point({0, 0}), "10.000 30.000");
  EXPECT_EQ(sheet.Point({-10, 30}), "0.000 0.000");
  EXPECT_EQ(sheet.Point({40, -10}), "50.000 40.000");
  EXPECT_EQ(sheet.X(2.5), "12.500");
  EXPECT_EQ(sheet.Y(30.0004), "0.000");  // not "-0.000"
}

TEST(SvgSheetTest, StartNamesTheSheetsSizeAndXLinkOnlyWhereAsked) {
  const SvgSheet sheet{210, 297.5, 0, 0};
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  const std::string rest =
      "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" version=\"1.1\" "
      "width=\"210.000mm\" height=\"297.500mm\" viewBox=\"0 0 210.000 297.500\">\n"
      "  <title>Velgora fabric layout</title>\n";
  EXPECT_EQ(sheet.Start("Velgora fabric layout"),
            declaration + "<svg xmlns=\"http://www.w3.org/2000/svg\" " + rest);
  EXPECT_EQ(sheet.Start("Velgora fabric layout", true),
            declaration +
                "<svg xmlns=\"http://www.w3.org/2000/svg\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
                rest);
}

}  // namespace
