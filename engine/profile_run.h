#pragma once

#include "design/design_record.h"
#include "engine/progress_sink.h"

// What a profile algorithm gets from the driver: the record, the sink and the
// run's working values. An algorithm that sees bCancel returns at once and
// leaves it true; the driver then ends the run.
struct ProfileRun {
  DesignRecord& record;
  ProgressSink& sink;
  double angleStep;
  double x;
  double y;
};
