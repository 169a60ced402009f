// The canopy's fabric by its weight per area, as cloth is sold: a short list
// of named fabrics with their nominal weights, and the line that says which
// weight a window uses and where it came from.
//
//   the results window's thickness x density, a typed weight (g/m², oz/yd²)
//   or a named fabric -> g/m² -> x the canopy's cloth area: the fabric's mass
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "design/design_record.h"
#include "design/number_locale.h"

struct NamedFabric {
  const char* name;     // as velgora-cli and the design file name it: "ripstop-1.1"
  const char* caption;  // as the window lists it: "1.1 oz/yd² ripstop nylon"
  const char* kind;     // what the line names after the weights: "ripstop nylon"
  double gPerM2;        // its nominal weight
};

std::span<const NamedFabric> NamedFabrics();
const NamedFabric* FabricNamed(std::string_view name);
// "ripstop-1.1, ripstop-1.9, ...", for the usage text and refusals.
std::string FabricNamesText();

// The most a fabric may weigh per area here, g/m²: canvas is some 400.
inline constexpr double kMaxFabricGPerM2 = 10000;

// The canopy's cloth, cm²: the panels and their overhangs.
double FabricAreaCm2(const DesignRecord& record);

// The material calculator's thickness (cm) x density (g/cm³) as g/m².
double GPerM2OfThicknessDensity(double thicknessCm, double densityGPerCm3);

// "Fabric: 37.3 g/m², 1.1 oz/yd² ripstop nylon"; for a weight not from the
// list `source` follows the weights ("as typed", "from 0.01 cm × 0.1 g/cm³").
std::string FabricWeightLine(double gPerM2, const NamedFabric* named, const std::string& source,
                             const NumberLocale& locale);
