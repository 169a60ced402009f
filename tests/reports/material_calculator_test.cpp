/*
 * Checks CalculateMaterial, the default thickness and density texts, and CheckMaterialTexts
 * through tables of typed texts. Every calculation uses the same record, whose areas and panel
 * count give a total of 10000, so the expected results can be worked out by hand.
 * CalculateMaterial answers an unusable input with two empty texts and no reason;
 * CheckMaterialTexts supplies the reason through a callback.
 */
#include "reports/material_calculator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of typed texts and the texts expected back. The result is all or nothing: when either
// number is unusable, both expected texts are empty, even if the volume alone could be calculated.
struct MaterialCase {
  const char* name;
  const char* thickness;
  const char* density;
  NumberLocale locale;
  const char* volume;  // "" with mass "": nothing to show
  const char* mass;
};

class CalculateMaterialTest : public testing::TestWithParam<MaterialCase> {};

TEST_P(CalculateMaterialTest, GivesVolumeAndMassTexts) {
  const MaterialCase& c = GetParam();
  DesignRecord record;
  // The overhang area counts for each panel as well: (1000 + 250) * 8 = 10000. With thickness 0.01
  // the volume is 100, and with density 0.1 the mass is 10.
  record.dPanelSurfaceArea = 1000;
  record.dOverhangSurfaceArea = 250;
  record.nPanels = 8;
  const MaterialTexts texts = CalculateMaterial(record, c.thickness, c.density, c.locale);
  EXPECT_EQ(texts.volume, c.volume);
  EXPECT_EQ(texts.mass, c.mass);
}

// The first member of each row becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores. The overflow rows sit just beyond the largest double, about
// 1.8e308: 1e306 * 10000 = 1e310 fails at the volume, while 0.01 * 10000 * 1e307 = 1e309 fails
// only at the mass. BothNegative has a positive mass, so a check of the product's sign alone would
// miss it.
INSTANTIATE_TEST_SUITE_P(
    Cases, CalculateMaterialTest,
    testing::Values(MaterialCase{"Defaults", "0.01", "0.1", {"."}, "100", "10"},
                    MaterialCase{"NotRounded", "0.0123456", "0.1", {"."}, "123.456", "12.3456"},
                    MaterialCase{"DecimalComma", "0,01", "0,15", {","}, "100", "15"},
                    MaterialCase{"CommaResult", "0,0125", "0,1", {","}, "125", "12,5"},
                    MaterialCase{"ThicknessNotANumber", "thin", "0.1", {"."}, "", ""},
                    MaterialCase{"DensityNotANumber", "0.01", "", {"."}, "", ""},
                    MaterialCase{"PointInCommaLocale", "0.01", "0,1", {","}, "", ""},
                    MaterialCase{"ZeroThickness", "0", "0.1", {"."}, "0", "0"},
                    MaterialCase{"NegativeZeroDensity", "0.01", "-0", {"."}, "100", "0"},
                    MaterialCase{"LargeButFinite", "1e300", "1e3", {"."}, "1E+304", "1E+307"},
                    MaterialCase{"VolumeOverflows", "1e306", "0.1", {"."}, "", ""},
                    MaterialCase{"MassOverflows", "0.01", "1e307", {"."}, "", ""},
                    MaterialCase{"ThicknessBeyondDouble", "1e309", "0.1", {"."}, "", ""},
                    MaterialCase{"NegativeThickness", "-0.01", "0.1", {"."}, "", ""},
                    MaterialCase{"NegativeDensity", "0.01", "-0.1", {"."}, "", ""},
                    MaterialCase{"BothNegative", "-0.01", "-0.1", {"."}, "", ""},
                    MaterialCase{"NegativeBeyondDouble", "-1e309", "0.1", {"."}, "", ""}),
    [](const testing::TestParamInfo<MaterialCase>& info) { return std::string(info.param.name); });

TEST(MaterialDefaultsTest, AreWrittenInTheLocaleAndReadBackByIt) {
  struct Case {
    NumberLocale locale;
    const char* thickness;
    const char* density;
  };
  // The third separator takes two bytes, so code that handles one char fails here. Its literals
  // are split because a hex escape takes in every hex digit that follows: "\xab01" would be read
  // as one escape.
  const Case cases[] = {{{"."}, "0.01", "0.1"},
                        {{","}, "0,01", "0,1"},
                        {{"\xd9\xab"},
                         "0\xd9\xab"
                         "01",
                         "0\xd9\xab"
                         "1"}};
  DesignRecord record;
  record.dPanelSurfaceArea = 1000;
  record.dOverhangSurfaceArea = 250;
  record.nPanels = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thickness);
    EXPECT_EQ(DefaultThicknessText(c.locale), c.thickness);
    EXPECT_EQ(DefaultDensityText(c.locale), c.density);
    // Feeding the default texts back proves that writer and reader agree on the separator. The
    // results are whole numbers, so they read the same in all three locales.
    const MaterialTexts texts = CalculateMaterial(record, DefaultThicknessText(c.locale),
                                                  DefaultDensityText(c.locale), c.locale);
    EXPECT_EQ(texts.volume, "100");
    EXPECT_EQ(texts.mass, "10");
  }
}

TEST(CheckMaterialTextsTest, ShowsTheFirstRefusal) {
  const std::string cannot = "The volume and mass cannot be calculated because the ";
  struct Case {
    const char* name;
    const char* thickness;
    const char* density;
    NumberLocale locale;
    std::string message;  // empty: both pass
  };
  // Thickness is judged before density: "-0.01" with "x" reports only the negative thickness. The
  // separator hint appears for a number written with the other separator, not for "thin" or an
  // empty text. A size beyond a double passes here, although CalculateMaterial shows nothing for
  // it, but "-1e309" is still refused as negative.
  const Case cases[] = {
      {"CheckMaterialTexts(defaults)", "0.01", "0.1", {"."}, ""},
      {"CheckMaterialTexts(zero)", "0", "-0", {"."}, ""},
      {"CheckMaterialTexts(beyond a double)", "1e309", "1e309", {"."}, ""},
      {"CheckMaterialTexts(thickness thin)",
       "thin",
       "0.1",
       {"."},
       cannot + "thickness is not a number."},
      {"CheckMaterialTexts(density empty)", "0.01", "", {"."}, cannot + "density is not a number."},
      {"CheckMaterialTexts(point in comma locale)",
       "0.01",
       "0,1",
       {","},
       cannot + "thickness is not a number.  Use \",\" as the decimal separator."},
      {"CheckMaterialTexts(comma in point locale)",
       "0.01",
       "0,1",
       {"."},
       cannot + "density is not a number.  Use \".\" as the decimal separator."},
      {"CheckMaterialTexts(negative thickness)",
       "-0.01",
       "x",
       {"."},
       cannot + "thickness must not be negative."},
      {"CheckMaterialTexts(negative density)",
       "0.01",
       "-1e309",
       {"."},
       cannot + "density must not be negative."},
  };
  for (const Case& c : cases) {
    // Collecting the messages in a vector checks their number as well as their wording: none after
    // a pass, exactly one after a refusal.
    std::vector<std::string> shown;
    const bool passed = CheckMaterialTexts(c.thickness, c.density, c.locale,
                                           [&](const std::string& m) { shown.push_back(m); });
    EXPECT_EQ(passed, c.message.empty()) << c.name;
    EXPECT_EQ(shown,
              c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message})
        << c.name;
  }
}

}  // namespace
