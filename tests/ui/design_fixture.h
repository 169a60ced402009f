/*
 * Generates a design without a window: a sink that ignores progress and settings that return fixed
 * values go to the generator, which fills the caller's record from plain inputs. Sink, settings
 * and generator live for one call, so separate calls have only the record in common, if the caller
 * passes it again.
 */
#pragma once

#include <cstdint>
#include <string>

#include "design/design_record.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

// A generation without windows: no progress shown, the main window's two
// values fixed.
class SilentSink final : public ProgressSink {
 public:
  void SetPoints(const int16_t&) override {}
  void Show() override {}
  void UpdateProgress(const int32_t&, const int16_t&) override {}
  void LetEventsRun() override {}
  void Hide() override {}
};

class FixedRunSettings final : public RunSettings {
 public:
  FixedRunSettings(std::string precision, int algorithm)
      : precision_(std::move(precision)), algorithm_(algorithm) {}
  std::string PrecisionText() override { return precision_; }
  int AlgorithmIndex() override { return algorithm_; }
  NumberLocale Locale() override { return {}; }

 private:
  std::string precision_;
  int algorithm_;
};

// The main window's defaults unless changed.
struct DesignInputs {
  double diameter = 100;
  double height = 50;
  double overhang = 10;
  int16_t panels = 8;
  int16_t points = 10;
  // Text rather than a number, because PrecisionText hands it to the generator unparsed.
  std::string precision = "3";
  int algorithm = 1;
};

// Without inputs a call takes the values above, so a test sets only the fields it is about.
inline void GenerateDesign(DesignRecord& record, const DesignInputs& in = {}) {
  SilentSink sink;
  FixedRunSettings settings(in.precision, in.algorithm);
  Generator<SilentSink>(record, sink, settings)
      .GenerateParachute(in.diameter, in.height, in.overhang, in.panels, in.points);
}
