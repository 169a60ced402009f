/*
 * Finds the diameter at which a design's proportions give a wanted descent rate. SizeCanopy turns
 * the target into a rate through TargetRate, solves a quadratic for the diameter, has the supplied
 * generate function fill in the sized design, and works out that design's descent. If the rate is
 * not yet close enough, the proportions are taken afresh from the sized design and the round
 * repeats. EngineGenerator and ScaledGenerator supply two such functions: one runs the engine, the
 * other scales known results, and both first pass the lengths through the same input checks.
 */
#include "flight/sizing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "design/constants.h"
#include "design/input_checks.h"
#include "design/inputs.h"
#include "design/number_text.h"
#include "engine/generation.h"
#include "engine/progress_sink.h"
#include "flight/flight_report.h"

namespace {

constexpr double kGPerKg = 1000;
constexpr double kCmPerM = 100;

// The design's own a = S0 / D^2 and Cd c = Cd A / D^2, with D in metres.
// The default Cd follows the design's fabric area, so Cd c is taken whole.
struct Proportions {
  double fabricPerD2;
  double dragPerD2;
  double nominalPerD;  // the nominal diameter D0 over the diameter
};

// The record's diameter is in centimetres and the areas are in square metres, so the diameter is
// converted first. A fabric area of 3 m² at 200 cm gives 3 / 2² = 0.75. The diameter must not be
// zero.
Proportions ProportionsOf(const DesignRecord& record, const FlightInputs& inputs) {
  const ReferenceAreas areas = ReferenceAreasOf(record);
  const double d = record.dDiameter / kCmPerM;
  return {areas.fabricM2 / (d * d),
          CdOf(inputs, areas) * ReferenceArea(areas, inputs.cdArea) / (d * d),
          areas.nominalDiameterM / d};
}

// The smallest diameter of the design's proportions that the input checks
// let through: every length at least
// kMinLength and, with an overhang, one of at least kMinOverhang on panels
// whose half width the checks round to more than kMinOverhang.
double SmallestSizedDiameterCm(const DesignRecord& design) {
  const double heightPerD = design.dHeight / design.dDiameter;
  const double overhangPerD = design.dOverhang / design.dDiameter;
  // The height reaches its minimum when the diameter is that minimum divided by their ratio: a
  // height of half the diameter doubles the smallest diameter allowed.
  double smallest = std::max(kMinLength, kMinLength / heightPerD);
  // A design without an overhang has no such limit, and the test also avoids dividing by zero.
  if (overhangPerD > 0) {
    constexpr double kHalfHundredth = 0.005;
    // Half a panel's width is pi D / (2 n), solved here for D. The extra 0.005 takes the width to
    // where it rounds to the next hundredth; with 12 panels it adds about 0.04 cm to the diameter.
    smallest = std::max({smallest, kMinOverhang / overhangPerD,
                         2 * (kMinOverhang + kHalfHundredth) * design.nPanels / kPi});
  }
  return smallest;
}

}  // namespace

std::string SlowestRateMessage(double slowestRateMS, const NumberLocale& locale) {
  // Rounding up comes before formatting, which could otherwise round down: 2.341 is shown as 2.35.
  const double shown = std::ceil(slowestRateMS * 100) / 100;
  return "No canopy of this fabric can descend that slowly: the fabric alone needs at least " +
         FixedText(shown, 2, locale) + " m/s.";
}

std::optional<double> TargetRate(const SizingTarget& target, const FlightInputs& inputs,
                                 const NumberLocale& locale, std::string& message) {
  // A rate is passed on unchecked; whether the fabric can descend that slowly is found out in
  // SizeCanopy.
  if (target.kind == SizingTarget::Kind::kDescentRate) {
    return target.value;
  }
  const double v0 = inputs.deploySpeedMS.value_or(0);
  const double freeFall = FreeFallTime(inputs.dropHeightM, v0);
  // A time equal to free fall is refused too, as it would leave no room for drag, and so is NaN.
  // From 30 m at rest, free fall takes about 2.47 s, so a target of 2 s ends here.
  if (!(target.value > freeFall)) {
    message = "No canopy can bring it down from " + NumberText(inputs.dropHeightM, locale) +
              " m in " + FixedText(target.value, 2, locale) + " s: falling freely takes " +
              FixedText(freeFall, 2, locale) + " s.";
    return std::nullopt;
  }
  return RateForDescentTime(target.value, inputs.dropHeightM, v0);
}

