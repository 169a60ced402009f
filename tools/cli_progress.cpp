/*
 * Redraws a run's progress in place on one line and passes a raised interrupt flag on to the
 * engine as a cancel request.
 */
#include "tools/cli_progress.h"

#include <ostream>
#include <string>

void CliProgress::UpdateProgress(const int32_t& nPoint, const int16_t& nPercent) {
  if (!visible_ || nPoint > points_ || nPercent > 100) {
    return;
  }
  if (nPoint == shownPoint_ && nPercent == shownPercent_) {
    return;
  }
  shownPoint_ = nPoint;
  shownPercent_ = nPercent;
  constexpr int kWidth = 40;
  // The division rounds down: 50 percent fills 20 of the 40 places, 99 percent 39.
  const int filled = nPercent * kWidth / 100;
  err_ << "\rpoint " << nPoint << "/" << points_ << " [" << std::string(filled, '#')
       << std::string(kWidth - filled, ' ') << "] " << nPercent << "%" << std::flush;
  drawn_ = true;
}

void CliProgress::LetEventsRun() {
  if (interrupted_ != nullptr && *interrupted_ != 0) {
    record_.bCancel = true;
  }
}

void CliProgress::EndLine() {
  if (drawn_) {
    err_ << "\n";
    drawn_ = false;
  }
}
