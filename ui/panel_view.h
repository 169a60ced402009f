#pragma once

#include "design/design_record.h"
#include "ui/picture_area.h"

// One panel laid flat: the dotted centre line, both side edges, dotted width
// lines when there are 25 points or fewer, and at the bottom the overhang arc
// with its two dotted radii, or a solid bottom edge when there is no
// overhang. Sets the coordinate system, clears nothing, and leaves the line
// style solid.
void DrawPanelView(const DesignRecord& record, PictureArea& picture);
