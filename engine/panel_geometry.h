#pragma once

#include <cstdint>

#include "design/design_record.h"

// The length of the quarter ellipse with semi-axes radius and height, by
// Ramanujan's approximation: the panel's length from rim to apex.
double CalcPanelLength(double radius, double height);

// Flat-panel image of profile point n: the half-width and the distance along
// the centre line from the bottom edge. y is accepted and not used.
void CalcPanelPoint(const DesignRecord& record, int16_t n, double x, double y, double& panelX,
                    double& panelY);

// arctan(x / sqrt(1 - x^2)), for x in [0, 1).
double ArcSin(double x);

// Needs dOverhang > 0. Sets dOverhangRadius, then dOverhangAngle. When
// rounding brings the arcsine's argument to 1 or more, the arc is its
// geometric limit, a half circle of radius dOverhang.
void CalcOverhangArc(DesignRecord& record);
void CalcOverhangArea(DesignRecord& record);
void CalcPanelArea(DesignRecord& record);
