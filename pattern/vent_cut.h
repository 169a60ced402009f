// Where a vent cuts the panel. Internal to pattern/.
#pragma once

#include <cstdint>
#include <optional>

#include "design/design_record.h"
#include "pattern/pattern.h"

struct VentCut {
  int16_t below = 0;   // the last computed point the cut panel keeps
  PatternPoint right;  // the right end of the top edge, mm
};

// Half the vent edge: the panel's half-width where the canopy's radius is half
// the vent's diameter, so that nPanels vent edges make pi * d_v.
double VentHalfWidthMm(const DesignRecord& record, double ventDiameterMm);

// Walks down from the apex to the first computed point at least the vent's
// half-width wide and interpolates linearly towards the point above it.
// Nothing when no point is that wide or the cut would leave no panel.
std::optional<VentCut> FindVentCut(const DesignRecord& record, double ventDiameterMm);

// The diameter of the canopy at its widest computed point, cm.
double WidestDiameter(const DesignRecord& record);
