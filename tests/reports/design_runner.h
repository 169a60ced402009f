/*
 * Runs a design from its field texts in one call: the texts are read in the given locale and a
 * Generator bound to the caller's record does the rest, with a null sink taking the progress.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "design/number_reading.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

struct DesignTexts {
  std::string diameter = "100";
  std::string height = "50";
  std::string overhang = "10";
  std::string panels = "8";
  std::string points = "10";
  std::string precision = "3";
};

// What the main window's Generate does after the checks have passed: the
// texts read as numbers, the counts rounded down.
inline void Generate(DesignRecord& record, const DesignTexts& texts, int algorithm,
                     const NumberLocale& locale = {}) {
  NullProgressSink sink;
  FixedRunSettings settings(texts.precision, algorithm, locale);
  Generator<NullProgressSink> generator(record, sink, settings);
  const auto count = [&](const std::string& text) {
    // The text must already have passed the checks, since the optional is dereferenced untested
    // and the floor has to fit 16 bits: "8.9" gives 8 and "32767.99" still gives 32767.
    return static_cast<int16_t>(std::floor(*ReadNumber(text, locale)));
  };
  const int16_t points = count(texts.points);
  const int16_t panels = count(texts.panels);
  generator.GenerateParachute(*ReadNumber(texts.diameter, locale),
                              *ReadNumber(texts.height, locale),
                              *ReadNumber(texts.overhang, locale), panels, points);
}

inline constexpr int kAngleRepetition = 0;
inline constexpr int kTangentPoints = 1;
