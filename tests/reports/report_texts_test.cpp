/*
 * Compares the analysis and panel coordinate texts line by line with values that follow from the
 * default design. Most tests run a real generation from input texts, render the record and split
 * the result at CR LF. Expected line numbers count from 1, while the split vectors are indexed
 * from 0. Whether a text ends with CR LF shows in the split as an extra empty element, so the size
 * checks cover the ending too.
 */
#include "reports/report_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/crlf_lines.h"
#include "tests/support/design_inputs.h"

namespace {

// True when a line feed lacks its carriage return, as at index 4 of "a\r\nb\nc". The test for i ==
// 0 comes first because i - 1 would wrap around there. CrLfLines would leave such a line feed
// inside an element.
bool HasBareLineFeed(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
      return true;
    }
  }
  return false;
}

// These are the captions that AnalysisText prints; kTangentPoints and kAngleRepetition are the
// list indexes that the generation takes.
const std::string kTangent = AlgorithmCaption(ProfileAlgorithm::kTangentPoints);
const std::string kAngle = AlgorithmCaption(ProfileAlgorithm::kAngleRepetition);

class DefaultDesignTest : public testing::Test {
 protected:
  // Runs before each test on a new fixture object, so no test sees a record changed by another.
  void SetUp() override { GenerateFromTexts(record, InputTexts{}, kTangentPoints); }
  DesignRecord record;
};

TEST_F(DefaultDesignTest, AnalysisHasTheFixedLines) {
  const std::string text = AnalysisText(record, kTangent, {});
  EXPECT_FALSE(HasBareLineFeed(text));
  const std::vector<std::string> lines = CrLfLines(text);
  // Stops the test on a mismatch, since the indexing below would run past a shorter vector. The
  // 28th element is a surface area line, so the text has no closing CR LF.
  ASSERT_EQ(lines.size(), 28u);
  const std::pair<int, const char*> fixed[] = {
      {1, "Diameter: 100 cm"},
      {2, "Height: 50 cm"},
      {3, "Bottom Overhang: 10 cm"},
      {4, "# of Panels: 8"},
      {5, "# of Calculated Points: 10"},
      {6, ""},
      {7, "Algorithm: Tangent Points (10/99)"},
      {8, "Precision Factor: 3"},
      {10, ""},
      {11, "Circumference: 314.16 cm"},
      {12, "Area of Opening: 7853.98 sq cm"},
      {13, "Inner Volume: 261799.39 cu cm"},
      {16, ""},
      {17, "(x^2) / (50^2) + (y^2) / (50^2) = 1"},
      {18, "(b / a) = 1"},
      {19, ""},
      {20, "Panel Dimentions (excluding overhang)"},
      {21, "Length: 78.54 cm"},
      {22, "Max. Width: 39.27 cm"},
      {24, ""},
      {25, "Panel Dimentions (including overhang)"},
      {26, "Length: 88.54 cm"},
      {27, "Max. Width: 39.27 cm"},
  };
  for (const auto& [number, expected] : fixed) {
    EXPECT_EQ(lines[number - 1], expected) << "line " << number;
  }
  // The lines that depend on the algorithm's result: their frame only.
  EXPECT_TRUE(lines[8].starts_with("Percent Error: 0") && lines[8].ends_with("%")) << lines[8];
  EXPECT_TRUE(lines[13].starts_with("Surface Area (w/o overhang): ")) << lines[13];
  EXPECT_TRUE(lines[14].starts_with("Total Surface Area: ")) << lines[14];
  EXPECT_TRUE(lines[22].starts_with("Surf. Area: ") && lines[22].ends_with(" sq cm"));
  EXPECT_TRUE(lines[27].starts_with("Surf. Area: ") && lines[27].ends_with(" sq cm"));
}

// The record stays the one made with tangent points; only the caption passed in differs. This
// shows that the algorithm's name comes from the argument and not from the record.
TEST_F(DefaultDesignTest, AnotherCaptionChangesLineSevenAlone) {
  const std::vector<std::string> tangent = CrLfLines(AnalysisText(record, kTangent, {}));
  const std::vector<std::string> angle = CrLfLines(AnalysisText(record, kAngle, {}));
  ASSERT_EQ(angle.size(), tangent.size());
  for (std::size_t i = 0; i < tangent.size(); ++i) {
    if (i == 6) {
      EXPECT_EQ(angle[i], "Algorithm: Angle Repetition (3/99)");
    } else {
      EXPECT_EQ(angle[i], tangent[i]) << "line " << i + 1;
    }
  }
}