// The sized record is overwritten in each round and may hold a rejected attempt after a failure,
// so use it only when a Sizing is returned.
std::optional<Sizing> SizeCanopy(const DesignRecord& design, double fabricMassG,
                                 const FlightInputs& inputs, const SizingTarget& target,
                                 const GenerateSized& generate, const NumberLocale& locale,
                                 DesignRecord& sized, std::string& message) {
  // Comes before the design's areas serve as divisors below.
  if (std::optional<std::string> refusal = DesignAreaRefusal(design)) {
    message = std::move(*refusal);
    return std::nullopt;
  }
  const double g = kStandardGravity;
  const std::optional<double> targetRate = TargetRate(target, inputs, locale, message);
  if (!targetRate) {
    return std::nullopt;
  }
  const double rate = *targetRate;

  const double rho = AirDensity(inputs.air);
  const double payloadKg = inputs.payloadMassG / kGPerKg;
  // These two ratios stay those of the original design in every round; only the area proportions
  // in p are renewed.
  const double heightPerD = design.dHeight / design.dDiameter;
  const double overhangPerD = design.dOverhang / design.dDiameter;
  const ReferenceAreas designAreas = ReferenceAreasOf(design);
  // kg of fabric per m^2: the calculator's thickness times density.
  const double fabricPerM2 =
      inputs.includeCanopyMass ? fabricMassG / kGPerKg / designAreas.fabricM2 : 0;

  Proportions p = ProportionsOf(design, inputs);
  // A few rounds: each moves a and c by the profile's step only.
  for (int round = 0; round < 30; ++round) {
    // Twice the drag and, on the next line, twice the fabric's weight, both per square metre of
    // D². What remains of the drag carries the payload and the lines.
    const double drag = rho * p.dragPerD2 * rate * rate;
    const double fabric = 2 * g * fabricPerM2 * p.fabricPerD2;
    // The difference is a divisor below and must be positive. Fabric of 0.05 kg/m² with a = 1, c =
    // 0.75 and air of 1.225 kg/m³ balances at about 1.033 m/s, so the message says 1.04.
    if (!(drag > fabric)) {
      message = SlowestRateMessage(
          std::sqrt(2 * g * fabricPerM2 * p.fabricPerD2 / (rho * p.dragPerD2)), locale);
      return std::nullopt;
    }
    // The lines' mass grows with the diameter itself, the fabric's with its
    // square: (drag - fabric) D² - 2 g l D - 2 g m = 0, l the lines' kg per
    // metre of diameter.
    const double lines =
        inputs.includeCanopyMass && inputs.lineWeightGPerM
            ? *inputs.lineWeightGPerM / kGPerKg * design.nPanels * inputs.lineFactor * p.nominalPerD
            : 0;
    // The positive root of that quadratic; with a payload, the other is negative. Without lines it
    // reduces to sqrt(2 g m / (drag - fabric)): 0.5 kg at 4 m/s, with c = 0.75, air of 1.225 kg/m³
    // and weightless fabric, gives sqrt(9.807 / 14.7) = 0.817 m, or 81.7 cm.
    const double diameterCm = (2 * g * lines + std::sqrt(4 * g * g * lines * lines +
                                                         8 * g * payloadKg * (drag - fabric))) /
                              (2 * (drag - fabric)) * kCmPerM;
    // The negated test also stops infinity and NaN before they reach the generator.
    if (!(diameterCm <= kMaxLength)) {
      message = "The canopy for that descent would be more than " + NumberText(kMaxLength, locale) +
                " cm across, the largest that can be generated.";
      return std::nullopt;
    }
    if (const double smallest = SmallestSizedDiameterCm(design); diameterCm < smallest) {
      message = "The canopy for that descent would be less than " + FixedText(smallest, 2, locale) +
                " cm across, the smallest of this design's proportions that can be generated.";
      return std::nullopt;
    }
    Sizing s;
    s.diameterCm = diameterCm;
    s.heightCm = diameterCm * heightPerD;
    s.overhangCm = diameterCm * overhangPerD;
    std::string refused;
    // The generator's own reason is appended to the diameter, so the user sees which size failed
    // and why.
    if (!generate(s.diameterCm, s.heightCm, s.overhangCm, sized, refused)) {
      message = "The canopy for that descent would be " + FixedText(diameterCm, 2, locale) +
                " cm across, which cannot be generated: " + refused;
      return std::nullopt;
    }
    if (std::optional<std::string> refusal = DesignAreaRefusal(sized)) {
      message = std::move(*refusal);
      return std::nullopt;
    }
    // The mass follows the area actually generated, not the predicted one. It is zero when the
    // canopy's mass is excluded.
    const double sizedFabricMassG = fabricPerM2 * ReferenceAreasOf(sized).fabricM2 * kGPerKg;
    s.descent = CalcDescent(sized, inputs, sizedFabricMassG);
    // The tolerance is relative: at 5 m/s the rate may differ by 5e-10 m/s.
    if (std::abs(s.descent.descentRateMS - rate) <= kSizingRateTolerance * rate) {
      return s;
    }
    // The next round solves with the proportions just generated, which may differ slightly from
    // those assumed. If 30 rounds do not bring the rate within tolerance, the sizing is given up.
    p = ProportionsOf(sized, inputs);
  }
  message = "The canopy for that descent could not be sized: its areas do not settle.";
  return std::nullopt;
}

namespace {

// The input checks on the sized lengths with the design's counts and
// precision, as the main window's Generate would run them.
struct SizedChecks {
  // Kept as text because the input checks work on texts, as typed into the input fields.
  std::string panels;
  std::string points;
  std::string precision;
  int algorithmIndex;

