#pragma once

#include <cstdint>
#include <string>

#include "design/design_record.h"
#include "design/inputs.h"
#include "design/number_locale.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

// The main window's starting texts as the generation takes them.
inline DesignNumbers DefaultNumbers() {
  return *ReadDesignNumbers(InputTexts{}, NumberLocale{});
}

// A design's inputs as the generation takes them: the main window's defaults
// unless changed.
struct DesignInputs {
  double diameter = DefaultNumbers().diameter;
  double height = DefaultNumbers().height;
  double overhang = DefaultNumbers().overhang;
  int16_t panels = DefaultNumbers().panels;
  int16_t points = DefaultNumbers().points;
  std::string precision = InputTexts{}.precision;
  int algorithm = ListIndex(kDefaultAlgorithm);
};

// One generation without windows.
inline void GenerateDesign(DesignRecord& record, const DesignInputs& in = {}) {
  NullProgressSink sink;
  FixedRunSettings settings(in.precision, in.algorithm);
  Generator<NullProgressSink>(record, sink, settings)
      .GenerateParachute(in.diameter, in.height, in.overhang, in.panels, in.points);
}

// What the main window's Generate does after the checks have passed: the
// texts read as numbers, the counts rounded down, then one generation.
inline void GenerateFromTexts(DesignRecord& record, const InputTexts& texts, int algorithm,
                              const NumberLocale& locale = {}) {
  NullProgressSink sink;
  FixedRunSettings settings(texts.precision, algorithm, locale);
  const DesignNumbers n = *ReadDesignNumbers(texts, locale);
  Generator<NullProgressSink>(record, sink, settings)
      .GenerateParachute(n.diameter, n.height, n.overhang, n.panels, n.points);
}

inline constexpr int kAngleRepetition = ListIndex(ProfileAlgorithm::kAngleRepetition);
inline constexpr int kTangentPoints = ListIndex(ProfileAlgorithm::kTangentPoints);