TEST_F(DefaultDesignTest, CoordinatesRunFromTheApexThenTheOverhangBlock) {
  const std::string text = PanelCoordinatesText(record, {});
  EXPECT_FALSE(HasBareLineFeed(text));
  const std::vector<std::string> lines = CrLfLines(text);
  // Ten points, an empty line and three arc lines, with no CR LF after the last.
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "(+/- 0 cm, 78.54 cm)");
  // The walk ends a hair beyond the rim: still 19.63 after rounding.
  EXPECT_EQ(lines[9], "(+/- 19.63 cm, 0 cm)");
  EXPECT_EQ(lines[10], "");
  // The arc spans the panel's width and reaches 10 cm below the rim: 24.28 - 14.28 = 10, and the
  // root of 14.28^2 + 19.63^2 is 24.28. The angle is 2 * asin(19.63 / 24.28), about 1.884.
  EXPECT_EQ(lines[11], "Vertex of Overhang Arc: (0 cm, 14.28 cm)");
  EXPECT_EQ(lines[12], "Radius of Arc: 24.28 cm");
  EXPECT_EQ(lines[13], "Angle of Arc: 1.8842 radians");
}

TEST_F(DefaultDesignTest, CommaLocaleWritesDecimalCommas) {
  const std::vector<std::string> coordinates = CrLfLines(PanelCoordinatesText(record, {","}));
  // Only the decimal separator changes; the comma and space between the two coordinates stay.
  EXPECT_EQ(coordinates[0], "(+/- 0 cm, 78,54 cm)");
  EXPECT_EQ(coordinates[13], "Angle of Arc: 1,8842 radians");
  const std::vector<std::string> analysis = CrLfLines(AnalysisText(record, kTangent, {","}));
  EXPECT_EQ(analysis[10], "Circumference: 314,16 cm");
  EXPECT_EQ(analysis[21], "Max. Width: 39,27 cm");
}

TEST(AngleRepetitionDesignTest, LastCoordinateLineIsTheRim) {
  DesignRecord record;
  GenerateFromTexts(record, InputTexts{}, kAngleRepetition);
  const std::vector<std::string> lines = CrLfLines(PanelCoordinatesText(record, {}));
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "(+/- 0 cm, 78.54 cm)");
  EXPECT_EQ(lines[9], "(+/- 19.63 cm, 0 cm)");
}

TEST(NoOverhangDesignTest, CoordinatesEndWithTheLastPointAndLengthsAgree) {
  // Zero and negative overhangs both drop the arc block, and the last point then keeps its CR LF.
  for (const char* overhang : {"0", "-5"}) {
    DesignRecord record;
    InputTexts texts;
    texts.overhang = overhang;
    GenerateFromTexts(record, texts, kTangentPoints);
    const std::string coordinates = PanelCoordinatesText(record, {});
    EXPECT_TRUE(coordinates.ends_with(" cm)\r\n")) << overhang;
    const std::vector<std::string> lines = CrLfLines(coordinates);
    EXPECT_EQ(lines.size(), 11u) << overhang;  // ten points and the empty rest
    const std::vector<std::string> analysis = CrLfLines(AnalysisText(record, kTangent, {}));
    ASSERT_EQ(analysis.size(), 28u);
    // Neither overhang changes the area or the width. A negative one still enters the length:
    // 78.54 - 5 = 73.54.
    EXPECT_EQ(analysis[27], analysis[22]) << overhang;
    EXPECT_EQ(analysis[26], analysis[21]) << overhang;
    if (std::string(overhang) == "0") {
      EXPECT_EQ(analysis[25], analysis[20]);
    } else {
      EXPECT_EQ(analysis[2], "Bottom Overhang: -5 cm");
      EXPECT_EQ(analysis[25], "Length: 73.54 cm");
    }
  }
}

struct PrecisionCase {
  double precision;
  const char* line;
};

TEST(AnalysisTextTest, PrecisionFactorHasOneDecimalTiesToEven) {
  // 2.25 and 2.75 lie exactly between two tenths and go to the even one, 2.2 and 2.8; 0.05 counts
  // as a tie too and gives 0. A zero decimal is dropped, so 3 is not written as 3.0.
  const PrecisionCase cases[] = {{3, "Precision Factor: 3"},
                                 {2.25, "Precision Factor: 2.2"},
                                 {2.75, "Precision Factor: 2.8"},
                                 {0.05, "Precision Factor: 0"},
                                 {10, "Precision Factor: 10"}};
  for (const PrecisionCase& c : cases) {
    // Filled by hand without a generation, so the precision reaches the text exactly as given.
    DesignRecord record;
    record.dDiameter = 100;
    record.dRadius = 50;
    record.dHeight = 50;
    record.dPrecisionFactor = c.precision;
    EXPECT_EQ(CrLfLines(AnalysisText(record, kTangent, {}))[7], c.line);
  }
}

}  // namespace
