#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "design/number_reading.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"

// A run without windows: no progress shown, the two main-window values fixed.
class NullSink final : public ProgressSink {
 public:
  void SetPoints(const int16_t&) override {}
  void Show() override {}
  void UpdateProgress(const int32_t&, const int16_t&) override {}
  void LetEventsRun() override {}
  void Hide() override {}
};

class FixedSettings final : public RunSettings {
 public:
  FixedSettings(std::string precision, int algorithm, NumberLocale locale)
      : precision_(std::move(precision)), algorithm_(algorithm), locale_(std::move(locale)) {}
  std::string PrecisionText() override { return precision_; }
  int AlgorithmIndex() override { return algorithm_; }
  NumberLocale Locale() override { return locale_; }

 private:
  std::string precision_;
  int algorithm_;
  NumberLocale locale_;
};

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
  NullSink sink;
  FixedSettings settings(texts.precision, algorithm, locale);
  Generator<NullSink> generator(record, sink, settings);
  const auto count = [&](const std::string& text) {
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
