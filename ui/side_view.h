#pragma once

#include "design/design_record.h"
#include "ui/picture_area.h"

// The canopy seen from the side: the profile points joined and mirrored about
// the axis, with a dotted chord at the height of every point but the apex
// when there are 25 points or fewer. Sets the coordinate system, clears
// nothing, and leaves the line style solid.
void DrawSideView(const DesignRecord& record, PictureArea& picture);
