#pragma once

#include <cstdint>
#include <string>

#include "design/design_record.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

// A design's inputs as the generation takes them: the main window's defaults
// unless changed.
struct DesignInputs {
  double diameter = 100;
  double height = 50;
  double overhang = 10;
  int16_t panels = 8;
  int16_t points = 10;
  std::string precision = "3";
  int algorithm = 1;
};

// One generation without windows.
inline void GenerateDesign(DesignRecord& record, const DesignInputs& in = {}) {
  NullProgressSink sink;
  FixedRunSettings settings(in.precision, in.algorithm);
  Generator<NullProgressSink>(record, sink, settings)
      .GenerateParachute(in.diameter, in.height, in.overhang, in.panels, in.points);
}
