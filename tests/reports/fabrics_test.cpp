#include "reports/fabrics.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The list's weights, each worked from its definition: the trade name's
// oz/yd² at 28.349523125 g / 0.83612736 m², a film's thickness times its
// density.
TEST(FabricsTest, TheNamedFabricsWeighWhatTheirNamesSay) {
  const struct {
    const char* name;
    double gPerM2;
  } cases[] = {
      {"ripstop-1.1", 1.1 * 28.349523125 / 0.83612736},  // 37.296
      {"ripstop-1.9", 1.9 * 28.349523125 / 0.83612736},  // 64.421
      {"silnylon", 1.3 * 28.349523125 / 0.83612736},     // 44.077
      {"polyethylene", 18.4},                            // 20 µm x 0.92 g/cm³
      {"mylar", 16.68},                                  // 12 µm x 1.39 g/cm³
      {"taffeta", 65},
      {"tissue", 17},
  };
  EXPECT_EQ(NamedFabrics().size(), std::size(cases));
  for (const auto& c : cases) {
    const NamedFabric* fabric = FabricNamed(c.name);
    ASSERT_NE(fabric, nullptr) << c.name;
    EXPECT_NEAR(fabric->gPerM2, c.gPerM2, 1e-9) << c.name;
  }
  EXPECT_EQ(FabricNamed("canvas"), nullptr);
  EXPECT_EQ(FabricNamesText(),
            "ripstop-1.1, ripstop-1.9, taffeta, silnylon, polyethylene, mylar, tissue");
}

TEST(FabricsTest, TheLineSaysTheWeightInBothUnitsAndWhereItCameFrom) {
  EXPECT_EQ(
      FabricWeightLine(FabricNamed("ripstop-1.1")->gPerM2, FabricNamed("ripstop-1.1"), "", {}),
      "Fabric: 37.3 g/m\u00B2, 1.1 oz/yd\u00B2 ripstop nylon");
  // 18.4 g/m² is 0.5427 oz/yd²: two decimals below one ounce.
  EXPECT_EQ(FabricWeightLine(18.4, FabricNamed("polyethylene"), "", {","}),
            "Fabric: 18,4 g/m\u00B2, 0,54 oz/yd\u00B2 polyethylene sheet");
  // The calculator's defaults, 0.01 cm x 0.1 g/cm³, are 10 g/m².
  EXPECT_DOUBLE_EQ(GPerM2OfThicknessDensity(0.01, 0.1), 10);
  EXPECT_EQ(FabricWeightLine(10, nullptr, "from 0.01 cm \u00D7 0.1 g/cm\u00B3", {}),
            "Fabric: 10 g/m\u00B2, 0.29 oz/yd\u00B2 from 0.01 cm \u00D7 0.1 g/cm\u00B3");
}

}  // namespace
