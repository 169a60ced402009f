/*
 * Makes the deliberate copy of a design record, member by member, because the record's own copy
 * constructor is deleted. The vectors are copied in full, so later changes to the source leave the
 * copy alone.
 */
#include "design/design_record.h"

// Every member, so that a new one must be added here as well: the size
// check below fails until it is.
static_assert(sizeof(void*) != 8 || sizeof(DesignRecord) == 224,
              "a member added to DesignRecord must be copied by SnapshotOf");

// Takes no lock: nothing may write to the record during the call.
DesignRecord SnapshotOf(const DesignRecord& record) {
  DesignRecord copy;
  copy.dPointArrayX = record.dPointArrayX;
  copy.dPointArrayY = record.dPointArrayY;
  copy.dPanelPointArrayX = record.dPanelPointArrayX;
  copy.dPanelPointArrayY = record.dPanelPointArrayY;
  copy.nPoints = record.nPoints;
  copy.dDiameter = record.dDiameter;
  copy.dHeight = record.dHeight;
  copy.dOverhang = record.dOverhang;
  copy.nPanels = record.nPanels;
  copy.dPrecisionFactor = record.dPrecisionFactor;
  copy.dRadius = record.dRadius;
  copy.dPerimeter = record.dPerimeter;
  copy.dPanelWidth = record.dPanelWidth;
  copy.dPanelLength = record.dPanelLength;
  copy.dPanelSurfaceArea = record.dPanelSurfaceArea;
  copy.dOverhangRadius = record.dOverhangRadius;
  copy.dOverhangAngle = record.dOverhangAngle;
  copy.dOverhangSurfaceArea = record.dOverhangSurfaceArea;
  copy.dPercentError = record.dPercentError;
  // The flag as it stands now; raising it later in the source does not reach the copy.
  copy.bCancel = record.bCancel;
  return copy;
}
