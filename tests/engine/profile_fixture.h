#pragma once

#include <cmath>
#include <string>

#include "design/constants.h"
#include "design/design_record.h"
#include "engine/profile_run.h"
#include "tests/support/recording_sink.h"

// A record as the driver hands it to a profile algorithm: inputs stored,
// dimensions derived, fresh arrays with the rim point at index 0. Running an
// algorithm alone shows what it computed for the apex before the driver
// overwrites it.
class ProfileFixture {
 public:
  ProfileFixture(double diameter, double height, int16_t points, double precision) : sink(record) {
    record.dDiameter = diameter;
    record.dHeight = height;
    record.nPoints = points;
    record.nPanels = 8;
    record.dPointArrayX.assign(points, 0.0);
    record.dPointArrayY.assign(points, 0.0);
    record.dRadius = diameter / 2;
    const double r = record.dRadius;
    const double h = height;
    record.dPanelLength = (3 * (r + h) - std::sqrt((3 * h + r) * (3 * r + h))) * kPi / 4;
    record.dPrecisionFactor = precision;
    record.dPointArrayX[0] = r;
  }

  ProfileRun<RecordingSink> Run() {
    return ProfileRun<RecordingSink>{record, sink, std::pow(10.0, -record.dPrecisionFactor),
                                     record.dRadius, 0};
  }

  DesignRecord record;
  RecordingSink sink;
};
