// The descent and the sizing of a canopy family (canopy/), on its own
// areas: S0 and D0 from its shape, its default Cd on S0 and the rates over
// the published range of Cd (the descent's figures at both ends).
#pragma once

#include <optional>
#include <string>

#include "canopy/canopy_family.h"
#include "design/number_locale.h"
#include "flight/descent.h"
#include "flight/sizing.h"

// S0 and D0 of the shape; the opening area is that of the middle of its
// inflated diameter estimate, pi Dp^2 / 4, or 0 where none is published.
ReferenceAreas CanopyReferenceAreas(const CanopyShape& shape);

// One line to each line point, a corner shared by two gores counted once:
// N for the flat and conical canopies, 2 N for the annular (skirt and vent),
// the parasheet's corners, the cross's eight arm corners.
int CanopySuspensionLines(const CanopyParameters& parameters);

// Why a Cd on this area cannot be used for the family: the opening area of a
// family with no published inflated diameter. Nothing otherwise.
std::optional<std::string> CanopyCdAreaRefusal(const CanopyParameters& parameters, CdArea area);

// The descent of the family's canopy (on CanopyFlightInputs); clothGPerCm2
// is its fabric's mass per area (thickness times density), counted on the
// pieces' cloth when the inputs include the canopy's mass.
Descent CalcCanopyDescent(const CanopyParameters& parameters, const FlightInputs& inputs,
                          double clothGPerCm2);

// The inputs for the family's canopy: its Cd range on S0 and, where no Cd is
// given, its default Cd on S0 carried to the inputs' area.
FlightInputs CanopyFlightInputs(const CanopyParameters& parameters, const FlightInputs& inputs);

// The family's nominal diameter for a target, the shape's other parameters
// kept, a vent keeping its share of D0. With the cloth's mass included,
//   v^2 = 2 g (m_p + s k S0) / (rho Cd r S0)
// (k: cloth per S0, r: the Cd's area per S0) gives
//   S0 = 2 g m_p / (rho Cd r v^2 - 2 g s k)
// in closed form: k and r do not change with the size.
struct CanopySizing {
  CanopyParameters parameters;  // with the sized nominal diameter
  Descent descent;
};
std::optional<CanopySizing> SizeCanopyFamily(const CanopyParameters& parameters,
                                             double clothGPerCm2, const FlightInputs& inputs,
                                             const SizingTarget& target, const NumberLocale& locale,
                                             std::string& message);
