#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "design/number_locale.h"

// The engine's only way to the windows. In the windowed program the progress
// window receives these calls; without windows any object may.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  // Once per run, before Show: the point bar's upper limit.
  virtual void SetPoints(const int16_t& nPoints) = 0;
  virtual void Show() = 0;
  // Before every step of a profile algorithm.
  virtual void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) = 0;
  // After every step and every mapped panel point; the driver reads bCancel
  // right after it returns.
  virtual void LetEventsRun() = 0;
  // Once, at the end of a run that was not cancelled.
  virtual void Hide() = 0;
};

// The two values a run reads from the main window, each once per run.
class RunSettings {
 public:
  virtual ~RunSettings() = default;
  virtual std::string PrecisionText() = 0;
  virtual int AlgorithmIndex() = 0;
  virtual NumberLocale Locale() = 0;
};

// A run without windows that shows no progress.
class NullProgressSink final : public ProgressSink {
 public:
  void SetPoints(const int16_t&) override {}
  void Show() override {}
  void UpdateProgress(const int32_t&, const int16_t&) override {}
  void LetEventsRun() override {}
  void Hide() override {}
};

// A run without windows: the two main-window values given up front.
class FixedRunSettings final : public RunSettings {
 public:
  FixedRunSettings(std::string precisionText, int algorithmIndex, NumberLocale locale = {})
      : precisionText_(std::move(precisionText)),
        algorithmIndex_(algorithmIndex),
        locale_(std::move(locale)) {}
  std::string PrecisionText() override { return precisionText_; }
  int AlgorithmIndex() override { return algorithmIndex_; }
  NumberLocale Locale() override { return locale_; }

 private:
  std::string precisionText_;
  int algorithmIndex_;
  NumberLocale locale_;
};
