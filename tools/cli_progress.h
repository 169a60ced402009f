#pragma once

#include <csignal>
#include <cstdint>
#include <iosfwd>

#include "design/design_record.h"
#include "engine/progress_sink.h"

// The one progress sink of velgora-cli: turns an interrupt into a cancel at
// the engine's next look and, when visible, draws the run's progress on one
// line of standard error.
class CliProgress final : public ProgressSink {
 public:
  CliProgress(DesignRecord& record, std::ostream& err, bool visible,
              const volatile std::sig_atomic_t* interrupted)
      : record_(record), err_(err), visible_(visible), interrupted_(interrupted) {}

  void SetPoints(const int16_t& nPoints) override { points_ = nPoints; }
  void Show() override {}
  void UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) override;
  void LetEventsRun() override;
  void Hide() override { EndLine(); }
  // Ends the progress line, if one is drawn.
  void EndLine();

 private:
  DesignRecord& record_;
  std::ostream& err_;
  bool visible_;
  const volatile std::sig_atomic_t* interrupted_;
  int16_t points_ = 0;
  int32_t shownPoint_ = -1;
  int16_t shownPercent_ = -1;
  bool drawn_ = false;
};
