#pragma once

#include <concepts>

#include "design/design_record.h"
#include "engine/progress_sink.h"

// What a profile algorithm gets from the driver: the record, the sink and the
// run's working values. An algorithm that sees bCancel returns at once and
// leaves it true; the driver then ends the run.
//
// The sink's type is a template parameter so that a final sink class (the
// progress window's, a benchmark's) is called directly, without a virtual
// call on every step; any ProgressSink works.
template <std::derived_from<ProgressSink> Sink>
struct ProfileRun {
  DesignRecord& record;
  Sink& sink;
  double angleStep;
  double x;
  double y;
};
