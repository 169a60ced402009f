// The generation engine: from five inputs to a complete design record.
//
// Generator::GenerateParachute stores the inputs, derives the dimensions,
// runs one of the two profile algorithms (angle_repetition.h,
// tangent_points.h) to place the side-profile points, maps them to the flat
// panel and computes the overhang arc and the areas (panel_geometry.h). It
// talks to the windows only through ProgressSink and reads the precision
// factor and the algorithm index through RunSettings (progress_sink.h).
#pragma once

#include <cstdint>

#include "design/design_record.h"
#include "engine/progress_sink.h"

inline constexpr int kAngleRepetitionIndex = 0;

class Generator {
 public:
  Generator(DesignRecord& record, ProgressSink& sink, RunSettings& settings)
      : record_(record), sink_(sink), settings_(settings) {}

  // On return bCancel tells the outcome: false, the record is complete; true,
  // the run was cancelled and the progress sink is still shown.
  //
  // A design that cannot run (fewer than one point, a precision text that is
  // not a number, or Tangent Points step counts beyond 32 bits) returns at
  // once: bCancel false and the record as it was. The input checks refuse such
  // designs before a run; this is the engine's own guard.
  void GenerateParachute(double diameter, double height, double overhang, int16_t panels,
                         int16_t points);

 private:
  DesignRecord& record_;
  ProgressSink& sink_;
  RunSettings& settings_;
};
