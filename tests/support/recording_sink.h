#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "design/design_record.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"
#include "tests/support/design_inputs.h"

// Records every progress call in order, and can raise bCancel at a chosen
// let-events call, the way a click on Cancel arrives.
class RecordingSink : public ProgressSink {
 public:
  enum class Kind { kSetPoints, kShow, kUpdate, kEvents, kHide };
  struct Call {
    Kind kind;
    int32_t point = 0;
    int16_t percent = 0;
  };

  explicit RecordingSink(DesignRecord& record) : record_(record) {}

  void SetPoints(const int16_t& nPoints) override { calls.push_back({Kind::kSetPoints, nPoints}); }
  void Show() override { calls.push_back({Kind::kShow}); }
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) override {
    calls.push_back({Kind::kUpdate, nPoint, nPercent});
    lastPoint_ = nPoint;
  }
  void LetEventsRun() override {
    calls.push_back({Kind::kEvents});
    ++eventsRun;
    if ((cancelAtEvents != 0 && eventsRun == cancelAtEvents) ||
        (cancelAtPoint != 0 && lastPoint_ == cancelAtPoint)) {
      record_.bCancel = true;
    }
  }
  void Hide() override { calls.push_back({Kind::kHide}); }

  std::vector<Call> Updates() const {
    std::vector<Call> updates;
    for (const Call& c : calls) {
      if (c.kind == Kind::kUpdate) {
        updates.push_back(c);
      }
    }
    return updates;
  }
  int Count(Kind kind) const {
    int count = 0;
    for (const Call& c : calls) {
      count += c.kind == kind ? 1 : 0;
    }
    return count;
  }

  std::vector<Call> calls;
  long eventsRun = 0;
  long cancelAtEvents = 0;    // 0: never
  int32_t cancelAtPoint = 0;  // 0: never; else at the first step while this point is searched

 private:
  DesignRecord& record_;
  int32_t lastPoint_ = 0;
};

// Fixed settings that count how often the run reads each of them.
class CountingRunSettings final : public RunSettings {
 public:
  CountingRunSettings(std::string precisionText, int algorithmIndex)
      : settings_(std::move(precisionText), algorithmIndex) {}
  std::string PrecisionText() override {
    ++precisionReads;
    return settings_.PrecisionText();
  }
  int AlgorithmIndex() override {
    ++algorithmReads;
    return settings_.AlgorithmIndex();
  }
  NumberLocale Locale() override {
    ++localeReads;
    return settings_.Locale();
  }

  int precisionReads = 0;
  int algorithmReads = 0;
  int localeReads = 0;

 private:
  FixedRunSettings settings_;
};

// One generation into record, recorded by sink.
inline void Generate(DesignRecord& record, RecordingSink& sink, const DesignInputs& in) {
  FixedRunSettings settings(in.precision, in.algorithm);
  Generator(record, sink, settings)
      .GenerateParachute(in.diameter, in.height, in.overhang, in.panels, in.points);
}
