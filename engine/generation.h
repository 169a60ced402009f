// The generation engine: from five inputs to a complete design record.
//
// Generator::GenerateParachute stores the inputs, derives the dimensions,
// runs one of the two profile algorithms (angle_repetition.h,
// tangent_points.h) to place the side-profile points, maps them to the flat
// panel and computes the overhang arc and the areas (panel_geometry.h). It
// talks to the windows only through a ProgressSink and reads the precision
// factor and the algorithm index through RunSettings (progress_sink.h).
//
// Generator is a template over the sink's type only so that a final sink is
// called without a virtual call on every step; Generator<ProgressSink> takes
// any sink.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <vector>

#include "design/constants.h"
#include "design/design_record.h"
#include "design/inputs.h"
#include "design/number_reading.h"
#include "design/step_limits.h"
#include "engine/angle_repetition.h"
#include "engine/panel_geometry.h"
#include "engine/progress_sink.h"
#include "engine/tangent_points.h"

template <std::derived_from<ProgressSink> Sink = ProgressSink>
class Generator {
 public:
  Generator(DesignRecord& record, Sink& sink, RunSettings& settings)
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
  Sink& sink_;
  RunSettings& settings_;
};

template <std::derived_from<ProgressSink> Sink>
void Generator<Sink>::GenerateParachute(double diameter, double height, double overhang,
                                        int16_t panels, int16_t points) {
  // Both main-window values are read before anything changes, so that a design
  // that cannot run leaves the record untouched. No events run before the
  // profile algorithm, so these are the values reading them later would give.
  const std::optional<double> precision = ReadNumber(settings_.PrecisionText(), settings_.Locale());
  const ProfileAlgorithm algorithm = AlgorithmAtIndex(settings_.AlgorithmIndex());
  if (points < 1 || !precision ||
      (algorithm == ProfileAlgorithm::kTangentPoints && !StepCountsFit(points, *precision))) {
    record_.bCancel = false;
    return;
  }

  DesignRecord& rec = record_;
  rec.dDiameter = diameter;
  rec.dHeight = height;
  rec.dOverhang = overhang;
  rec.nPanels = panels;
  rec.nPoints = points;
  rec.bCancel = false;

  sink_.SetPoints(rec.nPoints);
  sink_.Show();

  const auto size = static_cast<std::size_t>(rec.nPoints);
  rec.dPointArrayX = std::vector<double>(size, 0.0);
  rec.dPointArrayY = std::vector<double>(size, 0.0);
  rec.dPanelPointArrayX = std::vector<double>(size, 0.0);
  rec.dPanelPointArrayY = std::vector<double>(size, 0.0);

  rec.dRadius = rec.dDiameter / 2;
  rec.dPerimeter = kPi * rec.dDiameter;
  rec.dPanelWidth = rec.dPerimeter / rec.nPanels;
  rec.dPanelLength = CalcPanelLength(rec.dRadius, rec.dHeight);

  rec.dPrecisionFactor = *precision;
  ProfileRun<Sink> run{rec, sink_, std::pow(10.0, -rec.dPrecisionFactor), rec.dRadius, 0};
  rec.dPointArrayX[0] = rec.dRadius;
  rec.dPointArrayY[0] = 0;

  if (algorithm == ProfileAlgorithm::kAngleRepetition) {
    RunAngleRepetition(run);
  } else {
    RunTangentPoints(run);
  }
  if (rec.bCancel) {
    return;
  }

  const int16_t last = static_cast<int16_t>(rec.nPoints - 1);
  rec.dPointArrayX[last] = 0;
  rec.dPointArrayY[last] = rec.dHeight;

  for (int16_t n = 0; n <= last; ++n) {
    double panelX = 0;
    double panelY = 0;
    CalcPanelPoint(rec, n, rec.dPointArrayX[n], rec.dPointArrayY[n], panelX, panelY);
    rec.dPanelPointArrayX[n] = panelX;
    rec.dPanelPointArrayY[n] = panelY;
    sink_.LetEventsRun();
    if (rec.bCancel) {
      return;
    }
  }

  if (rec.dOverhang > 0) {
    CalcOverhangArc(rec);
    CalcOverhangArea(rec);
  } else {
    rec.dOverhangRadius = 0;
    rec.dOverhangAngle = 0;
    rec.dOverhangSurfaceArea = 0;
  }
  CalcPanelArea(rec);

  sink_.Hide();
}

// One generation of texts that the input checks have passed, which have read
// every text and bounded the counts, with the precision factor and the
// algorithm given rather than read from the main window.
template <std::derived_from<ProgressSink> Sink>
void GenerateCheckedTexts(const InputTexts& texts, ProfileAlgorithm algorithm,
                          const NumberLocale& locale, DesignRecord& record, Sink& sink) {
  FixedRunSettings settings(texts.precision, ListIndex(algorithm), locale);
  const DesignNumbers numbers = *ReadDesignNumbers(texts, locale);
  Generator<Sink>(record, sink, settings)
      .GenerateParachute(numbers.diameter, numbers.height, numbers.overhang, numbers.panels,
                         numbers.points);
}