  explicit SizedChecks(const DesignRecord& design, int algorithm)
      : panels(std::to_string(design.nPanels)),
        points(std::to_string(design.nPoints)),
        precision(ExactNumberText(design.dPrecisionFactor)),
        algorithmIndex(algorithm) {}

  std::optional<InputTexts> Check(double diameterCm, double heightCm, double overhangCm,
                                  std::string& message) const {
    // Written with ExactNumberText rather than a rounded figure, since a rounded diameter would
    // move the descent rate by more than the sizing tolerance allows.
    const InputTexts texts{ExactNumberText(diameterCm),
                           ExactNumberText(heightCm),
                           ExactNumberText(overhangCm),
                           panels,
                           points,
                           precision};
    // Uses a default NumberLocale, not the user's, because these texts are written by the program.
    // If several messages are reported, the last one remains.
    if (!RunInputChecks(texts, NumberLocale{}, algorithmIndex,
                        [&message](const std::string& m) { message = m; })) {
      return std::nullopt;
    }
    return texts;
  }
};

}  // namespace

GenerateSized EngineGenerator(const DesignRecord& design, int algorithmIndex) {
  const SizedChecks checks(design, algorithmIndex);
  // checks is captured by value, so the returned function does not depend on design still
  // existing.
  return [checks](double diameterCm, double heightCm, double overhangCm, DesignRecord& record,
                  std::string& message) {
    const std::optional<InputTexts> texts = checks.Check(diameterCm, heightCm, overhangCm, message);
    if (!texts) {
      return false;
    }
    const NumberLocale point;
    // The numbers are read back from the checked texts, so the engine runs on the same input that
    // passed the checks.
    const std::optional<DesignNumbers> numbers = ReadDesignNumbers(*texts, point);
    if (!numbers) {
      return false;
    }
    NullProgressSink sink;
    FixedRunSettings settings(checks.precision, checks.algorithmIndex, point);
    Generator<NullProgressSink>(record, sink, settings)
        .GenerateParachute(numbers->diameter, numbers->height, numbers->overhang, numbers->panels,
                           numbers->points);
    // A run that ended with bCancel set did not complete, and its record must not be used.
    return !record.bCancel;
  };
}

GenerateSized ScaledGenerator(const DesignRecord& design, int algorithmIndex) {
  const SizedChecks checks(design, algorithmIndex);
  // The design's own members, each length of it to scale.
  struct Lengths {
    double diameter, perimeter, panelWidth, panelLength, overhangRadius, overhangAngle;
    double panelArea, overhangArea, precision, percentError;
    int16_t panels, points;
  };
  // Initialised by position, and most members are doubles, so a swapped pair would compile
  // unnoticed. Keep this order the same as the declaration's.
  const Lengths l{design.dDiameter,         design.dPerimeter,
                  design.dPanelWidth,       design.dPanelLength,
                  design.dOverhangRadius,   design.dOverhangAngle,
                  design.dPanelSurfaceArea, design.dOverhangSurfaceArea,
                  design.dPrecisionFactor,  design.dPercentError,
                  design.nPanels,           design.nPoints};
  return [checks, l](double d, double h, double o, DesignRecord& record, std::string& message) {
    if (!checks.Check(d, h, o, message)) {
      return false;
    }
    // From 100 to 150 cm the scale is 1.5: lengths grow by 1.5 and areas by 2.25. The height and
    // overhang are taken as passed, so they must be in the design's proportions for the scaled
    // areas to fit them.
    const double scale = d / l.diameter;
    // The record may be reused from an earlier round or run, so old profile points are removed
    // lest they be taken for this size.
    record.dPointArrayX.clear();
    record.dPointArrayY.clear();
    record.dPanelPointArrayX.clear();
    record.dPanelPointArrayY.clear();
    record.nPoints = l.points;
    record.dDiameter = d;
    record.dHeight = h;
    record.dOverhang = o;
    record.nPanels = l.panels;
    record.dPrecisionFactor = l.precision;
    record.dRadius = d / 2;
    record.dPerimeter = l.perimeter * scale;
    record.dPanelWidth = l.panelWidth * scale;
    record.dPanelLength = l.panelLength * scale;
    record.dPanelSurfaceArea = l.panelArea * scale * scale;
    record.dOverhangRadius = l.overhangRadius * scale;
    // Angles do not change with size, and the percentage error below is likewise carried over
    // unscaled.
    record.dOverhangAngle = l.overhangAngle;
    record.dOverhangSurfaceArea = l.overhangArea * scale * scale;
    record.dPercentError = l.percentError;
    record.bCancel = false;
    return true;
  };
}

double ProfileSteps(const DesignRecord& design) {
  // With 1000 points and a precision factor of 3 this gives 1,000,000 steps.
  return static_cast<double>(design.nPoints) * std::pow(10.0, design.dPrecisionFactor);
}
