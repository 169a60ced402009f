// The units a cutting pattern is drawn in, as the files, the window and
// velgora-cli name them.
#pragma once

#include <array>

#include "design/choice_names.h"
#include "design/units.h"

// Metric: the DXF in millimetres, the labels in centimetres. Inches: both in inches.
enum class PatternUnits { Metric, Inches };

struct PatternUnitsSpec {
  PatternUnits units;
  const char* name;       // as the command line and the settings name them: "mm", "in"
  const char* labelUnit;  // the labels' lengths, as the window lists them: "cm", "in"
  double mmPerLabelUnit;
};
inline constexpr std::array<PatternUnitsSpec, 2> kPatternUnits = {{
    {PatternUnits::Metric, "mm", "cm", kMmPerCm},
    {PatternUnits::Inches, "in", "in", kMmPerInch},
}};
static_assert(InChoiceOrder(kPatternUnits, &PatternUnitsSpec::units),
              "kPatternUnits is in the enum's order");
inline constexpr auto kPatternUnitsNames = ChoiceNamesOf<PatternUnits>(kPatternUnits);
