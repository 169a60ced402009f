#pragma once

#include <csignal>
#include <cstdint>
#include <ostream>
#include <string>

#include "design/design_record.h"
#include "engine/progress_sink.h"

// The one progress sink of velgora-cli: turns an interrupt into a cancel at
// the engine's next look and, when visible, draws the run's progress on one
// line of standard error. Defined here whole: the generator, a template over
// the sink's type, inlines the calls it makes at every step.
class CliProgress final : public ProgressSink {
 public:
  CliProgress(DesignRecord& record, std::ostream& err, bool visible,
              const volatile std::sig_atomic_t* interrupted)
      : record_(record), err_(err), visible_(visible), interrupted_(interrupted) {}

  void SetPoints(const int16_t& nPoints) override { points_ = nPoints; }
  void Show() override {}
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) override {
    if (!visible_ || nPoint > points_ || nPercent > 100) {
      return;
    }
    if (nPoint == shownPoint_ && nPercent == shownPercent_) {
      return;
    }
    Draw(nPoint, nPercent);
  }
  void LetEventsRun() override {
    if (interrupted_ != nullptr && *interrupted_ != 0) {
      record_.bCancel = true;
    }
  }
  void Hide() override { EndLine(); }
  // Ends the progress line, if one is drawn.
  void EndLine() {
    if (drawn_) {
      err_ << "\n";
      drawn_ = false;
    }
  }

 private:
  void Draw(int32_t nPoint, int16_t nPercent) {
    shownPoint_ = nPoint;
    shownPercent_ = nPercent;
    constexpr int kWidth = 40;
    const int filled = nPercent * kWidth / 100;
    err_ << "\rpoint " << nPoint << "/" << points_ << " [" << std::string(filled, '#')
         << std::string(kWidth - filled, ' ') << "] " << nPercent << "%" << std::flush;
    drawn_ = true;
  }

  DesignRecord& record_;
  std::ostream& err_;
  bool visible_;
  const volatile std::sig_atomic_t* interrupted_;
  int16_t points_ = 0;
  int32_t shownPoint_ = -1;
  int16_t shownPercent_ = -1;
  bool drawn_ = false;
};
