#include "reports/fabrics.h"

#include <array>

#include "design/number_text.h"
#include "design/units.h"

namespace {

// Nominal weights, as the cloth is sold or as its film's thickness and
// density give it. The woven fabrics' trade names are their weights in
// oz/yd² (US fabric sellers' "1.1 oz ripstop"); coated or finished cloth
// weighs more than its name says.
constexpr std::array<NamedFabric, 7> kFabrics = {{
    // 30 denier nylon ripstop sold as "1.1 oz", the usual rocketry canopy cloth.
    {"ripstop-1.1", "1.1 oz/yd\u00B2 ripstop nylon", "ripstop nylon", 1.1 * kGM2PerOzYd2},
    // 70 denier nylon ripstop sold as "1.9 oz", for heavier recovery canopies.
    {"ripstop-1.9", "1.9 oz/yd\u00B2 ripstop nylon", "ripstop nylon", 1.9 * kGM2PerOzYd2},
    // 190T polyester taffeta (lining and flag cloth), sold at 60 to 70 g/m².
    {"taffeta", "polyester taffeta", "polyester taffeta", 65},
    // Silicone-coated 1.1 oz ripstop ("silnylon"), which finishes at about 1.3
    // oz/yd².
    {"silnylon", "silicone-coated nylon", "silicone-coated nylon", 1.3 * kGM2PerOzYd2},
    // 0.02 mm low-density polyethylene, as in a bin bag: 20 µm at 0.92 g/cm³.
    {"polyethylene", "0.02 mm polyethylene sheet (bin bag)", "polyethylene sheet", 20 * 0.92},
    // Polyester (Mylar) film of 12 µm (half a mil), as in a space blanket, at
    // its data sheet's 1.39 g/cm³.
    {"mylar", "12 \u00B5m Mylar film", "Mylar film", 12 * 1.39},
    // Tissue paper as sold for gift wrap and model aircraft, 17 g/m².
    {"tissue", "tissue paper", "tissue paper", 17},
}};

}  // namespace

std::span<const NamedFabric> NamedFabrics() {
  return kFabrics;
}

const NamedFabric* FabricNamed(std::string_view name) {
  for (const NamedFabric& fabric : kFabrics) {
    if (name == fabric.name) {
      return &fabric;
    }
  }
  return nullptr;
}

std::string FabricNamesText() {
  std::string text;
  for (const NamedFabric& fabric : kFabrics) {
    text += (text.empty() ? "" : ", ") + std::string(fabric.name);
  }
  return text;
}

double FabricAreaCm2(const DesignRecord& record) {
  return (record.dOverhangSurfaceArea + record.dPanelSurfaceArea) *
         static_cast<double>(record.nPanels);
}

double GPerM2OfThicknessDensity(double thicknessCm, double densityGPerCm3) {
  // g/cm² to g/m²: 10,000 cm² to the square metre.
  return thicknessCm * densityGPerCm3 * 1e4;
}

std::string FabricWeightLine(double gPerM2, const NamedFabric* named, const std::string& source,
                             const NumberLocale& locale) {
  const double oz = gPerM2 / kGM2PerOzYd2;
  std::string line = "Fabric: ";
  line += NumberText(Round(gPerM2, 1) + 0.0, locale);
  line += " g/m\u00B2, ";
  line += NumberText(Round(oz, oz < 1 ? 2 : 1) + 0.0, locale);
  line += " oz/yd\u00B2 ";
  return line + (named != nullptr ? named->kind : source);
}
