// Sizing: the diameter at which a design, keeping its proportions (height and
// overhang to diameter, panels, points, precision, algorithm), descends at a
// target rate, or takes a target time from the drop height.
//
// For fixed proportions the fabric area S0, the opening area and the fabric's
// mass all grow with D^2, so with the fabric's mass m_f = s * S0 included
//   v^2 = 2 g (m_p + s * S0) / (rho * Cd * A),  S0 = a D^2,  A = c D^2
// gives D^2 = 2 g m_p / (rho Cd c v^2 - 2 g s a), and no D at all when the
// fabric alone, 2 g s a / (rho Cd c), already needs more than v^2. The
// engine's profile is found in steps of a fixed length, so a and c shift a
// little with D: each sized design is generated and the closed form applied
// again with its own a and c until its rate is the target's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "design/design_record.h"
#include "design/number_locale.h"
#include "flight/descent.h"

struct SizingTarget {
  enum class Kind { kDescentRate, kDescentTime };
  Kind kind = Kind::kDescentRate;
  double value = 0;  // m/s, or s from the inputs' drop height
};
// What the window sizes for, as the design file names it.
inline constexpr ChoiceNames<SizingTarget::Kind, 2> kSizeForNames{{"rate", "time"}};

// Generates the design of diameter, height and overhang (cm) with the
// proportions' other inputs into record. False, with the input checks'
// message, when the checks refuse it or the run cannot complete.
using GenerateSized = std::function<bool(double diameterCm, double heightCm, double overhangCm,
                                         DesignRecord& record, std::string& message)>;

struct Sizing {
  double diameterCm = 0;
  double heightCm = 0;
  double overhangCm = 0;
  Descent descent;  // of the sized design, generated
};

// The descent rate a target asks for: its rate, or the rate that takes its
// time from the inputs' drop height and deployment speed. Nothing, with
// message, for a time quicker than falling freely.
std::optional<double> TargetRate(const SizingTarget& target, const FlightInputs& inputs,
                                 const NumberLocale& locale, std::string& message);

// How close the sized design comes to the target.
inline constexpr double kSizingRateTolerance = 1e-10;

// design is the completed design whose proportions are kept; fabricMassG the
// material calculator's mass of its fabric (its mass per area is the sized
// fabric's). sized receives the sized design. Nothing, with message, when no
// design can reach the target.
std::optional<Sizing> SizeCanopy(const DesignRecord& design, double fabricMassG,
                                 const FlightInputs& inputs, const SizingTarget& target,
                                 const GenerateSized& generate, const NumberLocale& locale,
                                 DesignRecord& sized, std::string& message);

// The figure of "needs at least ... m/s": the slowest rate this fabric can
// reach, rounded up to the hundredth so that the figure shown is reachable.
std::string SlowestRateMessage(double slowestRateMS, const NumberLocale& locale);

// The real engine's generation for SizeCanopy: the input checks on the three
// lengths with design's panels, points and precision factor and this
// algorithm, then one run without progress.
GenerateSized EngineGenerator(const DesignRecord& design, int algorithmIndex);

// Without the engine: the same checks, then design's areas scaled by the
// square of the diameter, all else kept. The profile's steps do not follow,
// so a design sized with it descends at the target within the step's effect
// on the areas; for a design whose runs take long, where the sizing must
// answer at once. The record gets no profile.
GenerateSized ScaledGenerator(const DesignRecord& design, int algorithmIndex);

// Roughly how many profile steps one run of the design takes: its points
// times 10^precision.
double ProfileSteps(const DesignRecord& design);
